// The gravity editor's window driven as a user would: real clicks on the drawing area, menu entries,
// the strength box and the file dialogs answered through the scripted desktop.
#include "canvas.h"
#include "field.h"
#include "fieldpicture.h"
#include "form1.h"
#include "scripteddesktop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using field::Form1;
using field::GravPoint;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;

namespace {

// The exact text the strength box must show; tests compare it with the text of the last box the
// scripted desktop was asked to show.
const char* Prompt = "Enter a Value for the strength of this gravpoint";

// Reads the whole file in binary mode so the "\r\n" line ends come back unchanged for an exact
// byte comparison; a file that cannot be opened gives an empty string.
std::string Slurp(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Each test slot gets a fresh scripted desktop and window from init; cleanup destroys the window
// before the desktop it was built from.
class FieldWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    // Built from the scripted desktop in init, so every box, message and file dialog the window
    // shows goes through that desktop's queued answers.
    std::unique_ptr<Form1> form;
    QStringList captions; // every caption the window took, in order

    wright::Canvas* Area() { return form->DrawingArea(); }
    // Looks an action up by object name, the same names that startsEmptyWithTheGivenMenus checks
    // against the menus.
    QAction* Action(const char* name) { return form->findChild<QAction*>(name); }
    // Coordinates are pixels local to the drawing area, and no modifier keys are held.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Area(), button, {}, QPoint(x, y));
    }
    // The answer is queued before the click because the click itself brings up the strength box,
    // which takes the next queued input; an empty answer stands for a cancelled box.
    void PlacePoint(int x, int y, const std::string& answer) {
        desktop->QueueInput(answer);
        Click(x, y);
    }
    // The drawing area is black, whatever colour the desktop gives windows.
    QColor Background() { return Qt::black; }
    // Builds the reference picture from the points in use and the area's current size, so after a
    // resize it follows the new width and height.
    QImage Expected() {
        return field::testing::ExpectedField(form->Document().InUse(), Area()->width(), Area()->height(),
                                             Background());
    }
    // A solid background of the area's size: what the area holds after Clear or a stopped render.
    QImage Cleared() {
        QImage cleared(Area()->size(), QImage::Format_RGB32);
        cleared.fill(Background());
        return cleared;
    }
    // Point marks are pure red rings; tests probe them 4 pixels from the click, e.g. (164, 120)
    // for a point placed at (160, 120).
    bool IsRed(int x, int y) { return Area()->Pixel(x, y) == qRgb(255, 0, 0); }

private slots:
    // The caption recorder is connected before Start so that any caption the window sets while
    // starting is recorded too.
    void init() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        captions.clear();
        connect(form.get(), &QWidget::windowTitleChanged, this, [this](const QString& t) { captions << t; });
        // Events run after every column, so the tests can count columns by them.
        form->SetRenderPause(0);
        // Start shows the window; the wait makes sure the area has been laid out at its real size
        // before any click.
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Any problem the scripted desktop recorded fails the test, with the recorded text as the
    // failure message.
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    // LastPoint is the index of the newest point, so -1 means an empty set; kind 2 matches the one
    // checked entry, mnuGravFlat_2.
    void startsEmptyWithTheGivenMenus() {
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity"));
        QCOMPARE(Area()->size(), QSize(640, 480));
        QCOMPARE(form->Document().LastPoint(), int16_t(-1));
        QCOMPARE(form->CurrentKind(), int16_t(2));

        QMenu* file = form->findChild<QMenu*>("mnuFile");
        QMenu* grav = form->findChild<QMenu*>("mnuGrav");
        QVERIFY(file && grav);
        QCOMPARE(file->title(), QString("File"));
        QCOMPARE(grav->title(), QString("GravPoints"));
        // Writes each entry as objectName=text, with "-" for separators, so a single comparison
        // checks order, names and captions together.
        auto layout = [](QMenu* m) {
            QStringList entries;
            for (QAction* a : m->actions())
                entries << a->objectName() + "=" + (a->isSeparator() ? "-" : a->text());
            return entries;
        };
        QCOMPARE(layout(file),
                 QStringList({"mnuFileOpen=Open", "mnuFileSave=Save", "mnuBlank1=-", "mnuFileExit=Exit"}));
        QCOMPARE(layout(grav),
                 QStringList({"mnuGravRender=Render", "dkshfksj=-", "mnuGravClear=Clear", "mnuLine2=-",
                              "mnuGravFlat_0=Add Falloff points", "mnuGravFlat_1=Add Dist^2 Falloff",
                              "mnuGravFlat_2=Add Flat points"}));
        // F5 is the key that renderDrawsTheFieldWithProgressCaptions presses to start a render.
        QCOMPARE(Action("mnuGravRender")->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(!Action("mnuGravFlat_0")->isChecked());
        QVERIFY(!Action("mnuGravFlat_1")->isChecked());
        QVERIFY(Action("mnuGravFlat_2")->isChecked());
    }

    void clicksPlacePointsWithStrengthAndKind() {
        PlacePoint(160, 120, ""); // a cancelled box keeps the point, strength 1
        auto& doc = form->Document();
        QCOMPARE(doc.LastPoint(), int16_t(0));
        // A click at (160, 120) on the 640x480 area gives 160/640 = 0.25 and 120/480 = 0.25;
        // strength 1 comes from the cancelled box and kind 2 from the current kind.
        QCOMPARE(doc.GravPoints()[0], (GravPoint{0.25f, 0.25f, 1.0f, 2}));
        QCOMPARE(desktop->shown.back().text, std::string(Prompt));
        QCOMPARE(desktop->shown.back().defaultAnswer, std::string("1"));
        // The mark is a ring of radius 4 around the click; its centre stays unpainted.
        QVERIFY(IsRed(164, 120) && IsRed(156, 120) && IsRed(160, 116) && IsRed(160, 124));
        QVERIFY(!IsRed(160, 120));

        // A right click only moves the cursor: 320/640 and 240/480 both give 0.5, and no point is
        // added.
        Click(320, 240, Qt::RightButton);
        QCOMPARE(doc.LastPoint(), int16_t(0));
        QCOMPARE(form->CursorX(), 0.5f);
        QCOMPARE(form->CursorY(), 0.5f);

        // Choosing an entry makes it the only checked kind, and points placed afterwards take kind
        // 1.
        Action("mnuGravFlat_1")->trigger();
        QVERIFY(Action("mnuGravFlat_1")->isChecked());
        QVERIFY(!Action("mnuGravFlat_2")->isChecked() && !Action("mnuGravFlat_0")->isChecked());
        // Each pair is a typed answer and the strength it must produce: text that is not a number
        // gives 1, while surrounding spaces and an exponent are accepted.
        const std::pair<std::string, float> answers[] = {
            {"abc", 1.0f}, {"-2", -2.0f}, {" 2.5e1 ", 25.0f}, {"1,5", 1.0f}};
        for (const auto& [answer, strength] : answers) {
            PlacePoint(64, 48, answer);
            // LastPoint is cast to size_t because it indexes the point vector.
            QCOMPARE(doc.GravPoints()[static_cast<size_t>(doc.LastPoint())].Strength, strength);
            QCOMPARE(doc.GravPoints()[static_cast<size_t>(doc.LastPoint())].Kind, int16_t(1));
        }
        QCOMPARE(doc.GravPoints()[0].Kind, int16_t(2)); // placed before the change, kept
    }

    // The caption shows x then y as fractions of the area, with two decimals each: 160/640 gives
    // 0.25 and 240/480 gives 0.50.
    void pointerMovesSetTheCaption() {
        QTest::mouseMove(Area(), QPoint(160, 240));
        QCOMPARE(form->windowTitle(), QString("0.25,0.50"));
        QTest::mouseMove(Area(), QPoint(639, 0));
        QCOMPARE(form->windowTitle(), QString("1.00,0.00"));
    }

    // 256 points are accepted; the click that would add a 257th brings up one message naming the
    // limit, adds no point and draws no ring.
    void fullSetRefusesTheClick() {
        auto& doc = form->Document();
        for (int i = 0; i < 256; ++i)
            QVERIFY(!doc.Append({0.5f, 0.5f, 1, 2}).Refused());
        desktop->QueueMessage();
        Click(10, 10);
        QCOMPARE(doc.LastPoint(), int16_t(255));
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(QString::fromStdString(desktop->Messages()[0]).contains("256"));
        QVERIFY(!IsRed(14, 10));
    }

    // The F5 key click reaches the shortcut only in the active window, which is why the window is
    // activated and waited for first.
    void renderDrawsTheFieldWithProgressCaptions() {
        PlacePoint(320, 240, "1");
        PlacePoint(100, 400, "-2");
        Action("mnuGravFlat_0")->trigger();
        PlacePoint(500, 100, "3");
        captions.clear();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F5);
        QCOMPARE(Area()->Image(), Expected());
        QVERIFY(!IsRed(324, 240)); // the render clears the circles
        // One progress caption per column for columns 0 to 640, plus the final "fieldwright"
        // caption; progress is column/640, so column 64 shows 10.00%.
        QCOMPARE(captions.size(), 641 + 1);
        QCOMPARE(captions.front(), QString("Calculating Field - 00.00%"));
        QCOMPARE(captions[64], QString("Calculating Field - 10.00%"));
        QCOMPARE(captions[640], QString("Calculating Field - 100.00%"));
        QCOMPARE(captions.back(), QString("fieldwright"));
        // With a pause of 0, events run once per column, giving 641 calls.
        QCOMPARE(desktop->processEventsCalls, 641);
    }

