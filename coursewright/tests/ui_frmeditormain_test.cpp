// The track window driven as a user would: real clicks on the canvas, buttons, lists and keys; the
// message boxes answered through the scripted desktop.
#include "canvas.h"
#include "frmeditormain.h"
#include "paths.h"
#include "scripteddesktop.h"
#include "trackcanvas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using course::FrmEditorMain;
using wright::testing::ScriptedDesktop;

namespace {

// Converts the library's colour struct to a QRgb, so canvas pixels, which Pixel reads as QRgb, can
// be compared with the course colour constants in one QCOMPARE.
QRgb Rgb(wright::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

} // namespace

// Each test slot gets a fresh scripted desktop and window from init. Cleanup fails the test if the
// desktop recorded any problem, then destroys the form before the desktop it was built on.
class TrackWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    // The form is built from *desktop in init, so it must be reset before desktop.
    std::unique_ptr<FrmEditorMain> form;

    // Looks up a child control by object name. qFatal stops the whole run on a missing name,
    // instead of letting a null pointer fail later in a less telling place.
    template <typename W = QWidget> W* Find(const char* name) {
        W* w = form->findChild<W*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    wright::Canvas* Pic1() { return form->Pic1(); }
    // The point is in Pic1's own coordinates, which are the same canvas pixels that Pixel reads
    // back.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Pic1(), button, {}, QPoint(x, y));
    }
    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    QRgb Pixel(int x, int y) { return Pic1()->Pixel(x, y); }
    // Collects item texts in row order, so a whole list can be checked against one QStringList.
    QStringList Entries(const char* list) {
        QStringList all;
        auto* l = Find<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            all << l->item(i)->text();
        return all;
    }
    int Row(const char* list) { return Find<QListWidget>(list)->currentRow(); }
    // Keys go to the window unless a control is given. The Backspace tests aim them at a list or a
    // line edit to see which one handles the key.
    void Key(int key, QWidget* to = nullptr) { QTest::keyClick(to ? to : form.get(), Qt::Key(key)); }
    void Snap(bool on) { Find<QCheckBox>("chkSnap")->setChecked(on); }

private slots:
    // Waiting for exposure after Start makes sure the window is shown before any click reaches the
    // canvas.
    void init() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        // Problems are checked while both objects still exist. The form goes first because it
        // holds the desktop it was given.
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    // Checks the starting layout: window size, a 640x480 canvas with a blank cursor, each button's
    // caption and geometry, the default text values and the checkbox states.
    void startsWithTheControlsAtTheirPlaces() {
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
        QCOMPARE(form->size(), QSize(770, 514));
        QCOMPARE(Pic1()->geometry(), QRect(0, 0, 640, 480));
        QCOMPARE(Pic1()->cursor().shape(), Qt::BlankCursor);
        const struct {
            const char* name;
            QString text;
            QRect place;
        } controls[] = {
            {"Opt1_0", "Add Checkpoints", {8, 16, 105, 17}},
            {"Opt1_1", "Add to Border", {8, 32, 105, 17}},
            {"Opt1_2", "Add AI Paths", {8, 48, 105, 17}},
            {"Command1", "Add New Fence", {8, 68, 109, 17}},
            {"Command2", "Delete Fence", {8, 88, 109, 17}},
            {"Command12", "Set Center", {4, 84, 117, 17}},
            {"Command6", "Refresh", {4, 48, 117, 17}},
            {"Command3", "Load", {120, 480, 69, 21}},
            {"Command4", "Save", {196, 480, 69, 21}},
            {"Command5", "Help", {272, 480, 53, 21}},
            {"Command7", "New", {332, 480, 57, 21}},
            {"Command11", "Test AI Path", {568, 480, 73, 21}},
        };
        for (const auto& c : controls) {
            // QAbstractButton covers both the radio buttons and the push buttons in the table.
            auto* w = Find<QAbstractButton>(c.name);
            QCOMPARE(w->text(), c.text);
            QCOMPARE(w->geometry(), c.place);
        }
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("3"));
        QCOMPARE(Find<QLineEdit>("Text2")->text(), QString("1"));
        QCOMPARE(Find<QLineEdit>("Text3")->text(), QString("Untitled"));
        QCOMPARE(Find<QLineEdit>("Text3")->geometry(), QRect(0, 480, 117, 21));
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("Untitled.Track"));
        QCOMPARE(Find<QLabel>("Label1")->geometry(), QRect(120, 500, 521, 13));
        QVERIFY(Find<QRadioButton>("Opt1_0")->isChecked());
        // The fence controls stay hidden until a fence exists.
        QVERIFY(Find<QRadioButton>("Opt1_1")->isHidden());
        QVERIFY(Find<QPushButton>("Command2")->isHidden());
        QVERIFY(Find<QCheckBox>("chkGrid")->isChecked() && Find<QCheckBox>("chkSnap")->isChecked());
        QVERIFY(!Find<QCheckBox>("Check1")->isChecked());
        // With the grid on, (10,5) shows the grid colour and (5,5) the black background; turning
        // the grid off repaints (10,5) black.
        QCOMPARE(Pixel(10, 5), Rgb(course::colours::Grid));
        QCOMPARE(Pixel(5, 5), qRgb(0, 0, 0));
        Find<QCheckBox>("chkGrid")->setChecked(false);
        QCOMPARE(Pixel(10, 5), qRgb(0, 0, 0));
    }

    void clicksPlaceCheckpointsFencesAndPathsInTheirColours() {
        auto& doc = form->Document();
        // Checkpoints: snapped, two clicks each; the newest is selected in its list.
        Click(14, 15);
        // With snapping on, (14,15) and (96,22) become (10,20) and (100,20), as the stored
        // checkpoint {10,20,100,20} shows.
        Click(96, 22);
        Click(100, 200);
        Click(200, 200);
        QCOMPARE(doc.CheckpointCount(), int16_t(2));
        QCOMPARE(doc.Checkpoints()[0], (course::Checkpoint{10, 20, 100, 20}));
        QCOMPARE(Entries("List1"), QStringList({"Check 0", "Check 1"}));
        QCOMPARE(Row("List1"), 1);
        // (50,20) lies midway along the first checkpoint and (150,200) along the second, which is
        // drawn selected because it is the newest.
        QCOMPARE(Pixel(50, 20), Rgb(course::colours::Checkpoint));
        QCOMPARE(Pixel(150, 200), Rgb(course::colours::Selected));
        QCOMPARE(Pixel(10, 20), qRgb(255, 255, 255)); // end dot
        QCOMPARE(Pixel(9, 19), qRgb(255, 255, 255));
        // Choosing row 0 in the list swaps the highlight between the two checkpoints, so the
        // list's selection drives the drawing.
        Find<QListWidget>("List1")->setCurrentRow(0);
        QCOMPARE(Pixel(50, 20), Rgb(course::colours::Selected));
        QCOMPARE(Pixel(150, 200), Rgb(course::colours::Checkpoint));

        // A fence: three points and a right-button close.
        Press("Command1");
        // Adding a fence shows and checks Add to Border and reveals Delete Fence.
        QVERIFY(Find<QRadioButton>("Opt1_1")->isChecked() && !Find<QRadioButton>("Opt1_1")->isHidden());
        QVERIFY(!Find<QPushButton>("Command2")->isHidden());
        QCOMPARE(Entries("List2"), QStringList({"Fence 0"}));
        Click(300, 300);
        QCOMPARE(Pixel(300, 300), Rgb(course::colours::Grid)); // one point is listed but not drawn
        Click(400, 300);
        Click(400, 400);
        // The right click closes the fence by appending the first point again, so LastPoint is 3
        // and Points[3] is (300,300). (350,350) lies on the closing edge from (400,400) back to
        // (300,300).
        Click(250, 250, Qt::RightButton);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(3));
        QCOMPARE(doc.Fences()[0].Points[3], (course::FencePoint{300, 300}));
        QCOMPARE(Pixel(350, 350), Rgb(course::colours::Selected)); // the closing edge
        // The second fence becomes row 1 and is selected, so the first is redrawn in the plain
        // fence colour.
        Press("Command1");
        QCOMPARE(Row("List2"), 1);
        QCOMPARE(Pixel(350, 350), Rgb(course::colours::Fence));

        // Path points: the second gate end first, then the first end, then the centre.
        QTest::mouseClick(Find<QRadioButton>("Opt1_2"), Qt::LeftButton);
        QCOMPARE(form->State().Mode, course::AddPaths);
        // Each path point takes three clicks, in order: second gate end, first gate end, centre.
        // So six clicks give two points, and Paths[0] holds X2,Y2 = (500,100) and Y1 = 160.
        for (auto [x, y] : {std::pair{500, 100}, {500, 160}, {540, 130}, {560, 300}, {620, 300}, {590, 330}})
            Click(x, y);
        QCOMPARE(doc.PathCount(), int16_t(2));
        QCOMPARE(doc.Paths()[0].X2, 500.f);
        QCOMPARE(doc.Paths()[0].Y2, 100.f);
        QCOMPARE(doc.Paths()[0].Y1, 160.f);
        QCOMPARE(Entries("List3"), QStringList({"Path 0", "Path 1"}));
        QCOMPARE(form->Document().SelectedPath(), int16_t(1));
        QCOMPARE(Pixel(500, 110), Rgb(course::colours::Gate));
        QCOMPARE(Pixel(580, 300), Rgb(course::colours::SelectedGate));
        // (565,230) is the midpoint of centre (540,130) and centre (590,330).
        QCOMPARE(Pixel(565, 230), Rgb(course::colours::CentreLoop)); // midway from centre 0 to centre 1
        QCOMPARE(Pixel(500, 100), qRgb(255, 255, 255));
        // Adding a path redraws everything. The fence and checkpoint layers survive, and
        // checkpoint 0 is no longer selected because refilling List1 selected the last row.
        QCOMPARE(Pixel(350, 350), Rgb(course::colours::Fence));    // the full redraw kept the other layers
        QCOMPARE(Pixel(50, 20), Rgb(course::colours::Checkpoint)); // refilled: the last is selected again

        // Set Center: the next click moves the selected point's centre and adds nothing.
        Find<QListWidget>("List3")->setCurrentRow(0);
        QCOMPARE(form->Document().SelectedPath(), int16_t(0));
        // After Set Center, the next click stores its position as the selected point's centre.
        Press("Command12");
        Click(520, 40);
        QCOMPARE(doc.PathCount(), int16_t(2));
        QCOMPARE(doc.Paths()[0].CentreX, 520.f);
        QCOMPARE(doc.Paths()[0].CentreY, 40.f);
        Press("Command12");
        Click(300, 50);
        QCOMPARE(doc.Paths()[1].CentreX, 300.f); // the list's refill selected the last point again
    }

    // The caption shows the snapped pointer as fractions of 640. Here (14,15) snaps to (10,20),
    // giving 10/640 ≈ 0.016 and 20/640 ≈ 0.031.
    void pointerCaptionAndACursorDotThatLeavesNoMarks() {
        QTest::mouseMove(Pic1(), QPoint(14, 15));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled  (0.016,0.031)"));
        // The cursor dot inverts what lies under it, so the grid crossing changes colour and the
        // black (9,19) turns white.
        QCOMPARE(Pixel(10, 20), qRgb(159, 159, 159)); // the grid crossing, inverted
        QCOMPARE(Pixel(9, 19), qRgb(255, 255, 255));
        // (13,16) snaps to the same (10,20), so the dot is not drawn again, which would invert it
        // back.
        QTest::mouseMove(Pic1(), QPoint(13, 16)); // the same snapped spot: the dot stays
        QCOMPARE(Pixel(9, 19), qRgb(255, 255, 255));
        Snap(false);
        QTest::mouseMove(Pic1(), QPoint(320, 240));
        // Without snapping the raw point is shown: 320/640 = 0.500 and 240/640 = 0.375. The old
        // dot at (9,19) is restored to black.
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled  (0.500,0.375)"));
        QCOMPARE(Pixel(9, 19), qRgb(0, 0, 0));
        QCOMPARE(Pixel(319, 239), qRgb(255, 255, 255));

        // A click where the dot is, a full redraw, then a move away: the picture is the track alone.
        Click(320, 240);
        Click(330, 250);
        Key(Qt::Key_F5);
        QTest::mouseMove(Pic1(), QPoint(100, 100));
        QTest::mouseMove(Pic1(), QPoint(101, 100));
        // The image taken with the pointer at (101,100) must match again after moving away, a full
        // redraw and moving back, so the dot leaves no trace through redraws.
        const QImage shown = Pic1()->Image();
        QTest::mouseMove(Pic1(), QPoint(200, 100));
        Key(Qt::Key_F5);
        QTest::mouseMove(Pic1(), QPoint(101, 100));
        QCOMPARE(Pic1()->Image(), shown);
        // The white end dot of the checkpoint from (320,240) to (330,250) survives, although the
        // pointer dot covered it.
        QCOMPARE(Pixel(320, 240), qRgb(255, 255, 255));
        QCOMPARE(Pixel(319, 239), qRgb(255, 255, 255));
    }

    void backspaceTakesBackByModeButNotFromATextBox() {
        auto& doc = form->Document();
        Snap(false);
        Click(10, 10);
        Click(20, 20);
        Click(30, 30);
        // Two clicks make a checkpoint and the third starts another. After one Backspace the count
        // is 0 and List1 is empty.
        Key(Qt::Key_Backspace);
        QCOMPARE(doc.CheckpointCount(), int16_t(0));
        QVERIFY(Entries("List1").isEmpty());

        Press("Command1");
        Click(10, 10);
        Click(20, 10);
        Click(30, 10);
        // Three points give LastPoint 2, and this Backspace takes it to 1. The two Backspaces that
        // follow stop at 0.
        Key(Qt::Key_Backspace, Find<QListWidget>("List2")); // the window sees keys before its controls
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(1));
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(0));

        QTest::mouseClick(Find<QRadioButton>("Opt1_2"), Qt::LeftButton);
        // Four clicks make one path point and start a second. One Backspace leaves no points and
        // PathStage back at 0.
        for (int i = 0; i < 4; ++i)
            Click(100 + i, 100);
        Key(Qt::Key_Backspace);
        QCOMPARE(doc.PathCount(), int16_t(0));
        QCOMPARE(form->State().PathStage, int16_t(0));

        // Typed into any of the three boxes, a Backspace edits the box alone; F5 does nothing there.
        Click(100, 100);
        Click(110, 100);
        Click(120, 100);
        // In each box, Backspace removes one "7" of "77" and F5 changes nothing, while the path
        // point made by the three clicks above stays.
        for (const char* name : {"Text1", "Text2", "Text3"}) {
            auto* box = Find<QLineEdit>(name);
            box->setFocus();
            box->setText("77");
            box->end(false);
            Key(Qt::Key_Backspace, box);
            Key(Qt::Key_F5, box);
            QCOMPARE(box->text(), QString("7"));
            QCOMPARE(doc.PathCount(), int16_t(1));
        }
        Find<QListWidget>("List3")->setFocus();
        // With the focus on the list, Backspace reaches the window and removes the path point.
        Key(Qt::Key_Backspace, Find<QListWidget>("List3"));
        QCOMPARE(doc.PathCount(), int16_t(0));
    }

    void deletingFences() {
        auto& doc = form->Document();
        // Three two-point fences start at x = 10, 110 and 210. Deleting row 1 moves the third
        // fence to index 1, whose first X is 210, keeps row 1 selected and clears (110,30).
        for (int f = 0; f < 3; ++f) {
            Press("Command1");
            Click(10 + 100 * f, 10);
            Click(10 + 100 * f, 60);
        }
        Find<QListWidget>("List2")->setCurrentRow(1);
        Press("Command2");
        QCOMPARE(Entries("List2"), QStringList({"Fence 0", "Fence 1"}));
        QCOMPARE(Row("List2"), 1);
        QCOMPARE(doc.Fences()[1].Points[0].X, 210.f);
        QCOMPARE(Pixel(110, 30), Rgb(course::colours::Grid));
        QCOMPARE(Pixel(210, 30), Rgb(course::colours::Selected));

        Press("Command2");
        Press("Command2");
        // LastFence is -1 when no fence is left. The fence controls hide again, but the chosen
        // mode stays, so later clicks, Backspace and right clicks must find no fence and add
        // nothing.
        QCOMPARE(doc.LastFence(), int16_t(-1));
        QVERIFY(Entries("List2").isEmpty());
        QVERIFY(Find<QRadioButton>("Opt1_1")->isHidden() && Find<QPushButton>("Command2")->isHidden());
        QCOMPARE(form->State().Mode, course::AddFencePoints); // the chosen option stays
        Click(50, 50);                                        // a fence click with no fence is ignored
        Key(Qt::Key_Backspace);
        Click(50, 50, Qt::RightButton);
        QCOMPARE(doc.LastFence(), int16_t(-1));

        // After New the button stays visible; pressed with no fence it changes nothing and hides.
        Press("Command1");
        desktop->QueueMessage(wright::MessageAnswer::Discard); // New asks first: the work is unsaved
        Press("Command7");
        // After New, Delete Fence is still shown. Pressing it with no fence leaves LastFence at -1
        // and hides the button.
        QVERIFY(!Find<QPushButton>("Command2")->isHidden());
        Press("Command2");
        QCOMPARE(doc.LastFence(), int16_t(-1));
        QVERIFY(Find<QPushButton>("Command2")->isHidden());
    }

    void tableLimitsRefuseTheClick() {
        auto& doc = form->Document();
        // A full checkpoint table refuses the click with one message, answered from the one queued
        // answer. No half checkpoint is left pending.
        doc.SetCheckpointCount(course::MaxCheckpoints);
        desktop->QueueMessage();
        Click(10, 10);
        QCOMPARE(desktop->Messages(), std::vector<std::string>{course::FullCheckpointsMessage()});
        QCOMPARE(doc.CheckpointCount(), int16_t(course::MaxCheckpoints));
        QVERIFY(!form->State().SecondEndPending);

        // LastFence at MaxFences - 1 means the fence table is full, so Add New Fence only shows
        // its message.
        doc.SetLastFence(course::MaxFences - 1);
        desktop->QueueMessage();
        Press("Command1");
        QCOMPARE(desktop->Messages().back(), course::FullFencesMessage());
        QCOMPARE(doc.LastFence(), int16_t(course::MaxFences - 1));
    }

    void refreshAndHelp() {
        Snap(false);
        Click(100, 100);
        Click(200, 100);
        const QImage track = Pic1()->Image();
        wright::DrawList scribble;
        scribble.Line({0, 300}, {600, 300}, wright::colour::White);
        // The white line is drawn straight onto the canvas. Refresh redraws from the document, so
        // the image matches the one taken before.
        Pic1()->Execute(scribble);
        Press("Command6");
        QCOMPARE(Pic1()->Image(), track);

        // Help opens TrackEdit.txt from the program folder in the viewer.
        Press("Command5");
        QCOMPARE(desktop->openedInViewer,
                 std::vector<std::string>{wright::JoinPath(wright::ProgramFolder(), "TrackEdit.txt")});
    }

    void newEmptiesTheTrackButKeepsOptionsAndEditingState() {
        auto& doc = form->Document();
        Find<QLineEdit>("Text1")->setText("5");
        Find<QCheckBox>("Check1")->setChecked(true);
        Click(10, 10);
        Click(20, 20);
        Click(30, 30); // half of a second checkpoint
        Press("Command1");
        Click(10, 10);
        desktop->QueueMessage(wright::MessageAnswer::Discard); // New asks first: the work is unsaved
        // New clears checkpoints and fences and sets the description to NewTrack. It keeps the
        // laps text, Check1, and the half checkpoint's pending second end.
        Press("Command7");
        QCOMPARE(doc.CheckpointCount(), int16_t(0));
        QCOMPARE(doc.LastFence(), int16_t(-1));
        QCOMPARE(doc.Description, std::string("NewTrack"));
        QCOMPARE(Find<QLineEdit>("Text3")->text(), QString("NewTrack"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - NewTrack"));
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("5"));
        QVERIFY(Find<QCheckBox>("Check1")->isChecked());
        QVERIFY(form->State().SecondEndPending);
        QVERIFY(Entries("List1").isEmpty() && Entries("List2").isEmpty());
    }
};

// Builds the application and runs each private slot, with init before and cleanup after each test.
QTEST_MAIN(TrackWindowTest)
#include "ui_frmeditormain_test.moc"
