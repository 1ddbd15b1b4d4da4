#pragma once
// Files dropped onto an editor's window, anywhere on it (its text boxes too: a file dropped there opens,
// rather than its address being typed into the box). Which files load and why others do not is decided
// in DecideDrop; here it is only shown and handed on.
#include "filedrop.h"

#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace wright {

class Desktop;

// The local paths of the files a drag carries, in order; a url that is no file on this computer gives
// an empty path. Nothing for a drag that carries no urls (text dragged from a box, say).
std::vector<std::string> DroppedPaths(const QMimeData* data);

// A drag of files over `window` is taken; as it drops, what it comes to is decided: a refusal is shown in
// a message box, and files to load are handed to `load`, which loads them as the editor's Load would (its
// unsaved-work question first). Both wait until the drop has ended, so that the program the files were
// dragged from is not kept waiting while a box is open.
void AcceptFileDrops(QWidget* window, Editor editor, Desktop& desktop,
                     std::function<void(const std::vector<std::string>&)> load);

} // namespace wright
