// The 2do window on a screen at 200%: a click adds the vertex of the cell the same click adds at 100%.
#include "canvas.h"
#include "frm2do.h"
#include "screenscale.h"
#include "scripteddesktop.h"

using outline::Frm2do;
using wright::testing::ClickScreenPixel;
using wright::testing::ScreenPixelsOf;
using wright::testing::ScriptedDesktop;

class MeshScaleTest : public QObject {
    Q_OBJECT

private slots:
    void aClickOnAnyScreenPixelOfACanvasPixelAddsThatPixelsCell() {
        ScriptedDesktop desktop;
        Frm2do form(desktop);
        desktop.QueueInput("Ship");
        form.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.BigPic()->devicePixelRatioF(), 2.0);
        // The last canvas pixel of a cell and the first of the next, so that half a pixel more would be
        // another cell: each clicked on another of its four screen pixels.
        const auto& view = form.View();
        int last = 260;
        while (view.Cell(static_cast<float>(last)) == view.Cell(static_cast<float>(last + 1)))
            ++last;
        const QPoint pixels[] = {{last, last}, {last + 1, last}, {last, last + 1}, {last + 1, last + 1}};
        for (int i = 0; i < 4; ++i)
            ClickScreenPixel(form.BigPic(), ScreenPixelsOf(pixels[i])[3 - i]);
        const outline::MeshRecord& mesh = form.Meshes()[0];
        QCOMPARE(mesh.LastIndex, 3.0f);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(mesh.X[i], view.Cell(static_cast<float>(pixels[i].x())));
            QCOMPARE(mesh.Y[i], view.Cell(static_cast<float>(pixels[i].y())));
        }
        QVERIFY(mesh.X[0] != mesh.X[1]); // the two columns are two cells
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
    }
};

WRIGHT_TEST_MAIN_AT_200_PERCENT(MeshScaleTest)
#include "ui_scale2.moc"
