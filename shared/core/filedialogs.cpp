/*
 * Defines the suite's file dialog rows. Each row gives the kind, the filter description and
 * pattern, the starting data folder, the title, the cancel message, the cancel caption, the
 * caption prefix for a chosen file and the extension a save adds.
 */
#include "filedialogs.h"

namespace wright::dialogs {

using K = DialogKind;

// Open rows leave the extension empty; this one starts in the Junk data folder and has a caption
// for a cancel.
const FileDialogRow JunkLoad{K::Open,
                             "Junk (*.junk)",
                             "*.junk",
                             "Junk",
                             "Open Qurzo Junk file",
                             "Load cancelled, junk not loaded.",
                             "Qurzo Junk - Untitled",
                             "Qurzo Junk - ",
                             ""};
// The background picture row has no cancel caption and an empty choice prefix.
const FileDialogRow JunkPicture{K::Open,
                                "Pictures (*.bmp)",
                                "*.bmp",
                                "Junk",
                                "Open background picture",
                                "Cancelled, no pic loaded",
                                std::nullopt,
                                "",
                                ""};
const FileDialogRow TrackLoad{K::Open,
                              "Track files (*.Track)",
                              "*.Track",
                              "Rally",
                              "Open Qurzo Rally track",
                              "Load cancelled.",
                              "Qurzo Track Editor - Untitled",
                              "Qurzo Track Editor - ",
                              ""};
// Save rows give no starting folder, so the platform chooses, and name the extension that is added
// to a path lacking it.
const FileDialogRow TrackSave{K::Save,      "Track files (*.Track)", "*.Track",
                              std::nullopt, "Save Qurzo Track file", "Save cancelled, file not saved.",
                              std::nullopt, "Qurzo Track Editor - ", ".Track"};
// An empty starting folder means the folder that holds the data folders and the meshes.
const FileDialogRow MeshLoad{
    K::Open, "2do files (*.2do)", "*.2do", "", "Open 2do file", "Cancelled, no file loaded", std::nullopt, "",
    ""};
const FileDialogRow MeshSave{K::Save,      "2do files (*.2do)",   "*.2do",
                             std::nullopt, "Save 2do file",       "Save cancelled, file not saved.",
                             std::nullopt, "Qurzo 2do editor - ", ".2do"};
const FileDialogRow GravOpen{
    K::Open,           "Gravity (*.grav)",      "*.grav",        "Gravity", "Open Qurzo Grav",
    "Load cancelled.", "Qurzo Grav - Untitled", "Qurzo Grav - ", ""};
const FileDialogRow GravSave{K::Save,      "Gravity (*.grav)",        "*.grav",
                             std::nullopt, "Save Qurzo Gravity file", "Save cancelled, file not saved.",
                             std::nullopt, "Qurzo Gravity - ",        ".grav"};

} // namespace wright::dialogs
