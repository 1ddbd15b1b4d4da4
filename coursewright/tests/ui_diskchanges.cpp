// A .Track file rewritten or removed by another program while the track window has it open: reloaded as
// one step when the track is unchanged, asked about once when it is not, a file that went told and the
// track kept as unsaved work; and the window's own save is no change at all.
#include "canvas.h"
#include "documentsession.h"
#include "frmeditormain.h"
#include "paths.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <fstream>

using course::FrmEditorMain;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class TrackDiskChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;
    std::string path, saved;

    void Click(int x, int y) { QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Press(const char* button) {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    int Checkpoints() { return form->Document().CheckpointCount(); }
    // Another program writes the track again, with another description, in two steps.
    void RewriteElsewhere(const std::string& description) {
        std::string bytes = saved;
        bytes.replace(bytes.find("Untitled"), 8, description);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes.substr(0, 20) << std::flush;
        out << bytes.substr(20);
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("course-disk");
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Click(100, 100);
        Click(100, 150);
        path = dir->File("rally.Track");
        desktop->QueueSave(FileChoice::Chosen(path, "rally.Track"));
        Press("Command4");
        saved = wright::ReadWholeFile(path);
        QVERIFY(!form->Session().IsModified());
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    void unchangedTrackIsReloadedAsOneStep() {
        const int steps = form->Session().History().Count();
        RewriteElsewhere("Pulled");
        QTRY_COMPARE(form->Document().Description, std::string("Pulled"));
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Pulled"));
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QVERIFY(!form->Session().IsModified());

        QTest::keyClick(form->Pic1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Document().Description, std::string("Untitled"));
        QCOMPARE(Checkpoints(), 1);
    }

    void unsavedTrackIsAskedAboutOnce() {
        Click(300, 100);
        Click(300, 150);
        QCOMPARE(Checkpoints(), 2);
        desktop->QueueMessage(MessageAnswer::No);
        RewriteElsewhere("Pulled");
        const std::vector<std::string> question{wright::ChangedOnDiskQuestion(path)};
        QTRY_COMPARE(desktop->Messages(), question);
        QCOMPARE(Checkpoints(), 2);
        QCOMPARE(form->Document().Description, std::string("Untitled"));
        form->Session().Disk()->LookNow();
        QCOMPARE(desktop->Messages().size(), size_t(1)); // not asked again for the same change

        // The file goes: nothing to read, nothing asked, and the work stays unsaved.
        const int looks = form->Session().Disk()->Looks();
        std::remove(path.c_str());
        QTRY_VERIFY(form->Session().Disk()->Looks() > looks);
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QCOMPARE(Checkpoints(), 2);
        QVERIFY(form->Session().IsModified());
    }

    void ownSaveIsNoChange() {
        Click(300, 100);
        Click(300, 150);
        desktop->QueueSave(FileChoice::Chosen(path, "rally.Track"));
        const int looks = form->Session().Disk()->Looks();
        const int steps = form->Session().History().Count();
        Press("Command4");
        QVERIFY(!form->Session().IsModified());
        QTRY_VERIFY(form->Session().Disk()->Looks() > looks);
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->Session().History().Count(), steps);
    }

    void fileThatWentLeavesTheTrackUnsaved() {
        desktop->QueueMessage();
        std::remove(path.c_str());
        QTRY_COMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(desktop->Messages()[0].find(path) != std::string::npos);
        QCOMPARE(Checkpoints(), 1);
        QCOMPARE(form->Session().Path(), path);
        QVERIFY(form->Session().IsModified()); // no file holds it now: closing asks
    }
};

QTEST_MAIN(TrackDiskChangesTest)
#include "ui_diskchanges.moc"