    // Left to itself, a render lets events run about once a frame rather than after each of its 641
    // columns: always after the first and the last, whose captions show, and Escape still stops it.
    void renderLetsEventsRunAboutOnceAFrame() {
        // With a pause of 16, the test only bounds the call count to between 2 and 99, since how
        // many calls happen depends on timing.
        form->SetRenderPause(16);
        PlacePoint(320, 240, "1");
        PlacePoint(100, 400, "-2");
        captions.clear();
        Action("mnuGravRender")->trigger();
        QCOMPARE(Area()->Image(), Expected());
        QVERIFY2(desktop->processEventsCalls >= 2 && desktop->processEventsCalls < 100,
                 qPrintable(QString::number(desktop->processEventsCalls)));
        // Every time events run, one progress caption is shown; the extra caption is the final
        // "fieldwright".
        QCOMPARE(captions.size(), desktop->processEventsCalls + 1);
        QCOMPARE(captions.front(), QString("Calculating Field - 00.00%"));
        QCOMPARE(captions[captions.size() - 2], QString("Calculating Field - 100.00%"));
        QCOMPARE(captions.back(), QString("fieldwright"));

        // The counter is reset and the hook holds Escape down at the first pause, so this second
        // render stops after exactly one call.
        desktop->processEventsCalls = 0;
        desktop->onProcessEvents = [this] { desktop->escapeDown = true; };
        Action("mnuGravRender")->trigger();
        QCOMPARE(desktop->processEventsCalls, 1);
        QVERIFY(IsRed(324, 240) && IsRed(104, 400));
        // (0, 10) is white after a full render, so finding it black here shows the stopped render
        // left no field marks behind.
        QCOMPARE(Area()->Pixel(0, 10), Background().rgb());
    }

