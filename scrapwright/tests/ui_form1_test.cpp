// Drives the junk editor's window as a designer would: start-up, chunks, renaming, redraw, load, save.
#include "canvas.h"
#include "form1.h"
#include "form2.h"
#include "junktree.h"
#include "paths.h"
#include "piecetext.h"
#include "safefile.h"
#include "scripteddesktop.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

using namespace scrap;
using scrap::testing::PieceText;
using wright::testing::ScriptedDesktop;
namespace fs = std::filesystem;

namespace {

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

std::string Slurp(const fs::path& p) {
    return wright::ReadWholeFile(p.string());
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;
    fs::path tmp;

    template <typename T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString Text(const char* name) { return Find<QLabel>(name)->text(); }
    QString Box(const char* name) { return Find<QLineEdit>(name)->text(); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    void ClickNode(int n) {
        QTreeWidgetItem* item = form->NodeItem(n);
        QVERIFY(item);
        QTreeWidget* tree = form->TreeView1();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // Opens the chunk menu with a real right click on a node and picks an entry.
    void Chunk(int node, const char* entry) {
        QTreeWidget* tree = form->TreeView1();
        QTreeWidgetItem* before = tree->currentItem();
        QMenu* menu = form->findChild<QMenu*>("mnuPop");
        QTimer::singleShot(0, menu, [menu, entry] {
            menu->findChild<QAction*>(entry) ? menu->findChild<QAction*>(entry)->trigger() : void();
            menu->close();
        });
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                          tree->visualItemRect(form->NodeItem(node)).center());
        QCOMPARE(tree->currentItem(), before); // the right button does not move the selection
        QTest::qWait(20);
    }

private slots:
    void init() {
        tmp = fs::temp_directory_path() / ("scrap-ui-" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp / "Junk");
        wright::SetProgramFolder(tmp.string());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        fs::remove_all(tmp);
    }

    void startsWithOneEmptyPiece() {
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor"));
        QCOMPARE(form->size(), QSize(640, 467));
        QCOMPARE(form->Pic1()->size(), QSize(393, 393));
        QCOMPARE(form->Pic1()->geometry().topLeft(), QPoint(160, 0));
        QCOMPARE(form->TreeView1()->topLevelItem(0)->text(0), QString("My Junk"));
        QCOMPARE(form->Document().PieceCount(), 1);
        QCOMPARE(form->Document().Current().LastIndex, -1);
        QCOMPARE(Box("Text2"), QString("1"));
        QCOMPARE(Box("Text3"), QString("1"));
        QCOMPARE(Box("Text4"), QString("10"));
        QCOMPARE(Box("Text5"), QString("10"));
        QCOMPARE(Text("Label3"), QString("0,0"));
        QCOMPARE(Text("Label5"), QString("0"));
        QCOMPARE(Text("Label2"), QString("0, 0, 0"));
        QVERIFY(Find<QCheckBox>("Check1")->isChecked());
        QCOMPARE(Find<QPushButton>("cmdAutoCenter")->toolTip(),
                 QString("Repairs messed up centers by putting the center where it belongs"));
        QVERIFY(!(form->windowState() & Qt::WindowMaximized));
        // Grey cross and circles on black.
        const auto& pic = *form->Pic1();
        QCOMPARE(pic.Pixel(196, 10), Rgb(128, 128, 128));
        QCOMPARE(pic.Pixel(10, 196), Rgb(128, 128, 128));
        QCOMPARE(pic.Pixel(196 + 100, 196), Rgb(128, 128, 128));
        QCOMPARE(pic.Pixel(196 + 10, 196 + 10), Rgb(0, 0, 0));
        QCOMPARE(pic.Pixel(196, 196 - 20), Rgb(128, 128, 128));
        QCOMPARE(pic.Pixel(5, 5), Rgb(0, 0, 0));
    }

    void theNameBoxLimitsTypingNotWhatTheProgramPutsThere() {
        QLineEdit* text1 = Find<QLineEdit>("Text1");
        text1->selectAll();
        QTest::keyClicks(text1, "ABCDEFGHIJKLMNOPQRST");
        QCOMPARE(text1->text(), QString("ABCDEFGHIJKLMNOP"));

        // A loaded name of 18 characters stands whole and names the tree whole.
        wright::WriteFileSafely((tmp / "Junk" / "_SpaceStationDebris.Junk").string(), PieceText("-none-", 0));
        desktop->QueueOpen(wright::FileChoice::Chosen((tmp / "Junk" / "_SpaceStationDebris.Junk").string(),
                                                      "_SpaceStationDebris.Junk"));
        Click("cmdLoad");
        QCOMPARE(text1->text(), QString("SpaceStationDebris"));
        Chunk(1, "mnuNewRock");
        QCOMPARE(form->NodeItem(2)->text(0), QString("SpaceStationDebris_01_01"));
        // Typing may shorten it, never lengthen it again past the limit.
        text1->end(false);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QTest::keyClicks(text1, "sX");
        QCOMPARE(text1->text(), QString("SpaceStationDebri"));
    }

    void opensMaximizedOnA640Screen() {
        ScriptedDesktop small;
        small.screenWidth = 640;
        Form1 f(small);
        f.Start();
        QVERIFY(f.windowState() & Qt::WindowMaximized);
    }

    void chunksAreAddedDeletedAndDrawn() {
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        JunkDocument& d = form->Document();
        QCOMPARE(d.PieceCount(), 3);
        QCOMPARE(form->NodeItem(3)->text(0), QString("My Junk_01_02"));
        QCOMPARE(form->NodeItem(3)->parent(), form->NodeItem(1));

        // Give the root and the second child an outline each; select the child.
        JunkPiece& root = d.Piece(1);
        root.Verts[0] = {-50, -50};
        root.Verts[1] = {50, -50};
        root.LastIndex = 1;
        JunkPiece& child = d.Piece(3);
        child.Verts[0] = {-50, 50};
        child.Verts[1] = {50, 50};
        child.LastIndex = 1;
        ClickNode(3);
        QCOMPARE(d.CurrentPiece(), 3);
        QCOMPARE(Text("Label2"), QString("2, 1, 1"));
        QVERIFY(!Find<QLineEdit>("Text2")->isEnabled());
        QCOMPARE(Box("Text2"), QString("1")); // still the root's scale
        const auto& pic = *form->Pic1();
        // y = 196.5 + 50 = 246.5 -> 246; the current piece's line is white, the other red.
        QCOMPARE(pic.Pixel(200, 246), Rgb(255, 255, 255));
        QCOMPARE(pic.Pixel(200, 146), Rgb(255, 0, 0)); // 196.5 - 50 = 146.5 -> 146
        QCOMPARE(pic.Pixel(245, 245), Rgb(0, 0, 255)); // vertex point, 3 wide, blue, under the outline
        QCOMPARE(pic.Pixel(247, 247), Rgb(0, 0, 255));
        QCOMPARE(pic.Pixel(245, 246), Rgb(255, 255, 255));
        QCOMPARE(pic.Pixel(246, 246), Rgb(0, 0, 255));     // a line leaves out its last pixel
        QCOMPARE(pic.Pixel(196, 196), Rgb(255, 255, 255)); // the centre as drawn, over the yellow one

        // Node 2 clicked, a chunk added from the menu opened on node 3 hangs from node 2, the one selected.
        ClickNode(2);
        Chunk(3, "mnuNewRock");
        QCOMPARE(d.Piece(4).Parent, 2);
        QCOMPARE(d.Node(4).Text, std::string("My Junk_02_01"));

        // Deleting node 2 takes node 4 with it; piece 3 becomes piece 2, and the root, node 2's parent,
        // is current.
        Chunk(3, "mnuDeleteRock");
        QCOMPARE(d.NodeCount(), 2);
        QCOMPARE(d.PieceCount(), 2);
        QCOMPARE(d.Piece(2).Verts[0].y, 50);
        QCOMPARE(d.CurrentPiece(), 1);
        QCOMPARE(form->TreeView1()->currentItem(), form->NodeItem(1)); // the selection follows it
        QCOMPARE(Text("Label2"), QString("0, 0, 0"));
        QCOMPARE(form->Pic1()->Pixel(200, 246), Rgb(255, 0, 0));
        QCOMPARE(form->Pic1()->Pixel(200, 146), Rgb(255, 255, 255));

        // Delete on the root does nothing.
        ClickNode(1);
        Chunk(1, "mnuDeleteRock");
        QCOMPARE(d.NodeCount(), 2);

        Find<QLineEdit>("Text1")->setText("Ship");
        Click("cmdRename");
        QCOMPARE(form->NodeItem(1)->text(0), QString("Ship"));
        QCOMPARE(form->NodeItem(2)->text(0), QString("Ship_01_01"));
    }

    void whatTheTreeShowsSelectedIsTheCurrentPiece() {
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        JunkDocument& d = form->Document();
        QTreeWidget* tree = form->TreeView1();
        // Real presses and releases through the window, as the platform delivers them.
        QWindow* window = form->windowHandle();
        auto at = [&](int node) {
            return tree->viewport()->mapTo(form.get(), tree->visualItemRect(form->NodeItem(node)).center());
        };
        struct Case {
            const char* what;
            Qt::MouseButton button;
            int pressOn;
            QPoint releaseAt; // null: where it was pressed
        } cases[] = {
            {"press on a node, release on the canvas", Qt::LeftButton, 2, QPoint(300, 200)},
            {"middle click", Qt::MiddleButton, 3, QPoint()},
            {"left click", Qt::LeftButton, 1, QPoint()},
        };
        for (const Case& c : cases) {
            QTest::mousePress(window, c.button, {}, at(c.pressOn));
            QTest::mouseRelease(window, c.button, {}, c.releaseAt.isNull() ? at(c.pressOn) : c.releaseAt);
            QCOMPARE(form->NodeNumber(tree->currentItem()), c.pressOn);
            QVERIFY2(d.CurrentPiece() == c.pressOn, c.what);
            QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{form->NodeItem(c.pressOn)});
        }
        // The keyboard moves it too.
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(d.CurrentPiece(), 2);
        QCOMPARE(form->NodeNumber(tree->currentItem()), 2);
        // Clicking the node that is selected already acts again: an outline cut to one slot is emptied.
        d.Piece(2).LastIndex = 0;
        ClickNode(2);
        QCOMPARE(d.Piece(2).LastIndex, -1);
    }

    // The tree shown after an undo is the tree the menu acts on: a chunk added, taken back with Ctrl+Z
    // while another node is selected, and added again goes under the node the tree shows selected.
    void newChunkAfterAnUndoGoesUnderTheNodeShownSelected() {
        JunkDocument& d = form->Document();
        QTreeWidget* tree = form->TreeView1();
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        ClickNode(2);
        Chunk(2, "mnuNewRock");
        QCOMPARE(d.Piece(4).Parent, 2);
        ClickNode(3);
        // The offscreen desktop leaves the closed menu active; a real one gives the window back.
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form.get()));
        QTest::keyClick(form->Pic1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d.NodeCount(), 3);
        // The undo put back the piece current when the step began, and the tree shows it selected.
        QCOMPARE(d.CurrentPiece(), 2);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{form->NodeItem(2)});
        Chunk(1, "mnuNewRock"); // the menu opened on another node
        QCOMPARE(d.NodeCount(), 4);
        QCOMPARE(d.Piece(4).Parent, 2);
        QCOMPARE(form->NodeItem(4)->parent(), form->NodeItem(2));
    }

    void newChunkStopsAtTheLargestTreeALoadTakesBack() {
        JunkDocument& d = form->Document();
        for (int n = 2; n <= JunkDocument::MaxPieces; ++n)
            QVERIFY(!d.AddChunk(1, "My Junk").refusal.Refused());
        desktop->QueueMessage();
        Chunk(1, "mnuNewRock");
        QCOMPARE(d.NodeCount(), 300);
        QCOMPARE(desktop->Messages().back(),
                 std::string("This tree already holds 300 pieces, the most a tree can hold and still load "
                             "back; no chunk was added."));
    }

    void selectingAOneVertexPieceEmptiesIt() {
        JunkDocument& d = form->Document();
        Chunk(1, "mnuNewRock");
        d.Piece(1).OffsetX = 7;
        d.Piece(2).LastIndex = 0; // a single used slot
        d.Piece(2).OffsetX = 3;
        ClickNode(2);
        QCOMPARE(d.Piece(2).LastIndex, -1);
        QCOMPARE(d.Piece(2).OffsetX, -7.f);  // centred again under its parent's offset
        QCOMPARE(d.Piece(2).HitPoints, 0.f); // filling the boxes is not an edit
        QCOMPARE(Box("Text4"), QString("0"));
    }

    // A name no file can carry is refused before the folder window opens: the window never shows.
    void aNameNoFileCanCarryIsRefusedBeforeTheFolderWindow() {
        for (const char* name : {"\"Rock", "Rock\"", "\""}) {
            Find<QLineEdit>("Text1")->setText(name);
            Click("cmdRename");
            Form2* folderWindow = form->SaveFolderDialog();
            bool shown = false;
            QTimer::singleShot(0, folderWindow, [&] {
                shown = folderWindow->isVisible();
                folderWindow->close();
            });
            desktop->ForgetShown();
            desktop->QueueMessage();
            Click("cmdSave");
            QVERIFY(!shown);
            QCOMPARE(desktop->Messages().size(), size_t(1));
            QVERIFY2(desktop->Messages()[0].find("cannot be saved as a file") != std::string::npos,
                     desktop->Messages()[0].c_str());
            QCoreApplication::processEvents(); // the timer, so it cannot meet a later window
        }
    }

    void savesAndLoadsATree() {
        JunkDocument& d = form->Document();
        Find<QLineEdit>("Text1")->setText("Rock");
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        d.Piece(2).Verts[0] = {1, 2};
        d.Piece(2).Verts[1] = {3, 4};
        d.Piece(2).Verts[2] = {1, 2};
        d.Piece(2).LastIndex = 2;
        d.Piece(3).Score = 77;
        const fs::path out = tmp / "out";
        fs::create_directories(out);
        // The save folder window, answered as a user would.
        Form2* folderWindow = form->SaveFolderDialog();
        QTimer::singleShot(0, folderWindow, [&] {
            folderWindow->SetFolder(QString::fromStdString(out.string()));
            QTest::mouseClick(folderWindow->findChild<QPushButton*>("Command8"), Qt::LeftButton);
        });
        Click("cmdSave");
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - _Rock"));
        QVERIFY(fs::exists(out / "_Rock.Junk"));
        QVERIFY(Slurp(out / "_Rock.Junk").find("Rock_01_01.Junk\r\n 0 \r\n") != std::string::npos);
        QVERIFY(Slurp(out / "Rock_01_02.Junk").find("-none-\r\n 0 \r\n 77 ") != std::string::npos);

        // Saving again asks about the root's file only; No writes nothing.
        fs::remove(out / "Rock_01_01.Junk");
        desktop->QueueMessage(wright::MessageAnswer::No);
        QVERIFY(!form->SaveJunkTree(out.string() + "/"));
        QCOMPARE(desktop->shown.back().text, std::string("This Junk already exists, overwrite?"));
        QVERIFY(!fs::exists(out / "Rock_01_01.Junk"));
        desktop->QueueMessage(wright::MessageAnswer::Yes);
        QVERIFY(form->SaveJunkTree(out.string() + "/"));

        // Load it back into a fresh tree; the cleared tree is unsaved work, discarded.
        form->Command8_Click();
        desktop->QueueMessage(wright::MessageAnswer::Discard);
        desktop->QueueOpen(wright::FileChoice::Chosen((out / "_Rock.Junk").string(), "_Rock.Junk"));
        Click("cmdLoad");
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Rock"));
        QCOMPARE(d.PieceCount(), 3);
        QCOMPARE(form->NodeItem(3)->text(0), QString("Rock_01_02"));
        QCOMPARE(d.Piece(2).LastIndex, 2);
        QCOMPARE(d.Piece(2).Verts[1].x, 3);
        QCOMPARE(d.Piece(3).Score, 77);
        QCOMPARE(d.Piece(1).Parent, 1);
        QCOMPARE(d.CurrentPiece(), 1);
        QCOMPARE(Box("Text1"), QString("Rock"));
        QCOMPARE(desktop->shown.back().request.title, std::string("Open Qurzo Junk file"));
        QCOMPARE(desktop->shown.back().request.initialFolder, (tmp / "Junk").string());
        QVERIFY(desktop->processEventsCalls >= 3);
        QVERIFY(form->NodeItem(1)->isExpanded());

        // A broken chain keeps the tree in hand, whole. The window takes no input while the files are
        // read, and takes it again for the message.
        wright::WriteFileSafely((out / "_Bad.Junk").string(), PieceText("Gone.Junk", 0));
        desktop->QueueOpen(wright::FileChoice::Chosen((out / "_Bad.Junk").string(), "_Bad.Junk"));
        desktop->QueueMessage();
        std::vector<bool> enabledWhileReading;
        desktop->onProcessEvents = [&] { enabledWhileReading.push_back(form->isEnabled()); };
        Click("cmdLoad");
        desktop->onProcessEvents = nullptr;
        QCOMPARE(enabledWhileReading, std::vector<bool>{false});
        QVERIFY(form->isEnabled());
        QCOMPARE(d.PieceCount(), 3);
        QCOMPARE(form->TreeView1()->topLevelItem(0)->text(0), QString("Rock"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Rock"));
        QVERIFY(desktop->Messages().back().find("Gone.Junk") != std::string::npos);

        // A cancelled load says so and leaves the tree; selection still works after it.
        desktop->QueueOpen(wright::FileChoice::Cancel());
        desktop->QueueMessage();
        Click("cmdLoad");
        QCOMPARE(desktop->Messages().back(), std::string("Load cancelled, junk not loaded."));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk - Untitled"));
        ClickNode(2);
        QCOMPARE(d.CurrentPiece(), 2);
    }

    void loadingKeepsARootOfOneVertexAsItWasRead() {
        // A root of one used slot with offset (5, 3): a selection would empty it and negate its offset.
        const fs::path file = tmp / "Junk" / "_Dot.Junk";
        wright::WriteFileSafely(file.string(), "-1 \r\n-----\r\n 0 \r\n5, 3\r\n 0 \r\n 1 \r\n-none-\r\n"
                                               " 0 \r\n 10 \r\n 1 \r\n 10 \r\n");
        desktop->QueueOpen(wright::FileChoice::Chosen(file.string(), "_Dot.Junk"));
        Click("cmdLoad");
        const JunkPiece& root = form->Document().Root();
        QCOMPARE(root.LastIndex, 0);
        QCOMPARE(root.OffsetX, 5.f);
        QCOMPARE(root.OffsetY, 3.f);
        QCOMPARE(Text("Label3"), QString("5,3"));
        QCOMPARE(form->TreeView1()->currentItem(), form->NodeItem(1));
    }

    void aNameOfOnlyUnderscoresStopsTheSaveThere() {
        JunkDocument& d = form->Document();
        Find<QLineEdit>("Text1")->setText("R");
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        Chunk(1, "mnuNewRock");
        d.SetNodeText(3, "__");
        const fs::path out = tmp / "under";
        fs::create_directories(out);
        desktop->QueueMessage();
        QVERIFY(!form->SaveJunkTree(out.string()));
        QCOMPARE(desktop->Messages().back(),
                 std::string("Error: the Junk's name must consist of something other than '_' characters...\r"
                             "not all Junk files have been saved, please change the name and try again."));
        QVERIFY(fs::exists(out / "_R.Junk"));
        QVERIFY(fs::exists(out / "R_01_01.Junk")); // the files before it stay written
        QVERIFY(!fs::exists(out / "R_01_03.Junk"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor")); // the caption is not changed

        // A name that cannot be a file name is refused before anything is written.
        d.SetNodeText(3, "R/../x");
        fs::remove_all(out);
        fs::create_directories(out);
        desktop->QueueMessage();
        QVERIFY(!form->SaveJunkTree(out.string()));
        QVERIFY(fs::is_empty(out));
    }
};

QTEST_MAIN(Form1Test)
#include "ui_form1_test.moc"
