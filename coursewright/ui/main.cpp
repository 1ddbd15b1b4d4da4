#include "editormain.h"
#include "frmeditormain.h"

#include <string>

int main(int argc, char** argv) {
    // The command line names a track to open at start, as one text; Qt sees none of it.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return wright::RunEditor<course::FrmEditorMain>(
        argc, argv, "coursewright",
        [&commandLine](course::FrmEditorMain& window) { window.Start(commandLine); });
}
