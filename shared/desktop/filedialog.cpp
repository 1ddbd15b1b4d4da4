/*
 * Builds a dialog request from a file dialog row and shows it through the Desktop, so every
 * editor's open and save dialogs share the same filters, starting folder, cancel message and
 * captions.
 */
#include "filedialog.h"

#include "paths.h"

#include <QWidget>
#include <filesystem>

namespace wright {

FileDialogRequest RequestFor(const FileDialogRow& row, QWidget* owner) {
    FileDialogRequest request;
    request.owner = owner;
    // Always two filters, the row's first; QtDesktop selects the first one shown.
    request.filters = {{row.filterDescription, row.filterPattern}, {AllFilesDescription, AllFilesPattern}};
    if (row.initialDataFolder) {
        // An empty data folder name means the content folder itself; no name at all leaves the
        // starting folder unset.
        std::string folder =
            row.initialDataFolder->empty() ? ContentFolder() : DataFolder(*row.initialDataFolder);
        // With an error code, is_directory answers false instead of throwing.
        std::error_code ec;
        // A missing data folder is not made: the dialog starts wherever the platform chooses.
        if (std::filesystem::is_directory(folder, ec))
            request.initialFolder = folder;
    }
    request.title = row.title;
    return request;
}

std::optional<FileChoice> RunFileDialog(Desktop& desktop, QWidget* window, const FileDialogRow& row) {
    FileDialogRequest request = RequestFor(row, window);
    FileChoice choice =
        row.kind == DialogKind::Open ? desktop.ShowOpenDialog(request) : desktop.ShowSaveDialog(request);
    if (choice.cancelled) {
        desktop.ShowMessage(window, row.cancelMessage, MessageIcon::Information);
        if (row.cancelCaption && window)
            window->setWindowTitle(QString::fromStdString(*row.cancelCaption));
        return std::nullopt;
    }
    // Only the path gets the extension; the caption below still uses the file title as chosen.
    if (row.kind == DialogKind::Save)
        choice.path = AppendExtension(choice.path, row.extension);
    if (!row.choiceCaptionPrefix.empty() && window)
        window->setWindowTitle(QString::fromStdString(row.choiceCaptionPrefix + choice.fileTitle));
    return choice;
}

} // namespace wright
