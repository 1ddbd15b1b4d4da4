// The junk window on a screen at 200%: a click adds the vertex the same click adds at 100%.
#include "canvas.h"
#include "drawtools.h"
#include "form1.h"
#include "junkcanvas.h"
#include "screenscale.h"
#include "scripteddesktop.h"

using scrap::Form1;
using wright::testing::ClickScreenPixel;
using wright::testing::ScreenPixelsOf;
using wright::testing::ScriptedDesktop;

class JunkScaleTest : public QObject {
    Q_OBJECT

private slots:
    void aClickOnAnyScreenPixelOfACanvasPixelAddsThatPixelsVertex() {
        ScriptedDesktop desktop;
        Form1 form(desktop);
        form.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Pic1()->devicePixelRatioF(), 2.0);
        // Four vertices, each clicked on another of the four screen pixels of its canvas pixel.
        const QPoint pixels[] = {{151, 121}, {261, 131}, {247, 291}, {99, 301}};
        for (int i = 0; i < 4; ++i)
            ClickScreenPixel(form.Pic1(), ScreenPixelsOf(pixels[i])[i]);
        const scrap::JunkPiece& piece = form.Document().Current();
        QCOMPARE(piece.LastIndex, 3);
        // What a click at 100% on each canvas pixel adds (the canvas's middle is at 196.5, 196.5).
        const float middle = scrap::CanvasSize / 2.0f;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(piece.Verts[i], scrap::VertexFromClick(pixels[i].x(), pixels[i].y(), middle, middle));
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
    }
};

WRIGHT_TEST_MAIN_AT_200_PERCENT(JunkScaleTest)
#include "ui_scale2.moc"
