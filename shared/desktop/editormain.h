#pragma once
// The start of every editor program: Qt sees only the program's name (no option of Qt's changes the
// window), the suite's style, the real desktop and one window, started its own way; once that start-up
// is done, work a killed editor of the program left unsaved is offered.
#include "contentfolder.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>
#include <QTimer>

namespace wright {

template <class Window, class StartWindow>
int RunEditor(int argc, char** argv, const char* program, StartWindow start) {
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName(program);
    ChooseContentFolderAtStart(program);
    ApplyEditorStyle(app);
    QtDesktop desktop;
    Window window(desktop);
    start(window);
    QTimer::singleShot(0, &window, [&window] { window.OfferRecovery(); });
    return app.exec();
}

} // namespace wright
