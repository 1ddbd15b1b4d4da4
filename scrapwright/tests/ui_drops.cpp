// Files dropped onto the junk window, and its Ctrl+S and Ctrl+O; dialogs and boxes answered through the
// scripted desktop.
#include "filedrops.h"
#include "form1.h"
#include "form2.h"
#include "junkwindowview.h"
#include "paths.h"
#include "piecetext.h"
#include "safefile.h"
#include "samples.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using scrap::Form1;
using scrap::testing::ShownIn;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::DropFiles;
using wright::testing::SampleFile;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class JunkDropsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;

    std::unique_ptr<Form1> Started(ScriptedDesktop& on) {
        auto f = std::make_unique<Form1>(on);
        f->Start();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qFatal("the junk window did not come up");
        return f;
    }
    void ClickCanvas(int x, int y) { QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(x, y)); }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("scrap-drops");
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<ScriptedDesktop>();
        form = Started(*desktop);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    // A dropped first file brings its whole chain from its own folder, after the question about unsaved
    // work; the window then shows what Load shows for that file.
    void aDroppedTreeLoadsAsLoadLoadsItAfterTheUnsavedQuestion() {
        const std::string rock = SampleFile("Junk/_Rock.Junk");
        ClickCanvas(150, 100); // unsaved work
        const scrap::testing::Shown before = ShownIn(*form);

        desktop->QueueMessage(MessageAnswer::Cancel);
        QVERIFY(DropFiles(form.get(), {rock}));
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Save changes before closing?"}));
        QVERIFY(ShownIn(*form) == before);
        QVERIFY(form->Session().IsModified());

        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(DropFiles(form.get(), {rock}));
        QCOMPARE(form->Document().NodeCount(), 4);
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Load"));

        ScriptedDesktop loaderDesktop;
        std::unique_ptr<Form1> loader = Started(loaderDesktop);
        loaderDesktop.QueueOpen(FileChoice::Chosen(rock, "_Rock.Junk"));
        QTest::mouseClick(loader->findChild<QPushButton*>("cmdLoad"), Qt::LeftButton);
        QVERIFY(ShownIn(*form) == ShownIn(*loader));
        QCOMPARE(form->windowTitle(), loader->windowTitle());
        QCOMPARE(form->Session().Path(), loader->Session().Path());
        QCOMPARE(form->ChainFiles(), loader->ChainFiles());
        QCOMPARE(form->SaveFolderDialog()->Folder(), loader->SaveFolderDialog()->Folder());
    }

    // A broken chain gives Load's message and keeps the tree in hand; another editor's file is refused
    // with the name of the editor that opens it.
    void aBrokenChainOrAnotherKindLeavesTheTree() {
        ClickCanvas(150, 100);
        const std::string bad = dir->File("_Bad.Junk");
        wright::WriteFileSafely(bad, scrap::testing::PieceText("Gone.Junk", 0));
        const QString caption = form->windowTitle();
        desktop->QueueMessage(MessageAnswer::Discard);
        desktop->QueueMessage();
        QVERIFY(DropFiles(form.get(), {bad}));
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QVERIFY2(desktop->Messages()[1].find("Gone.Junk") != std::string::npos,
                 desktop->Messages()[1].c_str());
        QCOMPARE(form->Document().NodeCount(), 1);
        QCOMPARE(form->Document().Piece(1).LastIndex, int16_t(0)); // the vertex placed
        QCOMPARE(form->windowTitle(), caption);
        QVERIFY(form->Session().Path().empty());

        desktop->QueueMessage();
        QVERIFY(!DropFiles(form.get(), {SampleFile("ship.2do")}));
        QCOMPARE(desktop->Messages().back(),
                 std::string("\"ship.2do\" is a 2do mesh: open it in outlinewright, the 2do mesh editor."));
        QCOMPARE(form->Document().Piece(1).LastIndex, int16_t(0));
    }

    // With the focus in a property box the user clicked into, Ctrl+S opens Select Save Folder and Ctrl+O
    // the open dialog; Ctrl+N does nothing, as the junk editor has no New.
    void documentKeysWorkFromATextBox() {
        auto* hits = form->findChild<QLineEdit*>("Text4");
        QTest::mouseClick(hits, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), hits);
        QTest::keyClicks(hits, "7");
        scrap::Form2* folderWindow = form->SaveFolderDialog();
        bool shown = false;
        QTimer::singleShot(0, folderWindow, [&] {
            shown = folderWindow->isVisible();
            folderWindow->SetFolder(QString::fromStdString(dir->str()));
            QTest::mouseClick(folderWindow->findChild<QPushButton*>("Command8"), Qt::LeftButton);
        });
        QTest::keyClick(hits, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(shown);
        // The box's edit is part of what was saved.
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->ChainFiles().size(), size_t(1));
        QVERIFY(std::filesystem::exists(dir->File(form->ChainFiles()[0])));

        // The folder window gone, the user is back in the box. The offscreen platform leaves the hidden
        // folder window the active one, which a desktop would not.
        QApplication::setActiveWindow(form.get());
        QTest::mouseClick(hits, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), hits);
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        QTest::keyClick(hits, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Load cancelled, junk not loaded."}));

        const size_t shownBefore = desktop->shown.size();
        const scrap::testing::Shown before = ShownIn(*form);
        QTest::keyClick(hits, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->shown.size(), shownBefore);
        QVERIFY(ShownIn(*form) == before);
    }
};

QTEST_MAIN(JunkDropsTest)
#include "ui_drops.moc"
