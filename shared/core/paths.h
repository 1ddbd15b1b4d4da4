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

// A data folder inside the program folder, such as "Junk".
std::string DataFolder(const std::string& name);

// folder and name joined by exactly one separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// The name of a path without its folder.
std::string FileTitle(const std::string& path);

// The folder of a path (without a trailing separator).
std::string FolderOf(const std::string& path);

} // namespace wright
