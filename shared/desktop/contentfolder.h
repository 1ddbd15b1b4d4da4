#pragma once

namespace wright {

// Chooses, once at the start of an editor, where this run keeps its data folders: beside the program
// when its folder can be written, else in the user's own `Qurzo` folder in the desktop's documents
// folder, made with copies of the samples at the first start (see ChooseContentFolder). A folder that
// cannot be made is told on standard error, and the program's folder is kept.
void ChooseContentFolderAtStart(const char* program);

} // namespace wright
