#include "style.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QWidget>

namespace wright {

void ApplyEditorStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    app.setFont(font);
    app.setStyleSheet("QPushButton { padding: 0px 2px; min-height: 0px; }"
                      "QLineEdit { padding: 0px 1px; }"
                      // A frame's border starts behind the middle of its title, as on the desktop the
                      // windows were laid out for: their first controls sit 16 pixels down a frame, and
                      // a border below the title would cross them.
                      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px;"
                      " padding: 0px; }"
                      "QGroupBox::title { subcontrol-origin: border; top: -7px; left: 4px; padding: 0px 1px;"
                      " background-color: palette(window); }"
                      "QCheckBox { spacing: 3px; }"
                      "QToolTip { padding: 1px; }");
}

void Place(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
}

} // namespace wright
