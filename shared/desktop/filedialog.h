#pragma once
#include "desktop.h"
#include "filedialogs.h"

#include <optional>

namespace wright {

// Runs one file dialog of the suite the common way: builds the request from its row, shows it, and on a
// cancel shows the row's message and sets its caption; on a choice sets the row's caption and, for a save,
// appends the row's extension to the path (not to the file title). Nothing on a cancel.
std::optional<FileChoice> RunFileDialog(Desktop& desktop, QWidget* window, const FileDialogRow& row);

// The request that RunFileDialog shows for a row.
FileDialogRequest RequestFor(const FileDialogRow& row, QWidget* owner);

} // namespace wright
