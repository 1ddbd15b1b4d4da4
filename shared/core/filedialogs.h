#pragma once
// Every file dialog of the suite, one row each: what it asks and what it says on a cancel or a choice.
#include <optional>
#include <string>

namespace wright {

enum class DialogKind { Open, Save };

struct FileDialogRow {
    DialogKind kind = DialogKind::Open;
    std::string filterDescription; // the editor's own kind, first in the list
    std::string filterPattern;
    // The data folder to start in ("" for the folder that holds the data folders and the meshes);
    // nothing when the platform chooses.
    std::optional<std::string> initialDataFolder;
    std::string title;
    std::string cancelMessage;
    std::optional<std::string> cancelCaption;
    std::string choiceCaptionPrefix; // followed by the file title as the user chose it
    std::string extension;           // appended to a saved path that lacks it
};

namespace dialogs {
extern const FileDialogRow JunkLoad;
extern const FileDialogRow JunkPicture;
extern const FileDialogRow TrackLoad;
extern const FileDialogRow TrackSave;
extern const FileDialogRow MeshLoad;
extern const FileDialogRow MeshSave;
extern const FileDialogRow GravOpen;
extern const FileDialogRow GravSave;
} // namespace dialogs

inline const char* AllFilesDescription = "All Files (*.*)";
inline const char* AllFilesPattern = "*.*";

} // namespace wright
