#include "form1.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    wright::QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName("fieldwright");
    wright::ApplyEditorStyle(app);
    wright::QtDesktop desktop;
    field::Form1 window(desktop);
    window.Start();
    // Work a killed editor left is offered once the window is up.
    QTimer::singleShot(0, &window, [&window] { window.OfferRecovery(); });
    return app.exec();
}
