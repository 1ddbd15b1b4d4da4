/*
 * Picks where this run keeps its data folders: the documents folder, or home when there is none,
 * goes to ChooseContentFolder with the program folder, and the choice is set.
 */
#include "contentfolder.h"

#include "paths.h"

#include <QDir>
#include <QStandardPaths>

#include <iostream>

namespace wright {

void ChooseContentFolderAtStart(const char* program) {
    const std::string folder = ProgramFolder();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    ContentChoice choice = ChooseContentFolder(folder, FolderWritable(folder), documents.toStdString());
    // A problem is only reported; the chosen folder is set either way.
    if (!choice.problem.empty())
        std::cerr << program << ": " << choice.problem << " The data folders beside the program are used.\n";
    SetContentFolder(choice.folder);
}

} // namespace wright