    // With no points, each mark has zero length and paints only its start pixel: (0, 10) turns
    // white while (0, 11) and (1, 10) stay black.
    void emptyRenderDrawsZeroLengthMarks() {
        Action("mnuGravRender")->trigger();
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(Area()->Image(), Expected());
        QCOMPARE(Area()->Pixel(0, 10), qRgb(255, 255, 255));
        QCOMPARE(Area()->Pixel(0, 11), Background().rgb());
        QCOMPARE(Area()->Pixel(1, 10), Background().rgb());
    }

    // Every segment is 10 pixels long: it starts on its pixel and stops before its end, as lines do.
    void aSegmentCoversTenPixels() {
        // The point sits at x = 0.5 and on row 10 (10/480 of the height), so the segment starting
        // at (0, 10) points straight along the row.
        QVERIFY(!form->Document()
                     .Append({0.5f, 10.0f / 480.0f, 1, field::KindFlat})
                     .Refused()); // on row 10, right of (0, 10)
        Action("mnuGravRender")->trigger();
        for (int x = 0; x < 10; ++x)
            QCOMPARE(Area()->Pixel(x, 10), qRgb(255, 255, 255));
        QCOMPARE(Area()->Pixel(10, 10), Background().rgb());
        QCOMPARE(Area()->Pixel(0, 9), Background().rgb());
        QCOMPARE(Area()->Pixel(0, 11), Background().rgb());
    }

