#pragma once
#include <string>

namespace wright {

// The path unchanged when it already ends with the extension exactly as spelled (letter case counts),
// otherwise the path with the extension appended.
std::string AppendExtension(const std::string& path, const std::string& extension);

// The folder that holds the running program; never the working folder.
std::string ProgramFolder();
// Lets a program (or a test) say where its folder is.
void SetProgramFolder(const std::string& folder);

// The folder that holds the data folders ("Junk", "Rally", "Gravity") and the sample meshes: the
// program folder, unless SetContentFolder chose another for this run.
std::string ContentFolder();
// An empty folder brings back the program folder.
void SetContentFolder(const std::string& folder);

// A data folder inside the content folder, such as "Junk".
std::string DataFolder(const std::string& name);

// The data folders the editors keep their content in, each shipped with its samples.
inline constexpr const char* DataFolderNames[] = {"Junk", "Rally", "Gravity"};
// The name of the user's own content folder inside the documents folder.
inline constexpr const char* UserContentName = "Qurzo";

// Whether the running user may make and replace files in the folder.
bool FolderWritable(const std::string& folder);

struct ContentChoice {
    std::string folder;  // where the data folders are for this run
    std::string problem; // why the user's own folder could not be made, when it could not
};

// Where an editor keeps its content. A program folder the user may write (a build run from its build
// folder) keeps it, as it always has. An installed suite's folder is not the user's to write: the user
// then gets a folder of their own, `Qurzo` in the documents folder, made at the first start with copies
// of the data folders and the meshes beside the program. A data folder missing from it later is made
// again with its samples; nothing that is there is ever replaced. When the user's folder cannot be made,
// the program folder is kept and the problem told.
ContentChoice ChooseContentFolder(const std::string& programFolder, bool programFolderWritable,
                                  const std::string& documentsFolder);

// folder and name joined by exactly one separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// The name of a path without its folder.
std::string FileTitle(const std::string& path);

// The folder of a path (without a trailing separator).
std::string FolderOf(const std::string& path);

} // namespace wright
