// The junk editor's drawing tools, randomizer and property setters, driven through the window.
#include "canvas.h"
#include "form1.h"
#include "scripteddesktop.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using scrap::Form1;
using scrap::Vertex;
using wright::testing::ScriptedDesktop;

namespace {

// Colours read back from the canvas image: white for the current piece's outline, blue for vertex
// dots, and black where nothing is drawn.
const QRgb White = qRgb(255, 255, 255);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Black = qRgb(0, 0, 0);

} // namespace

// Each private slot runs on a fresh scripted desktop and form, built in init and checked and
// destroyed in cleanup. The helpers find widgets by object name and drive them with QTest events.
class ToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    // Built on *desktop and reset before it in cleanup, so the form is gone before the desktop it
    // was given.
    std::unique_ptr<Form1> form;

    // A widget missing under the given object name stops the whole run through qFatal, rather than
    // failing just one check.
    template <typename T> T* W(const char* name) {
        auto* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    // With no position given, QTest clicks the middle of the button.
    void Press(const char* button) { QTest::mouseClick(W<QPushButton>(button), Qt::LeftButton); }
    // Pixel positions on the canvas; never (0, 0), which QTest takes for the centre.
    void ClickCanvas(int x, int y) { QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(x, y)); }
    // selectAll makes the typed text replace the old value. An empty string would type nothing and
    // leave the old text, so Backspace deletes the selection instead.
    void Type(const char* box, const QString& text) {
        auto* b = W<QLineEdit>(box);
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            QTest::keyClicks(b, text);
    }
    // visualItemRect is in viewport coordinates, so the click goes to the viewport. The comparison
    // then checks that the document's current piece followed the tree.
    void SelectNode(int n) {
        QTreeWidget* tree = form->TreeView1();
        QTreeWidgetItem* item = form->NodeItem(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCOMPARE(form->Document().CurrentPiece(), n);
    }
    // My Junk with two chunks under the root and one under the second of them.
    void BuildFourPieceTree() {
        // With the root current, the two New chunk calls hang nodes 2 and 3 under it. Selecting
        // node 3 first makes node 4 its child, giving the levels 1, 2, 2 and 3 that the score test
        // relies on.
        form->mnuNewRock_Click();
        form->mnuNewRock_Click();
        SelectNode(3);
        form->mnuNewRock_Click();
        QCOMPARE(form->Document().NodeCount(), 4);
    }
    // Reads from the form's document on each call, so it sees the state after the last command.
    const scrap::JunkPiece& Piece(int n) { return form->Document().Piece(n); }

private slots:
    // Start follows construction, and every slot begins from the same fresh window.
    void init() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
    }
    // Any problem the scripted desktop recorded during the slot fails it here. The form is then
    // destroyed before the desktop.
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    void drawCloseAndCentreAnOutlineByClicking() {
        // Each pixel lies half a pixel past the centre 196.5, so it rounds to the even neighbour.
        ClickCanvas(197, 197);
        ClickCanvas(297, 197);
        ClickCanvas(297, 297);
        ClickCanvas(197, 297);
        // End outline appends a copy of vertex 0, so four clicks give LastIndex 4 with Verts[4]
        // equal to Verts[0].
        Press("cmdDrawEnd");
        const scrap::JunkPiece& root = Piece(1);
        QCOMPARE(root.LastIndex, 4);
        // 297 - 196.5 = 100.5, which halves to the even 100.
        QCOMPARE(root.Verts[2], (Vertex{100, 100}));
        QCOMPARE(root.Verts[4], (Vertex{0, 0}));
        const QImage& img = form->Pic1()->Image();
        QCOMPARE(img.pixel(246, 196), White); // the top edge, in white as the current piece
        QCOMPARE(img.pixel(297, 297), Blue);  // the corner's vertex dot sticks out of the line
        QCOMPARE(img.pixel(246, 246), Black);

        // Auto centre moves the square's middle (50, 50) to the origin and adds the same 50 to the
        // offset. For example, (100, 100) becomes (50, 50), so the square stays put on screen.
        Press("cmdAutoCenter");
        QCOMPARE(root.Verts[0], (Vertex{-50, -50}));
        QCOMPARE(root.Verts[2], (Vertex{50, 50}));
        QCOMPARE(root.Verts[4], (Vertex{-50, -50}));
        QCOMPARE(root.OffsetX, 50.0f);
        QCOMPARE(root.OffsetY, 50.0f);
        QCOMPARE(img.pixel(246, 196), White); // the outline has not moved
        QCOMPARE(img.pixel(297, 297), Blue);
        QCOMPARE(img.pixel(246, 246), White); // the centre, now in the middle of the square
    }

    void placeCenterAndMoveTakeClicksBeforeDrawing() {
        ClickCanvas(197, 197);
        ClickCanvas(297, 197);
        // Place Center and Move are both armed before any click. The next two clicks go to the
        // move, and Place Center waits for the click after them.
        Press("cmdDrawCenter");
        Press("Command1");
        const QImage before = form->Pic1()->Image();
        ClickCanvas(100, 100);
        QCOMPARE(form->Pic1()->Image(), before); // the first click of a move only remembers
        ClickCanvas(110, 95);
        const scrap::JunkPiece& root = Piece(1);
        // The offset moves by the second click minus the first: (110 - 100, 95 - 100) = (10, -5).
        QCOMPARE(root.OffsetX, 10.0f);
        QCOMPARE(root.OffsetY, -5.0f);
        QCOMPARE(root.LastIndex, 1);
        QVERIFY(!form->MoveArmed);
        QVERIFY(form->PlaceCentreArmed); // still waiting: the move was served first

        ClickCanvas(247, 197); // 50.5, 0.5 from the centre
        QVERIFY(!form->PlaceCentreArmed);
        QCOMPARE(root.OffsetX, 50.5f);
        QCOMPARE(root.OffsetY, 0.5f);
        // The outline moves back by (40.5, 5.5), halves to even, and stays where it was drawn.
        QCOMPARE(root.Verts[0], (Vertex{-40, -6}));
        QCOMPARE(root.Verts[1], (Vertex{60, -6}));
        QCOMPARE(root.LastIndex, 1);

        // With neither tool armed, a click adds a vertex again: 3.5 and -6.5 from the centre halve
        // to the even 4 and -6.
        ClickCanvas(200, 190);
        QCOMPARE(root.LastIndex, 2);
        QCOMPARE(root.Verts[2], (Vertex{4, -6}));
    }

    void snappingFollowsTheSnapBoxes() {
        scrap::JunkPiece& root = form->Document().Piece(1);
        // Setting the fields directly gives the root a single vertex at (10, 10) to snap to,
        // without a click.
        root.Verts[0] = {10, 10};
        root.LastIndex = 0;
        form->mnuNewRock_Click();
        SelectNode(2);
        // 12.5, 10.5 from the centre: inside 5 pixels of the root's vertex.
        ClickCanvas(209, 207);
        QCOMPARE(Piece(2).Verts[0], (Vertex{10, 10}));

        // With Check1 off, the same click is not snapped: 12.5 and 10.5 halve to the even 12 and
        // 10.
        W<QCheckBox>("Check1")->setChecked(false);
        ClickCanvas(209, 207);
        QCOMPARE(Piece(2).Verts[1], (Vertex{12, 10}));

        W<QCheckBox>("Check1")->setChecked(true);
        // A snap distance of 2 no longer reaches the root's vertex, which is 2.5 away in x, so the
        // click stays at (12, 10).
        Type("Text6", "2");
        ClickCanvas(209, 207);
        QCOMPARE(Piece(2).Verts[2], (Vertex{12, 10}));

        // A snap distance that is not a number refuses the click with a message. QueueMessage
        // readies the scripted answer to it.
        Type("Text6", "five");
        desktop->QueueMessage();
        ClickCanvas(209, 207);
        QCOMPARE(Piece(2).LastIndex, 2);
        QVERIFY(desktop->Messages().back().find("Snap Verts") != std::string::npos);
    }

    void aFullOutlineRefusesTheClickAndTheClosingCopy() {
        scrap::JunkPiece& root = form->Document().Piece(1);
        // Filling the outline to MaxLastIndex leaves no room for either a click's vertex or End
        // outline's closing copy. Each refusal shows one of the two queued messages.
        root.LastIndex = scrap::MaxLastIndex;
        desktop->QueueMessage();
        ClickCanvas(200, 200);
        desktop->QueueMessage();
        Press("cmdDrawEnd");
        QCOMPARE(root.LastIndex, scrap::MaxLastIndex);
        QCOMPARE(desktop->Messages().size(), size_t{2});
        Press("cmdDrawDel");
        QCOMPARE(root.LastIndex, scrap::MaxLastIndex - 1);
    }

    void generateReplacesTheRootsOutlineEvenWithAChildSelected() {
        form->mnuNewRock_Click();
        SelectNode(2);
        ClickCanvas(200, 190);
        int calls = 0;
        // Odd calls return 0.5 and even calls 0.3, so the generated outline is fixed and its first
        // vertex can be compared exactly.
        form->SetRandomSource([&calls] { return ++calls % 2 ? 0.5f : 0.3f; });
        Press("Command9");
        const scrap::JunkDocument& doc = form->Document();
        QCOMPARE(doc.CurrentPiece(), 1);
        QCOMPARE(Piece(1).LastIndex, 19); // 19 vertices and the closing copy
        QCOMPARE(Piece(1).Verts[0], (Vertex{-31, 95}));
        QCOMPARE(Piece(1).Verts[19], Piece(1).Verts[0]);
        QCOMPARE(Piece(2).LastIndex, 0);
        QCOMPARE(Piece(2).Verts[0], (Vertex{4, -6}));
        QCOMPARE(form->TreeView1()->currentItem(), form->NodeItem(1)); // the tree shows the current piece
        // The root is drawn in white now: its first vertex at 196.5 - 31, 196.5 + 95, halves to even.
        QCOMPARE(form->Pic1()->Image().pixel(166, 292), White);

        // With 51 in Text7_1, Generate is refused with a message, and the root keeps the outline
        // just generated.
        Type("Text7_1", "51");
        desktop->QueueMessage();
        Press("Command9");
        QVERIFY(desktop->Messages().back().find("second") != std::string::npos);
        QCOMPARE(Piece(1).LastIndex, 19);
        // A chunk added now hangs from the root the tree shows selected, in the tree and in its file.
        form->mnuNewRock_Click();
        QCOMPARE(Piece(3).Parent, 1);
        QCOMPARE(form->NodeItem(3)->parent(), form->NodeItem(1));
    }

    void propertyBoxesStoreWhatIsTypedAndNotWhatIsShown() {
        Type("Text5", "2.5");
        // Typed scores halve to even: 2.5 gives 2 and 3.5 gives 4. An emptied box keeps the last
        // stored value.
        QCOMPARE(Piece(1).Score, 2);
        Type("Text5", "3.5");
        QCOMPARE(Piece(1).Score, 4);
        Type("Text5", "");
        QCOMPARE(Piece(1).Score, 4);
        Type("Text3", "0.25");
        QCOMPARE(Piece(1).Odds, 0.25f);

        form->mnuNewRock_Click();
        SelectNode(2);
        // Showing the root's odds in the child's boxes is no edit of the child.
        QCOMPARE(W<QLineEdit>("Text3")->text(), QString("0.25"));
        QCOMPARE(Piece(2).Odds, 0.0f);
        QVERIFY(!W<QLineEdit>("Text3")->isEnabled());
        // Hit points typed for the child leave the root's starting 10 untouched.
        Type("Text4", "7");
        QCOMPARE(Piece(2).HitPoints, 7.0f);
        QCOMPARE(Piece(1).HitPoints, 10.0f);
    }

    void offsetButtonsAndTheirLabel() {
        Press("Command3");
        QCOMPARE(Piece(1).OffsetY, -1.0f);
        QCOMPARE(W<QLabel>("Label3")->text(), QString(".,-1."));
        // Command6 puts both offsets back to 0, so Command5 then reads -1 in x alone. Two presses
        // of Command4 from there end at +1.
        Press("Command6");
        QCOMPARE(W<QLabel>("Label3")->text(), QString("0,0"));
        Press("Command5");
        QCOMPARE(W<QLabel>("Label3")->text(), QString("-1,0"));
        Press("Command4");
        Press("Command4");
        QCOMPARE(Piece(1).OffsetX, 1.0f);
        QCOMPARE(W<QLabel>("Label3")->text(), QString("1,0"));
    }

    void pointerReadOut() {
        // The readout is the pointer less the centre 196.5: 196 gives -0.5, and 300 and 100 give
        // 103.5 and -96.5. Calling the handler and moving the real mouse both update it.
        form->pic1_MouseMove(196, 196);
        QCOMPARE(W<QLabel>("Label4")->text(), QString("-0.5 , -0.5"));
        QTest::mouseMove(form->Pic1(), QPoint(300, 100));
        QCOMPARE(W<QLabel>("Label4")->text(), QString("103.5 , -96.5"));
    }

    void setAllScoresDoublesPerLevel() {
        BuildFourPieceTree();
        // Answering No doubles the score at each level from the root's 10: 20 for nodes 2 and 3,
        // and 40 for node 4.
        desktop->QueueMessage(wright::MessageAnswer::No);
        desktop->QueueInput("10");
        Press("Command7");
        QCOMPARE(desktop->shown[0].text, std::string("Set same score for all junk in this tree?"));
        QCOMPARE(desktop->shown[0].buttons, wright::MessageButtons::YesNo);
        QCOMPARE(desktop->shown[1].text,
                 std::string(
                     "Enter the Score for the Root\r(Junk scores will be doubled each level in the tree)"));
        QCOMPARE(desktop->shown[1].defaultAnswer, std::string("10"));
        QCOMPARE(Piece(1).Score, 10);
        QCOMPARE(Piece(2).Score, 20);
        QCOMPARE(Piece(3).Score, 20);
        QCOMPARE(Piece(4).Score, 40);

        // Clears the record of shown dialogs, so shown[1] refers to this second run.
        desktop->ForgetShown();
        // Answering Yes gives every piece the same score. 2.5 is stored as 2, halving to even as
        // the score box does.
        desktop->QueueMessage(wright::MessageAnswer::Yes);
        desktop->QueueInput("2.5");
        Press("Command7");
        QCOMPARE(desktop->shown[1].text, std::string("Enter the Score for all Junk pieces"));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(Piece(n).Score, 2);
    }

    void setAllHitPointsTakesOnlyANumber() {
        BuildFourPieceTree();
        desktop->QueueInput("abc");
        Press("Command2");
        desktop->QueueInput(""); // cancelled
        Press("Command2");
        // Neither "abc" nor the cancelled input changed node 4's 0, and neither raised a message.
        QCOMPARE(Piece(4).HitPoints, 0.0f);
        desktop->QueueInput("25");
        Press("Command2");
        QCOMPARE(desktop->shown[0].text,
                 std::string("Enter the number of hit points for all Junk pieces to have"));
        QCOMPARE(desktop->shown[0].defaultAnswer, std::string("10"));
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(Piece(n).HitPoints, 25.0f);
        QCOMPARE(desktop->Messages().size(), size_t{0});
    }

    void clearAllStartsOverAndKeepsTheSettings() {
        Type("Text1", "Rock");
        BuildFourPieceTree();
        W<QCheckBox>("Check1")->setChecked(false);
        Type("Text7_0", "50");
        form->setWindowTitle("Qurzo Junk Editor - Rock");
        // Clear All leaves a single root with the default score of 10. The name, the snap box,
        // Text7_0 and the caption stay as they were.
        Press("Command8");
        const scrap::JunkDocument& doc = form->Document();
        QCOMPARE(doc.NodeCount(), 1);
        QCOMPARE(doc.PieceCount(), 1);
        QCOMPARE(form->TreeView1()->topLevelItemCount(), 1);
        QCOMPARE(Piece(1).Score, 10);
        QCOMPARE(W<QLineEdit>("Text1")->text(), QString("Rock"));
        QVERIFY(!W<QCheckBox>("Check1")->isChecked());
        QCOMPARE(W<QLineEdit>("Text7_0")->text(), QString("50"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Rock"));
    }

    void cancellingThePictureDialogRemovesThePicture() {
        // The temporary folder and the picture in it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath("stars.bmp");
        QImage pic(40, 40, QImage::Format_RGB32);
        pic.fill(qRgb(0, 200, 0));
        QVERIFY(pic.save(path));

        desktop->QueueOpen(wright::FileChoice::Chosen(path.toStdString(), "stars.bmp"));
        Press("Command10");
        QCOMPARE(form->BackgroundPath(), path.toStdString());
        QCOMPARE(desktop->shown[0].title, std::string("Open background picture"));
        QCOMPARE(form->Pic1()->Image().pixel(10, 10), qRgb(0, 200, 0));

        desktop->QueueOpen(wright::FileChoice::Cancel());
        desktop->QueueMessage();
        // Cancelling the open dialog drops the loaded picture, shows an information message and
        // leaves the canvas background black.
        Press("Command10");
        QVERIFY(form->BackgroundPath().empty());
        QCOMPARE(desktop->shown.back().text, std::string("Cancelled, no pic loaded"));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QCOMPARE(form->Pic1()->Image().pixel(10, 10), Black);
    }
};

// QTEST_MAIN supplies main, creating the application object the widgets need and running each
// private slot between init and cleanup.
QTEST_MAIN(ToolsTest)
#include "ui_tools_test.moc"
