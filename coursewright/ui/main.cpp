#include "frmeditormain.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>
#include <QTimer>

#include <string>

int main(int argc, char** argv) {
    // Qt sees none of the arguments: the command line names a track, and no option changes the window.
    wright::QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName("coursewright");
    wright::ApplyEditorStyle(app);
    wright::QtDesktop desktop;
    // The whole command line, as one text.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    course::FrmEditorMain window(desktop);
    window.Start(commandLine);
    // Work a killed editor left unsaved is offered once the start-up, and any load it ran, is done.
    QTimer::singleShot(0, &window, [&window] { window.OfferRecovery(); });
    return app.exec();
}
