// The Canvas on a high-density screen. Run with QT_SCALE_FACTOR set (CMake runs it at 2 and at 1.5):
// every picture pixel must show as a whole square of screen pixels, and a pointer anywhere on a
// picture pixel's square must give that pixel.
#include "canvas.h"
#include "screenscale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace wright;
using wright::testing::ScreenPixelEvent;

class CanvasScaleTest : public QObject {
    Q_OBJECT

    // A shown canvas of 40 x 30 with something on every row and column kind: single pixels, lines,
    // a dot at the corner.
    static void Draw(Canvas& canvas) {
        DrawList list;
        list.Clear(colour::Black);
        list.Line({2, 2}, {37, 2}, colour::White);
        list.Line({5, 0}, {5, 29}, colour::Red);
        list.Point({0, 0}, 3, colour::Green);
        list.Point({39, 29}, 1, colour::Blue);
        for (int i = 0; i < 30; ++i)
            list.Point({i + 8, i}, 1, colour::Yellow);
        canvas.Execute(list);
    }

    static double Ratio() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }
    static int Zoom() { return static_cast<int>(std::floor(Ratio())); }

private slots:
    void initTestCase() {
        QVERIFY2(Ratio() > 1, "run with QT_SCALE_FACTOR above 1");
        QWidget probe;
        probe.show();
        QCOMPARE(probe.devicePixelRatioF(), Ratio());
    }

    void everyPicturePixelShowsAsAWholeSquareOfScreenPixels() {
        Canvas canvas(nullptr, QColor(1, 2, 3));
        canvas.setFixedSize(40, 30);
        canvas.show();
        Draw(canvas);
        const QImage screen = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), QSize(static_cast<int>(std::lround(40 * Ratio())),
                                      static_cast<int>(std::lround(30 * Ratio()))));
        const int zoom = Zoom();
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                const bool onPicture = x < 40 * zoom && y < 30 * zoom;
                const QRgb expected = onPicture ? canvas.Pixel(x / zoom, y / zoom) : qRgb(1, 2, 3);
                if (screen.pixel(x, y) != expected)
                    QFAIL(qPrintable(QString("screen pixel %1,%2").arg(x).arg(y)));
            }
    }

    void aPartRepaintedLeavesNoSeam() {
        Canvas canvas(nullptr, Qt::black);
        canvas.setFixedSize(40, 30);
        canvas.show();
        Draw(canvas);
        const int zoom = Zoom();
        // An exposed part whose edges fall between screen pixels at 150%.
        QPixmap screen(canvas.size() * Ratio());
        screen.setDevicePixelRatio(Ratio());
        screen.fill(QColor(9, 9, 9));
        // render() puts the region's top left at the offset given: the same place as on the screen.
        canvas.render(&screen, QPoint(3, 3), QRegion(3, 3, 7, 5));
        const QImage shot = screen.toImage().convertToFormat(QImage::Format_RGB32);
        int painted = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == qRgb(9, 9, 9))
                    continue;
                ++painted;
                QCOMPARE(shot.pixel(x, y), canvas.Pixel(x / zoom, y / zoom));
            }
        QVERIFY(painted >= static_cast<int>(7 * Ratio()) * static_cast<int>(5 * Ratio()));
    }

    void aPointerAnywhereOnAPixelsSquareGivesThatPixel() {
        Canvas canvas(nullptr, Qt::black);
        canvas.setFixedSize(40, 30);
        canvas.show();
        Draw(canvas);
        std::vector<QPointF> pressed;
        connect(&canvas, &Canvas::MousePressed, &canvas,
                [&](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
                    pressed.push_back({x, y});
                });
        const int zoom = Zoom();
        const int screenWidth = static_cast<int>(std::lround(40 * Ratio()));
        // Every screen pixel along a row and a column, as the desktop reports a pointer over it.
        for (int d = 0; d < screenWidth; ++d) {
            for (QPoint device : {QPoint(d, 7), QPoint(7, d % static_cast<int>(30 * Ratio()))}) {
                pressed.clear();
                QMouseEvent press = ScreenPixelEvent(QEvent::MouseButtonPress, &canvas, device,
                                                     Qt::LeftButton, Qt::LeftButton);
                QApplication::sendEvent(&canvas, &press);
                const QPointF pixel(device.x() / zoom, device.y() / zoom);
                if (pixel.x() < 40 && pixel.y() < 30) {
                    QCOMPARE(pressed.size(), size_t(1));
                    QCOMPARE(pressed[0], pixel);
                } else {
                    QVERIFY2(pressed.empty(), "a press beside the picture reached the editor");
                }
            }
        }
        // An event made up as QTest makes one, its scene place the same as its local one, reaches a canvas
        // that is not at its window's corner where it says.
        QWidget window;
        window.setFixedSize(80, 60);
        Canvas inner(&window, Qt::black);
        inner.setGeometry(13, 7, 40, 30);
        window.show();
        connect(&inner, &Canvas::MousePressed, &inner,
                [&](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
                    pressed.push_back({x, y});
                });
        pressed.clear();
        QTest::mouseClick(&inner, Qt::LeftButton, {}, QPoint(9, 4));
        QCOMPARE(pressed.size(), size_t(1));
        QCOMPARE(pressed[0], QPointF(std::floor(9 * Ratio() / zoom), std::floor(4 * Ratio() / zoom)));
    }
};

QTEST_MAIN(CanvasScaleTest)
#include "canvas_scale_test.moc"
