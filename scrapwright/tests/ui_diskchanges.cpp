// A junk tree's files rewritten or removed by another program while the junk window has the tree open:
// every file of the chain is watched, a change to any of them reloads the chain as one step when the tree
// is unchanged, and is asked about once when it is not; a chain that no longer reads is told and the tree
// kept as unsaved work; and the window's own save is no change at all.
#include "canvas.h"
#include "documentsession.h"
#include "form1.h"
#include "form2.h"
#include "paths.h"
#include "safefile.h"
#include "samples.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>

using scrap::Form1;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;
namespace fs = std::filesystem;

class JunkDiskChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> tmp;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;

    std::string File(const char* name) { return wright::JoinPath(tmp->str(), name); }
    // Another program rewrites a piece's file: its centre moves to x.
    void MoveCentreElsewhere(const char* name, int x) {
        std::string bytes = wright::ReadWholeFile(File(name));
        // The line after the outline's end holds a count, the one after it the centre.
        const size_t at = bytes.find("\r\n", bytes.find("-----\r\n") + 7) + 2;
        const size_t comma = bytes.find(',', at);
        bytes.replace(at, comma - at, std::to_string(x));
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << bytes.substr(0, 10) << std::flush << bytes.substr(10);
    }
    float CentreOf(int piece) { return form->Document().Piece(piece).OffsetX; }
    void AddChunk() {
        form->findChild<QAction*>("mnuNewRock")->trigger();
        QVERIFY(form->Session().IsModified());
    }

private slots:
    void init() {
        tmp = std::make_unique<TempFolder>("scrap-disk");
        for (const char* name : {"_Rock.Junk", "Rock_01_01.Junk", "Rock_01_02.Junk", "Rock_02_01.Junk"})
            fs::copy_file(wright::testing::SampleFile(std::string("Junk/") + name), File(name));
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        desktop->QueueOpen(FileChoice::Chosen(File("_Rock.Junk"), "_Rock.Junk"));
        QTest::mouseClick(form->findChild<QPushButton*>("cmdLoad"), Qt::LeftButton);
        QCOMPARE(form->Document().PieceCount(), 4);
        QVERIFY(!form->Session().IsModified());
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    void unchangedTreeIsReloadedOnceForAPullOfSeveralFiles() {
        const float rootCentre = CentreOf(1), lastCentre = CentreOf(4);
        const int steps = form->Session().History().Count();
        MoveCentreElsewhere("_Rock.Junk", 11);
        MoveCentreElsewhere("Rock_02_01.Junk", 13);
        QTRY_COMPARE(CentreOf(4), 13.f);
        QCOMPARE(CentreOf(1), 11.f);
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Rock"));

        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CentreOf(1), rootCentre);
        QCOMPARE(CentreOf(4), lastCentre);
    }

    void unsavedTreeIsAskedAboutOnce() {
        AddChunk();
        const int pieces = form->Document().PieceCount();
        desktop->QueueMessage(MessageAnswer::No);
        MoveCentreElsewhere("Rock_01_02.Junk", 17);
        const std::vector<std::string> question{wright::ChangedOnDiskQuestion(File("Rock_01_02.Junk"))};
        QTRY_COMPARE(desktop->Messages(), question);
        QCOMPARE(form->Document().PieceCount(), pieces);
        form->Session().Disk()->LookNow();
        QCOMPARE(desktop->Messages().size(), size_t(1));

        // A later change, answered Yes: the chain as it is on disk, the added chunk one Ctrl+Z away.
        desktop->QueueMessage(MessageAnswer::Yes);
        MoveCentreElsewhere("Rock_01_02.Junk", 19);
        QTRY_COMPARE(form->Document().PieceCount(), 4);
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Document().PieceCount(), pieces);
    }

    void ownSaveIsNoChange() {
        AddChunk();
        scrap::Form2* folderWindow = form->SaveFolderDialog();
        QTimer::singleShot(0, folderWindow, [&] {
            folderWindow->SetFolder(QString::fromStdString(tmp->str()));
            QTest::mouseClick(folderWindow->findChild<QPushButton*>("Command8"), Qt::LeftButton);
        });
        desktop->QueueMessage(MessageAnswer::Yes); // This Junk already exists, overwrite?
        const int looks = form->Session().Disk()->Looks();
        const int steps = form->Session().History().Count();
        QTest::mouseClick(form->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
        QVERIFY(!form->Session().IsModified());
        QTRY_VERIFY(form->Session().Disk()->Looks() > looks);
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QCOMPARE(form->Session().History().Count(), steps);
        QCOMPARE(form->Document().PieceCount(), 5);
    }

    void chainThatNoLongerReadsLeavesTheTreeUnsaved() {
        desktop->QueueMessage();
        fs::remove(File("Rock_01_02.Junk"));
        QTRY_COMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY2(desktop->Messages()[0].find("Rock_01_02.Junk") != std::string::npos,
                 desktop->Messages()[0].c_str());
        QCOMPARE(form->Document().PieceCount(), 4);
        QVERIFY(form->Session().IsModified());
    }
};

QTEST_MAIN(JunkDiskChangesTest)
#include "ui_diskchanges.moc"