    // The window grows by 320x240 and the area follows; QTRY waits because the resize is applied
    // asynchronously.
    void resizedWindowRendersInProportion() {
        PlacePoint(160, 120, "1");
        form->resize(form->width() + 320, form->height() + 240);
        QTRY_COMPARE(Area()->size(), QSize(960, 720));
        Action("mnuGravRender")->trigger();
        // Stored coordinates are fractions of the area, so the point keeps X = 0.25 after the
        // resize.
        QCOMPARE(form->Document().GravPoints()[0].X, 0.25f);
        QCOMPARE(Area()->Image(), Expected());
        // Column 240 is a quarter of the new width: its segments point straight along it towards row 180.
        const QImage& img = Area()->Image();
        // The point is at row 0.25 x 720 = 180, so pixel (240, 175) lies on the segment pointing
        // down the column towards it.
        QCOMPARE(img.pixel(240, 175), qRgb(255, 255, 255));
    }

    // A caption set by hand survives Clear, while the point set and the drawing are both emptied.
    void clearEmptiesTheSetButKeepsCaptionAndPath() {
        PlacePoint(100, 100, "1");
        Action("mnuGravRender")->trigger();
        form->setWindowTitle("something");
        Action("mnuGravClear")->trigger();
        QCOMPARE(form->Document().LastPoint(), int16_t(-1));
        QCOMPARE(form->windowTitle(), QString("something"));
        QCOMPARE(Area()->Image(), Cleared());
    }

    // The chosen name "orbit" appears in the caption, and ".grav" is appended to form the stored
    // path.
    void saveAndOpenRoundTrip() {
        QTemporaryDir dir;
        PlacePoint(320, 240, "1");
        const QString orbit = dir.filePath("orbit");
        desktop->QueueSave(FileChoice::Chosen(orbit.toStdString(), "orbit"));
        Action("mnuFileSave")->trigger();
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity - orbit"));
        QCOMPARE(form->GravPath(), (orbit + ".grav").toStdString());
        // File layout, one value per line ending in "\r\n": the index of the last point (0 for one
        // point), then x, y, strength and kind for each point, each point followed by "-----".
        QCOMPARE(Slurp(orbit + ".grav"), std::string(" 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n"));
        QVERIFY(IsRed(324, 240)); // saving draws nothing

        // A cancelled save shows one message and writes nothing.
        desktop->QueueSave(FileChoice::Cancel());
        desktop->QueueMessage();
        Action("mnuFileSave")->trigger();
        QCOMPARE(desktop->Messages().back(), std::string("Save cancelled, file not saved."));

        // A cancelled open still changes the caption to "Untitled", but keeps the points.
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Action("mnuFileOpen")->trigger();
        QCOMPARE(desktop->Messages().back(), std::string("Load cancelled."));
        QCOMPARE(form->windowTitle(), QString("Qurzo Grav - Untitled"));
        QCOMPARE(form->Document().LastPoint(), int16_t(0));

        // After Clear the set counts as unsaved, so the open asks first; the queued Discard
        // answers that question, and then the dialog opens.
        Action("mnuGravClear")->trigger();
        captions.clear();
        desktop->QueueMessage(MessageAnswer::Discard); // the cleared set is unsaved
        desktop->QueueOpen(FileChoice::Chosen((orbit + ".grav").toStdString(), "orbit.grav"));
        Action("mnuFileOpen")->trigger();
        QCOMPARE(desktop->shown.back().request.title, std::string("Open Qurzo Grav"));
        // The caption naming the opened file comes first; the render that follows ends on
        // "fieldwright".
        QCOMPARE(captions.front(), QString("Qurzo Grav - orbit.grav"));
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(form->Document().GravPoints()[0], (GravPoint{0.5f, 0.5f, 1, 2}));
        QCOMPARE(Area()->Image(), Expected());
    }

