#pragma once
// Windows on a screen at 200%, as a user with a high-density screen has them: the test program runs
// at that scale, and clicks land on single screen pixels the way a pointer there reports them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace wright::testing {

// The mouse event Qt's widgets get for a pointer over one screen pixel of the widget, as the desktop
// delivers it: the pointer's place in widget units (at 200% screen pixel 203 is 101.5, the right half
// of widget pixel 101) is exact only in the window (the event's scene place); the widget's own place
// and the global one come rounded to whole units (102), as QApplication hands the event on.
inline QMouseEvent ScreenPixelEvent(QEvent::Type type, QWidget* widget, QPoint screenPixel,
                                    Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF at = QPointF(screenPixel) / widget->devicePixelRatioF();
    const QPointF scene = widget->mapTo(widget->window(), at);
    return QMouseEvent(type, QPointF(at.toPoint()), scene, QPointF(widget->mapToGlobal(at).toPoint()), button,
                       buttons, Qt::NoModifier);
}

// Presses and releases a button over one screen pixel of the widget.
inline void ClickScreenPixel(QWidget* widget, QPoint screenPixel, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press = ScreenPixelEvent(QEvent::MouseButtonPress, widget, screenPixel, button, button);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release =
        ScreenPixelEvent(QEvent::MouseButtonRelease, widget, screenPixel, button, Qt::NoButton);
    QApplication::sendEvent(widget, &release);
}

// The four screen pixels that show one canvas pixel at 200%.
inline std::array<QPoint, 4> ScreenPixelsOf(QPoint canvasPixel) {
    const QPoint s = canvasPixel * 2;
    return {s, s + QPoint(1, 0), s + QPoint(0, 1), s + QPoint(1, 1)};
}

} // namespace wright::testing

// A test program whose windows all run at a screen scale of 200%: the scale is set before Qt starts,
// as a user's QT_SCALE_FACTOR is.
#define WRIGHT_TEST_MAIN_AT_200_PERCENT(TestObject)                                                          \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_SCALE_FACTOR", "2");                                                                     \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
