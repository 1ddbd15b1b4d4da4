// The track window on a screen at 200%: a click places what the same click places at 100%.
#include "canvas.h"
#include "frmeditormain.h"
#include "screenscale.h"
#include "scripteddesktop.h"

#include <QCheckBox>

using course::Checkpoint;
using course::FrmEditorMain;
using wright::testing::ClickScreenPixel;
using wright::testing::ScreenPixelsOf;
using wright::testing::ScriptedDesktop;

class TrackScaleTest : public QObject {
    Q_OBJECT

private slots:
    void aClickOnAnyScreenPixelOfACanvasPixelPlacesThatPixel() {
        ScriptedDesktop desktop;
        FrmEditorMain form(desktop);
        form.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Pic1()->devicePixelRatioF(), 2.0);
        auto* snap = form.findChild<QCheckBox*>("chkSnap");
        QTest::mouseClick(snap, Qt::LeftButton, {}, QPoint(4, snap->height() / 2)); // every pixel counts
        QVERIFY(!snap->isChecked());
        // At 100% these checkpoints are (101, 47) to (203, 88), whichever screen pixel of each is clicked.
        for (int i = 0; i < 4; ++i) {
            ClickScreenPixel(form.Pic1(), ScreenPixelsOf({101, 47})[i]);
            ClickScreenPixel(form.Pic1(), ScreenPixelsOf({203, 88})[i]);
        }
        QCOMPARE(form.Document().CheckpointCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form.Document().Checkpoints()[i], (Checkpoint{101, 47, 203, 88}));
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
    }
};

WRIGHT_TEST_MAIN_AT_200_PERCENT(TrackScaleTest)
#include "ui_scale2.moc"