    void badFileLeavesEverythingAsItWas() {
        QTemporaryDir dir;
        PlacePoint(200, 200, "4");
        const QImage before = Area()->Image();
        const QString bad = dir.filePath("bad.grav");
        std::ofstream(bad.toStdString(), std::ios::binary) << " 300 \r\n";
        // Three answers are queued, in the order the boxes appear: the unsaved question, the open
        // dialog, then the error message.
        desktop->QueueMessage(MessageAnswer::Discard); // the placed point is unsaved
        desktop->QueueOpen(FileChoice::Chosen(bad.toStdString(), "bad.grav"));
        desktop->QueueMessage();
        Action("mnuFileOpen")->trigger();
        const QString message = QString::fromStdString(desktop->Messages().back());
        QVERIFY2(message.contains("bad.grav") && message.contains("line 1"), qPrintable(message));
        QCOMPARE(form->Document().LastPoint(), int16_t(0));
        QCOMPARE(form->Document().GravPoints()[0].Strength, 4.0f);
        QCOMPARE(Area()->Image(), before);
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity"));
        QVERIFY(form->GravPath().empty());
    }

    // The chosen folder does not exist, so writing x.grav fails; the failure is reported and no
    // caption or path names the file.
    void failedSaveIsReportedNotCaptioned() {
        QTemporaryDir dir;
        const QString path = dir.filePath("no/such/folder/x");
        desktop->QueueSave(FileChoice::Chosen(path.toStdString(), "x"));
        desktop->QueueMessage();
        Action("mnuFileSave")->trigger();
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(QString::fromStdString(desktop->Messages()[0]).contains("x.grav"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity"));
        QVERIFY(form->GravPath().empty());
    }

    // What the window does with commands that arrive while a render lets events run.
    void clickDuringRenderStartsItOver() {
        // onProcessEvents runs inside each pause of the render, so a click placed there lands in
        // the middle of it.
        PlacePoint(100, 100, "1");
        desktop->onProcessEvents = [this] {
            if (desktop->processEventsCalls == 300)
                PlacePoint(500, 300, "-3");
        };
        Action("mnuGravRender")->trigger();
        QCOMPARE(form->Document().LastPoint(), int16_t(1));
        QCOMPARE(Area()->Image(), Expected());
        // The click at pause 300 adds a point and restarts the render from column 0, giving 300 +
        // 641 calls in total.
        QCOMPARE(desktop->processEventsCalls, 300 + 641);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
    }

    void renderOrOpenDuringRenderStartsItOver() {
        QTemporaryDir dir;
        const QString path = dir.filePath("two.grav");
        std::ofstream(path.toStdString(), std::ios::binary)
            << " 1 \r\n.1\r\n.9\r\n5\r\n0\r\n-----\r\n.7\r\n.2\r\n-1\r\n1\r\n-----\r\n";
        PlacePoint(100, 100, "1");
        // depth counts nested hook calls, so a render started inside a pause would push deepest
        // above 1.
        int depth = 0, deepest = 0;
        desktop->onProcessEvents = [&] {
            deepest = std::max(deepest, ++depth);
            if (desktop->processEventsCalls == 100)
                Action("mnuGravRender")->trigger();
            if (desktop->processEventsCalls == 200) {
                desktop->QueueMessage(MessageAnswer::Discard); // the placed point is unsaved
                desktop->QueueOpen(FileChoice::Chosen(path.toStdString(), "two.grav"));
                Action("mnuFileOpen")->trigger();
            }
            --depth;
        };
        Action("mnuGravRender")->trigger();
        QCOMPARE(deepest, 1); // never a render inside a render
        QCOMPARE(form->Document().LastPoint(), int16_t(1));
        QCOMPARE(Area()->Image(), Expected());
        // The last restart, the open at pause 200, runs all 641 columns with the file's two
        // points.
        QCOMPARE(desktop->processEventsCalls, 200 + 641);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
    }

    // Clear at pause 50 ends the render on the spot: no further pause, an empty set, a cleared
    // area.
    void clearDuringRenderStopsIt() {
        PlacePoint(100, 100, "1");
        desktop->onProcessEvents = [this] {
            if (desktop->processEventsCalls == 50)
                Action("mnuGravClear")->trigger();
        };
        Action("mnuGravRender")->trigger();
        QCOMPARE(desktop->processEventsCalls, 50);
        QCOMPARE(form->Document().LastPoint(), int16_t(-1));
        QCOMPARE(Area()->Image(), Cleared());
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QVERIFY(!form->IsRendering());
    }

    // Two commands in the same pause of a render: the last one asked for decides, none is lost.
    void lastCommandDuringRender_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("rendered"); // a whole field at the end, or a cleared area
        QTest::newRow("Clear then F5") << QStringList{"clear", "F5"} << 0 << true;
        QTest::newRow("Clear then a click") << QStringList{"clear", "click"} << 1 << true;
        QTest::newRow("F5 then Clear") << QStringList{"F5", "clear"} << 0 << false;
        QTest::newRow("a click then Clear") << QStringList{"click", "clear"} << 0 << false;
        QTest::newRow("Clear, F5, Clear") << QStringList{"clear", "F5", "clear"} << 0 << false;
    }
    // A click command places a point at (500, 300) with strength -3; F5 needs the active window,
    // hence the activation below.
    void lastCommandDuringRender() {
        QFETCH(QStringList, commands);
        QFETCH(int, points);
        QFETCH(bool, rendered);
        PlacePoint(100, 100, "1");
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        desktop->onProcessEvents = [&] {
            if (desktop->processEventsCalls != 50)
                return;
            for (const QString& command : commands) {
                if (command == "clear")
                    Action("mnuGravClear")->trigger();
                else if (command == "F5")
                    QTest::keyClick(form.get(), Qt::Key_F5);
                else
                    PlacePoint(500, 300, "-3");
            }
        };
        Action("mnuGravRender")->trigger();
        QCOMPARE(form->Document().Count(), points);
        QCOMPARE(Area()->Image(), rendered ? Expected() : Cleared());
        // A render that runs to the end adds 641 calls after pause 50, while a clear stops it at
        // 50.
        QCOMPARE(desktop->processEventsCalls, rendered ? 50 + 641 : 50);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
    }

    // The field's white marks must show on any desktop: a start, a clear, a render and a stopped render
    // all leave a black area, whatever colour the desktop's palette gives windows.
    void drawingAreaIsBlackWhateverTheDesktopsWindowColour() {
        // The palette is changed before a second window is built, which replaces the one made in
        // init; the scope guard restores the palette even when a check fails.
        const QPalette before = QApplication::palette();
        QPalette desktopPalette = before;
        desktopPalette.setColor(QPalette::Window, QColor(30, 60, 90));
        QApplication::setPalette(desktopPalette);
        auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        // This window is built after the palette change, so its drawing area is created under the
        // new window colour.
        form = std::make_unique<Form1>(*desktop);
        form->SetRenderPause(0);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRgb background = qRgb(0, 0, 0);
        QCOMPARE(Area()->Pixel(5, 5), background);

        PlacePoint(100, 100, "1");
        Action("mnuGravRender")->trigger();
        QCOMPARE(Area()->Image(), Expected());
        QCOMPARE(Area()->Pixel(5, 5), background);

        // Escape is held from pause 20 on, so this render stops there.
        desktop->onProcessEvents = [this] { desktop->escapeDown = desktop->processEventsCalls >= 20; };
        Action("mnuGravRender")->trigger();
        QVERIFY(IsRed(104, 100));
        QCOMPARE(Area()->Pixel(0, 10), background);
        // The hook is removed so later triggers in this test run without it.
        desktop->onProcessEvents = nullptr;

        Action("mnuGravClear")->trigger();
        QCOMPARE(Area()->Image(), Cleared());
        QCOMPARE(Area()->Pixel(5, 5), background);
    }

    void escapeDuringRenderLeavesThePointsAlone() {
        PlacePoint(100, 100, "1");
        PlacePoint(400, 300, "1");
        // Escape is held from pause 120 on, so the render stops at exactly 120 calls.
        desktop->onProcessEvents = [this] { desktop->escapeDown = desktop->processEventsCalls >= 120; };
        Action("mnuGravRender")->trigger();
        QCOMPARE(desktop->processEventsCalls, 120);
        QVERIFY(IsRed(104, 100) && IsRed(404, 300));
        QCOMPARE(Area()->Pixel(0, 10), Background().rgb()); // no half field left behind
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QVERIFY(!form->IsRendering());
    }
};

// Creates the application object and runs every private slot, with init and cleanup around each
// one.
QTEST_MAIN(FieldWindowTest)
#include "ui_form1.moc"
