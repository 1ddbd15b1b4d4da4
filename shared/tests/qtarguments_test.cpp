// Options on an editor's command line never reach Qt: "-reverse" would mirror the window.
#include "qtarguments.h"

#include <QApplication>

#include <cstdio>

int main() {
    char program[] = "editor", reverse[] = "-reverse", title[] = "-qwindowtitle", text[] = "Other";
    char* argv[] = {program, reverse, title, text, nullptr};
    wright::QtArguments qtArguments(4, argv);
    QApplication app(qtArguments.argc, qtArguments.argv);
    const bool ok = QApplication::layoutDirection() == Qt::LeftToRight &&
                    QCoreApplication::arguments() == QStringList{"editor"};
    std::printf("%s\n", ok ? "1 passed, 0 failed" : "0 passed, 1 failed");
    return ok ? 0 : 1;
}
