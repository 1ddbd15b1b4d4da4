#include "frm2do.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    // The command line is not read: the editor starts the same way with or without one.
    wright::QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName("outlinewright");
    wright::ApplyEditorStyle(app);
    wright::QtDesktop desktop;
    outline::Frm2do window(desktop);
    window.Start();
    // Work left by an editor that was killed is offered once the window has started.
    QTimer::singleShot(0, &window, [&window] { window.OfferRecovery(); });
    return app.exec();
}
