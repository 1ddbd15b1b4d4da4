// A .grav file rewritten by another program while the gravity window has it open: reloaded as one step
// when no point is unsaved, asked about once when one is, a file that no longer reads told and the points
// kept; and the window's own save is no change at all.
#include "canvas.h"
#include "documentsession.h"
#include "form1.h"
#include "scripteddesktop.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using field::Form1;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;

namespace {

const std::string OnePoint = " 0 \r\n 0.5 \r\n 0.25 \r\n 7 \r\n 1 \r\n-----\r\n";
const std::string TwoPoints =
    " 1 \r\n 0.5 \r\n 0.25 \r\n 7 \r\n 1 \r\n-----\r\n 0.1 \r\n 0.2 \r\n-3 \r\n 2 \r\n-----\r\n";
const std::string ThreePoints =
    " 2 \r\n 0.5 \r\n 0.25 \r\n 7 \r\n 1 \r\n-----\r\n 0.1 \r\n 0.2 \r\n-3 \r\n 2 \r\n-----\r\n"
    " 0.9 \r\n 0.9 \r\n 1 \r\n 0 \r\n-----\r\n";

} // namespace

class FieldDiskChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;
    QTemporaryDir dir;
    std::string path;

    int PointCount() { return static_cast<int>(form->Document().Snapshot().size()); }
    // Another program writes the file in two steps, as many do: one reload or one question for both.
    void RewriteElsewhere(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes.substr(0, bytes.size() / 2) << std::flush;
        out << bytes.substr(bytes.size() / 2);
    }
    void Open() {
        desktop->QueueOpen(FileChoice::Chosen(path, "field.grav"));
        form->findChild<QAction*>("mnuFileOpen")->trigger();
        QTRY_VERIFY(!form->IsRendering());
        QCOMPARE(PointCount(), 1);
    }
    void PlacePoint() {
        desktop->QueueInput("2");
        QTest::mouseClick(form->DrawingArea(), Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(form->Session().IsModified());
    }

private slots:
    void init() {
        path = dir.filePath("field.grav").toStdString();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << OnePoint;
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Open();
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    void unchangedPointsAreReloadedAsOneStep() {
        const int steps = form->Session().History().Count();
        RewriteElsewhere(TwoPoints);
        QTRY_COMPARE(PointCount(), 2);
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QVERIFY(!form->Session().IsModified());
        QTRY_VERIFY(!form->IsRendering());

        QTest::keyClick(form->DrawingArea(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(PointCount(), 1);
        QVERIFY(form->Session().IsModified()); // what the file held before is on disk no more
    }

    void unsavedPointsAreAskedAboutOnce() {
        PlacePoint();
        desktop->QueueMessage(MessageAnswer::No);
        RewriteElsewhere(TwoPoints);
        const std::vector<std::string> question{wright::ChangedOnDiskQuestion(path)};
        QTRY_COMPARE(desktop->Messages(), question);
        QCOMPARE(PointCount(), 2); // the one opened and the one placed
        QVERIFY(form->Session().IsModified());
        // No was said to this change: looking again asks nothing.
        form->Session().Disk()->LookNow();
        QCOMPARE(desktop->Messages().size(), size_t(1));
        // Undoing the placed point is not back to what the file holds now.
        QTest::keyClick(form->DrawingArea(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form->Session().IsModified());
        QTest::keyClick(form->DrawingArea(), Qt::Key_Y, Qt::ControlModifier);

        // A later change is asked about again; Yes reloads it.
        desktop->QueueMessage(MessageAnswer::Yes);
        RewriteElsewhere(ThreePoints);
        QTRY_COMPARE(PointCount(), 3);
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QVERIFY(!form->Session().IsModified());
        QTRY_VERIFY(!form->IsRendering());
        QTest::keyClick(form->DrawingArea(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(PointCount(), 2); // the unsaved work is one Ctrl+Z away
    }

    void ownSaveIsNoChange() {
        PlacePoint();
        desktop->QueueSave(FileChoice::Chosen(path, "field.grav"));
        const int looks = form->Session().Disk()->Looks();
        const int steps = form->Session().History().Count();
        form->findChild<QAction*>("mnuFileSave")->trigger();
        QVERIFY(!form->Session().IsModified());
        // The watch saw the save replace the file, and found nothing to do.
        QTRY_VERIFY(form->Session().Disk()->Looks() > looks);
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->Session().History().Count(), steps);
        QCOMPARE(PointCount(), 2);
    }

    void fileThatNoLongerReadsLeavesThePointsUnsaved() {
        desktop->QueueMessage();
        RewriteElsewhere(" 0 \r\nnot a number\r\n");
        QTRY_COMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(desktop->Messages()[0].find(path) != std::string::npos);
        QCOMPARE(PointCount(), 1);
        // No file holds them now: closing must ask.
        QVERIFY(form->Session().IsModified());
    }
};

QTEST_MAIN(FieldDiskChangesTest)
#include "ui_diskchanges.moc"
