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
                      "QGroupBox { margin-top: 6px; padding: 0px; }"
                      "QGroupBox::title { subcontrol-origin: margin; left: 3px; padding: 0px 1px; }"
                      "QCheckBox { spacing: 3px; }"
                      "QToolTip { padding: 1px; }");
}

void Place(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
}

} // namespace wright
