#include "form1.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    wright::QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName("scrapwright");
    wright::ApplyEditorStyle(app);
    wright::QtDesktop desktop;
    scrap::Form1 window(desktop);
    window.Start();
    // Work left by a junk editor that was killed is offered once the window stands.
    QTimer::singleShot(0, &window, [&window] { window.OfferRecovery(); });
    return app.exec();
}
