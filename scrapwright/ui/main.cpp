#include "form1.h"
#include "qtarguments.h"
#include "qtdesktop.h"
#include "style.h"

#include <QApplication>

int main(int argc, char** argv) {
    wright::QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    QApplication::setApplicationName("scrapwright");
    wright::ApplyEditorStyle(app);
    wright::QtDesktop desktop;
    scrap::Form1 window(desktop);
    window.Start();
    return app.exec();
}
