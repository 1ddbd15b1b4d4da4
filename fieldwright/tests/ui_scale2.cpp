// The gravity window on a screen at 200%: a click places the point the same click places at 100%.
#include "canvas.h"
#include "form1.h"
#include "screenscale.h"
#include "scripteddesktop.h"

using field::Form1;
using wright::testing::ClickScreenPixel;
using wright::testing::ScreenPixelsOf;
using wright::testing::ScriptedDesktop;

class GravityScaleTest : public QObject {
    Q_OBJECT

private slots:
    void aClickOnAnyScreenPixelOfACanvasPixelPlacesThePointOfThatPixel() {
        ScriptedDesktop desktop;
        Form1 form(desktop);
        form.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        wright::Canvas* area = form.DrawingArea();
        QCOMPARE(area->devicePixelRatioF(), 2.0);
        const QPoint pixel(123, 77);
        for (QPoint screen : ScreenPixelsOf(pixel)) {
            desktop.QueueInput("5");
            ClickScreenPixel(area, screen);
        }
        QCOMPARE(form.Document().Count(), 4);
        // At 100% a click on canvas pixel (123, 77) places the point at that pixel's fraction of the area.
        const field::GravPoint expected{123.0f / static_cast<float>(area->width()),
                                        77.0f / static_cast<float>(area->height()), 5.0f};
        for (const field::GravPoint& point : form.Document().InUse()) {
            QCOMPARE(point.X, expected.X);
            QCOMPARE(point.Y, expected.Y);
            QCOMPARE(point.Strength, expected.Strength);
        }
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
    }
};

WRIGHT_TEST_MAIN_AT_200_PERCENT(GravityScaleTest)
#include "ui_scale2.moc"
