// The common file-dialog steps for every dialog of the suite, and the Canvas's pixels.
#include "canvas.h"
#include "documentsession.h"
#include "filedialog.h"
#include "modalanswerer.h"
#include "paths.h"
#include "qtdesktop.h"
#include "scripteddesktop.h"
#include "typinglimit.h"
#include "undohistory.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <random>

using namespace wright;
using wright::testing::ModalAnswerer;
using wright::testing::ScriptedDesktop;
namespace fs = std::filesystem;

// An op of a list added to another list.
void AddOp(DrawList& list, const ClearOp& o) { list.Clear(o.colour); }
void AddOp(DrawList& list, const LineOp& o) { list.Line(o.from, o.to, o.colour); }
void AddOp(DrawList& list, const PointOp& o) { list.Point(o.at, o.width, o.colour); }
// The template catches every other op kind and fails the test if reached; the non-template
// overloads above are preferred for clear, line and point ops, so only lists made of those three
// can be copied op by op.
template <typename Op> void AddOp(DrawList&, const Op&) { QFAIL("not used here"); }

// Every test shares one program folder made in initTestCase and removed in cleanupTestCase; the
// tests that build file dialogs read their start folders from it.
class DesktopTest : public QObject {
    Q_OBJECT

    fs::path program;

private slots:
    void initTestCase() {
        // The process id in the name keeps two runs of the suite at once from sharing or removing
        // each other's folder.
        program = fs::temp_directory_path() / ("wright-desktop-" + std::to_string(::getpid()));
        fs::create_directories(program / "Junk");
        fs::create_directories(program / "Gravity"); // Rally left missing on purpose
        // The dialog rows below expect Junk and Gravity start folders under this folder, and none
        // for track loading because Rally was not made.
        SetProgramFolder(program.string());
    }
    void cleanupTestCase() { fs::remove_all(program); }

    // An empty initialFolder means the request must carry no start folder at all.
    void everyDialogRow_data() {
        QTest::addColumn<const FileDialogRow*>("row");
        QTest::addColumn<QString>("initialFolder");
        QTest::newRow("junk load") << &dialogs::JunkLoad
                                   << QString::fromStdString((program / "Junk").string());
        QTest::newRow("junk picture")
            << &dialogs::JunkPicture << QString::fromStdString((program / "Junk").string());
        QTest::newRow("track load, folder missing") << &dialogs::TrackLoad << QString();
        QTest::newRow("track save") << &dialogs::TrackSave << QString();
        QTest::newRow("mesh load") << &dialogs::MeshLoad << QString::fromStdString(program.string());
        QTest::newRow("mesh save") << &dialogs::MeshSave << QString();
        QTest::newRow("grav open") << &dialogs::GravOpen
                                   << QString::fromStdString((program / "Gravity").string());
        QTest::newRow("grav save") << &dialogs::GravSave << QString();
    }
    // Each row runs twice through the scripted desktop: first cancelled, then with a file chosen,
    // checking the request, the messages and the window title each time.
    void everyDialogRow() {
        QFETCH(const FileDialogRow*, row);
        QFETCH(QString, initialFolder);
        QWidget window;
        window.setWindowTitle("before");
        ScriptedDesktop desktop;

        // Cancelled: the row's message with the information icon, its caption when it has one.
        auto cancel = [&] {
            // The answer must go to the queue that matches the row's kind, or the dialog finds
            // nothing queued.
            row->kind == DialogKind::Open ? desktop.QueueOpen(FileChoice::Cancel())
                                          : desktop.QueueSave(FileChoice::Cancel());
        };
        cancel();
        // This queues the answer to the message box shown after the cancel, so shown[0] is the
        // dialog's request and shown[1] that message.
        desktop.QueueMessage();
        QVERIFY(!RunFileDialog(desktop, &window, *row));
        const auto& request = desktop.shown[0].request;
        QCOMPARE(request.title, row->title);
        QCOMPARE(request.owner, &window);
        // Exactly two filters: the row's own description first and the catch-all second.
        QCOMPARE(request.filters.size(), size_t{2});
        QCOMPARE(request.filters[0].first, row->filterDescription);
        QCOMPARE(request.filters[1], (std::pair<std::string, std::string>{"All Files (*.*)", "*.*"}));
        QCOMPARE(QString::fromStdString(request.initialFolder), initialFolder);
        QCOMPARE(desktop.shown[1].text, row->cancelMessage);
        QCOMPARE(desktop.shown[1].icon, MessageIcon::Information);
        // A row without a cancel caption must leave the title as it was, "before".
        QCOMPARE(window.windowTitle().toStdString(), row->cancelCaption.value_or("before"));

        // Chosen under a name in upper case: a save appends its extension to the path only.
        window.setWindowTitle("before");
        // For a save row with extension E the expected path is "/d/orbit.GRAV" followed by E, even
        // though the name already ends in an extension; the file title stays exactly as chosen.
        FileChoice chosen = FileChoice::Chosen("/d/orbit.GRAV", "orbit.GRAV");
        row->kind == DialogKind::Open ? desktop.QueueOpen(chosen) : desktop.QueueSave(chosen);
        auto got = RunFileDialog(desktop, &window, *row);
        QVERIFY(got);
        QCOMPARE(got->path, row->kind == DialogKind::Save ? "/d/orbit.GRAV" + row->extension
                                                          : std::string("/d/orbit.GRAV"));
        QCOMPARE(got->fileTitle, std::string("orbit.GRAV"));
        // An empty prefix leaves the title alone; otherwise the title is the prefix followed by
        // the chosen file title.
        std::string caption =
            row->choiceCaptionPrefix.empty() ? "before" : row->choiceCaptionPrefix + "orbit.GRAV";
        QCOMPARE(window.windowTitle().toStdString(), caption);
        // Anything the scripted desktop noted as wrong becomes the failure message here.
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
    }

    // An installed suite keeps its data folders in the user's own folder: every dialog that starts in
    // a data folder, or where the meshes are, starts there and never beside the program.
    void dialogsStartInTheUsersOwnFolder() {
        // The user folder sits beside the program folder, not in it, so it needs its own removal
        // at the end of this test.
        const fs::path user = program.parent_path() / (program.filename().string() + "-user");
        fs::create_directories(user / "Rally");
        // With the content folder set, track loading starts in user/Rally, mesh loading in the
        // user folder itself, and junk loading gets no start folder since the user folder has no
        // Junk.
        SetContentFolder(user.string());
        const std::pair<const FileDialogRow*, fs::path> rows[] = {
            {&dialogs::TrackLoad, user / "Rally"}, {&dialogs::MeshLoad, user}, {&dialogs::JunkLoad, {}}};
        for (const auto& [row, folder] : rows)
            QCOMPARE(RequestFor(*row, nullptr).initialFolder, folder.string());
        // Clearing the content folder before the next test runs leaves later dialog requests
        // unaffected by this one.
        SetContentFolder("");
        fs::remove_all(user);
    }

    // Worked cases: the line from x 2 to 12 paints 2 to 11; the width-3 dot at 20,20 covers 19 to
    // 21 both ways and leaves 22,20; the circle of radius 4 about 30,10 paints 26, 34 and y 14 but
    // not its centre.
    void canvasDrawsExactPixels() {
        Canvas canvas(nullptr, Qt::black);
        canvas.resize(40, 30);
        DrawList list;
        list.Clear(colour::Black);
        list.Line({2, 2}, {12, 2}, colour::White);
        list.Polyline({{2, 10}, {8, 10}, {8, 16}}, colour::Red);
        list.Point({20, 20}, 3, colour::Blue);
        list.Point({0, 0}, 3, colour::Green); // at the corner only the pixels inside the picture land
        list.Circle({30, 10}, 4, colour::Yellow);
        list.Polyline({{35, 25}}, colour::White);     // through one point: nothing
        list.Line({36, 25}, {36, 25}, colour::White); // from a point to itself: nothing
        // Execute returns the paths of pictures it could not load; this list has none.
        QVERIFY(canvas.Execute(list).empty());
        QCOMPARE(canvas.Image().size(), QSize(40, 30));
        QCOMPARE(canvas.Pixel(2, 2), qRgb(255, 255, 255));
        QCOMPARE(canvas.Pixel(11, 2), qRgb(255, 255, 255));
        QCOMPARE(canvas.Pixel(12, 2), qRgb(0, 0, 0));   // a line leaves out its last pixel
        QCOMPARE(canvas.Pixel(8, 10), qRgb(255, 0, 0)); // the joint
        QCOMPARE(canvas.Pixel(8, 15), qRgb(255, 0, 0));
        QCOMPARE(canvas.Pixel(8, 16), qRgb(0, 0, 0)); // and so does a polyline
        for (int y = 19; y <= 21; ++y)
            for (int x = 19; x <= 21; ++x)
                QCOMPARE(canvas.Pixel(x, y), qRgb(0, 0, 255));
        QCOMPARE(canvas.Pixel(22, 20), qRgb(0, 0, 0));
        QCOMPARE(canvas.Pixel(1, 1), qRgb(0, 255, 0));
        QCOMPARE(canvas.Pixel(30 - 4, 10), qRgb(255, 255, 0));
        QCOMPARE(canvas.Pixel(30 + 4, 10), qRgb(255, 255, 0));
        QCOMPARE(canvas.Pixel(30, 10 + 4), qRgb(255, 255, 0));
        QCOMPARE(canvas.Pixel(30, 10), qRgb(0, 0, 0));
        QCOMPARE(canvas.Pixel(35, 25), qRgb(0, 0, 0));
        QCOMPARE(canvas.Pixel(36, 25), qRgb(0, 0, 0));
    }

    // A line too long to walk pixel by pixel is drawn by the painter, and it too leaves out its end.
    void longLinesLeaveOutTheirLastPixelToo() {
        Canvas canvas(nullptr, Qt::black);
        canvas.resize(10, 10);
        DrawList list;
        list.Clear(colour::Black);
        // The first line ends at 5,4, so 4,4 is painted and 5,4 is not; the second starts at 4,9
        // and runs far above, so 4,0 is painted.
        list.Line({-1000000, 4}, {5, 4}, colour::White);
        list.Line({4, 9}, {4, -1000000}, colour::White);
        canvas.Execute(list);
        QCOMPARE(canvas.Pixel(4, 4), qRgb(255, 255, 255));
        QCOMPARE(canvas.Pixel(5, 4), qRgb(0, 0, 0));
        QCOMPARE(canvas.Pixel(4, 0), qRgb(255, 255, 255));
    }

    void shapesFarOutsideThePictureAreClipped() {
        Canvas canvas(nullptr, Qt::black);
        canvas.resize(10, 10);
        DrawList list;
        list.Clear(colour::Black);
        // The dot lies far right of the picture and must leave 9,9 black, while the line and the
        // polyline spanning almost the whole int range still cross the picture, red along row 5
        // and blue down column 5.
        list.Point({2147483647, 5}, 3, colour::White);
        list.Line({-2147483647, 5}, {2147483647, 5}, colour::Red);
        list.Polyline({{5, -2147483647}, {5, 2147483647}}, colour::Blue);
        canvas.Execute(list);
        QCOMPARE(canvas.Pixel(0, 5), qRgb(255, 0, 0));
        QCOMPARE(canvas.Pixel(5, 0), qRgb(0, 0, 255));
        QCOMPARE(canvas.Pixel(9, 9), qRgb(0, 0, 0));
    }

    // Long runs of one colour are drawn band by band, and a clear before one with it: the pixels must be
    // those of the same ops drawn one by one. Runs of two colours overlap, dots and zero-length lines mix
    // in, some lines run out of the picture or are too long for a band, and the picture's height is no
    // whole number of bands.
    void longRunsOfOneColourDrawAsOpByOp() {
        // A fixed seed makes every run draw the same ops, so a failure repeats.
        std::mt19937 random(11);
        const int w = 203, h = 157;
        // Ends range from 8 pixels before the picture to 8 past it, so some lines start or end
        // outside.
        auto coordinate = [&](int size) { return std::uniform_int_distribution<int>(-8, size + 8)(random); };
        auto offset = [&](int reach) { return std::uniform_int_distribution<int>(-reach, reach)(random); };
        for (const bool clearFirst : {true, false}) {
            DrawList list;
            if (clearFirst)
                list.Clear(colour::Grey);
            // Three runs of 400 ops each; the second White run is drawn over the Red one, so runs
            // of two colours overlap.
            for (const Rgb c : {colour::White, colour::Red, colour::White}) {
                for (int i = 0; i < 400; ++i) {
                    const Pt a{coordinate(w), coordinate(h)};
                    // Of every eight ops: one dot, one line from a point to itself, one line
                    // reaching up to 120 each way, and five short lines within 11 each way.
                    switch (i % 8) {
                    case 0: list.Point(a, 1, c); break;
                    case 1: list.Line(a, a, c); break;
                    case 2: list.Line(a, {a.x + offset(120), a.y + offset(120)}, c); break;
                    default: list.Line(a, {a.x + offset(11), a.y + offset(11)}, c); break;
                    }
                }
            }
            list.Point({100, 100}, 3, colour::Blue); // a wider dot ends the run
            list.Line({0, 0}, {40, 30}, colour::Blue);

            Canvas whole(nullptr, Qt::black), oneByOne(nullptr, Qt::black);
            // Both canvases start from the same green picture with a yellow line, so the batched
            // drawing is checked over existing pixels, not only over a cleared picture.
            for (Canvas* canvas : {&whole, &oneByOne}) {
                canvas->resize(w, h);
                DrawList before;
                before.Clear(colour::Green);
                before.Line({0, h / 2}, {w - 1, h / 3}, colour::Yellow);
                canvas->Execute(before);
            }
            whole.Execute(list);
            // std::visit calls the AddOp overload for the op's own type, giving a list of just
            // that op, drawn by its own Execute call.
            for (const DrawOp& op : list.Ops()) {
                DrawList single;
                std::visit([&](const auto& o) { AddOp(single, o); }, op);
                oneByOne.Execute(single);
            }
            // The whole image is compared at once; any single differing pixel fails the case.
            QVERIFY(whole.Image() == oneByOne.Image());
        }
    }

    // Every short line, in each direction, comes out of a long run as it comes out alone.
    void everyShortLineOfARunDrawsAsAlone() {
        // With dx and dy from -18 to 18 every end stays between 2 and 38, inside the 41 by 41
        // picture, and all 1369 directions are tried.
        Canvas run(nullptr, Qt::black), alone(nullptr, Qt::black);
        run.resize(41, 41);
        alone.resize(41, 41);
        for (int dy = -18; dy <= 18; ++dy)
            for (int dx = -18; dx <= 18; ++dx) {
                DrawList many, one;
                many.Clear(colour::Black);
                one.Clear(colour::Black);
                // Seventy copies of one line form a long run of one colour; drawing the same line
                // again in the same colour changes nothing, so the run must match the line drawn
                // once.
                for (int i = 0; i < 70; ++i)
                    many.Line({20, 20}, {20 + dx, 20 + dy}, colour::White);
                run.Execute(many);
                // The alone canvas is cleared by its own list, then given the line in a separate
                // Execute call.
                alone.Execute(one);
                DrawList line;
                line.Line({20, 20}, {20 + dx, 20 + dy}, colour::White);
                alone.Execute(line);
                QVERIFY2(run.Image() == alone.Image(), qPrintable(QString("to %1, %2").arg(dx).arg(dy)));
            }
    }

    void invertingTwiceRestoresThePicture() {
        Canvas canvas(nullptr, Qt::black);
        canvas.resize(20, 20);
        DrawList base;
        base.Clear(colour::Grey);
        base.Line({0, 15}, {19, 15}, colour::Red);
        canvas.Execute(base);
        // copy() takes a deep copy, so later drawing on the canvas cannot show through in before.
        const QImage before = canvas.Image().copy();
        DrawList cursor;
        cursor.Invert(true);
        cursor.Polyline({{0, 0}, {10, 10}, {19, 0}}, colour::White); // the joint is inverted once
        cursor.Point({5, 15}, 3, colour::White);
        cursor.Invert(false);
        canvas.Execute(cursor);
        // The polyline's joint at 10,10 shows the grey inverted once; a joint inverted at the end
        // of both segments would show the grey again.
        QCOMPARE(canvas.Pixel(10, 10), qRgb(127, 127, 127));
        QCOMPARE(canvas.Pixel(5, 15), qRgb(0, 255, 255)); // red under it, inverted
        // Running the same inverting list a second time must undo the first run pixel by pixel,
        // which holds only if each pixel is inverted the same number of times in each run.
        canvas.Execute(cursor);
        QCOMPARE(canvas.Image(), before);
    }

    void aPictureThatCannotBeLoadedIsReported() {
        Canvas canvas(nullptr, Qt::black);
        canvas.resize(10, 10);
        DrawList list;
        list.Clear(colour::Black);
        list.Background("/nonexistent/picture.bmp");
        list.Point({5, 5}, 1, colour::White);
        auto failed = canvas.Execute(list);
        // Only the missing picture's path comes back, and Execute still draws the ops after it.
        QCOMPARE(failed, std::vector<std::string>{"/nonexistent/picture.bmp"});
        QCOMPARE(canvas.Pixel(5, 5), qRgb(255, 255, 255)); // the rest is still drawn

        const QString path = QString::fromStdString((program / "bg.bmp").string());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        QVERIFY(picture.save(path, "BMP"));
        DrawList withPicture;
        withPicture.Clear(colour::Black);
        withPicture.Background(path.toStdString());
        QVERIFY(canvas.Execute(withPicture).empty());
        QCOMPARE(canvas.Pixel(3, 3), qRgb(10, 20, 30));
        // The 4 by 4 picture covers pixels 0 to 3, so 3,3 has its colour and 4,4 keeps the cleared
        // black.
        QCOMPARE(canvas.Pixel(4, 4), qRgb(0, 0, 0)); // at its own size, from the top left
    }

    // A box's typing limit never cuts what the program puts there; typing cannot grow past it.
    void typingLimitBindsTypingOnly() {
        QLineEdit box;
        LimitTyping(&box, 4);
        // Text set by the program keeps all 18 characters, well past the limit of 4.
        box.setText("SpaceStationDebris");
        QCOMPARE(box.text(), QString("SpaceStationDebris"));
        // The over-long text still counts as acceptable input.
        QVERIFY(box.hasAcceptableInput());

        box.setFocus();
        box.end(false);
        // With the text already over the limit, a typed X at the end is refused.
        QTest::keyClicks(&box, "X");
        QCOMPARE(box.text(), QString("SpaceStationDebris")); // no growth past the limit
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString("SpaceStationDebri")); // shortening is fine

        // Replacing the whole selection by six typed characters keeps only the first four.
        box.selectAll();
        QTest::keyClicks(&box, "abcdef");
        QCOMPARE(box.text(), QString("abcd"));
        box.setText("");
        QTest::keyClicks(&box, "ab");
        QCOMPARE(box.text(), QString("ab"));
    }

    // The real-desktop answerer closes real boxes with real keys, and reports a box that eats them.
    void modalAnswererAnswersRealBoxes() {
        QWidget window;
        QtDesktop qtDesktop;
        Desktop& desktop = qtDesktop;
        ModalAnswerer answerer;
        // The four answers are used in order, one per box shown below.
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return))
            .Then(ModalAnswerer::Click("No"))
            .Then(ModalAnswerer::Type("orbit"))
            .Then(ModalAnswerer::Key(Qt::Key_Escape));
        // The answerer sees "first\nline", so the box shows the carriage return as a line break.
        QCOMPARE(desktop.ShowMessage(&window, "first\rline", MessageIcon::Information), MessageAnswer::Ok);
        QCOMPARE(desktop.ShowMessage(&window, "sure?", MessageIcon::Question, MessageButtons::YesNo),
                 MessageAnswer::No);
        QCOMPARE(desktop.InputBox(&window, "Name?", "Title", "x"), std::string("orbit"));
        // Escape on the input box gives an empty string, not the default "x".
        QCOMPARE(desktop.InputBox(&window, "Again?", "Title", "x"), std::string());
        QCOMPARE(answerer.seen, (QStringList{"first\nline", "sure?", "Name?", "Again?"}));
        QCOMPARE(answerer.Problems(), QString());
    }

    // An answerer whose answers are used, still in scope, leaves the boxes of the next command to the
    // answerer made for it, though the first polls first.
    void theNewestAnswererTakesTheNextBox() {
        QWidget window;
        QtDesktop qtDesktop;
        Desktop& desktop = qtDesktop;
        ModalAnswerer first;
        first.Then(ModalAnswerer::Key(Qt::Key_Return));
        desktop.ShowMessage(&window, "one", MessageIcon::Information);
        ModalAnswerer second;
        second.Then(ModalAnswerer::Click("No"));
        QCOMPARE(desktop.ShowMessage(&window, "two?", MessageIcon::Question, MessageButtons::YesNo),
                 MessageAnswer::No);
        // The first answerer's one answer went to the first box, and it reports nothing though the
        // second box came after it.
        QCOMPARE(first.Problems(), QString());
        QCOMPARE(first.seen, QStringList{"one"});
        QCOMPARE(second.seen, QStringList{"two?"});
    }

    void modalAnswererReportsABoxNobodyCanClose() {
        // Installed on the application, this filter swallows every key and mouse press and
        // release, so the queued Return never reaches the box.
        struct EatInput : QObject {
            bool eventFilter(QObject*, QEvent* e) override {
                return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
                       e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
            }
        } eater;
        QWidget window;
        QtDesktop qtDesktop;
        Desktop& desktop = qtDesktop;
        ModalAnswerer answerer(300);
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        qApp->installEventFilter(&eater);
        desktop.ShowMessage(&window, "stuck", MessageIcon::Critical);
        // The filter comes off as soon as the box is gone, so it eats no input of later tests.
        qApp->removeEventFilter(&eater);
        QVERIFY(answerer.Problems().contains("nobody could close"));
    }

    // The real dialog shows each row's filter descriptions exactly as given, and "All Files (*.*)"
    // still lists a file whose name has no dot.
    void realDialogShowsTheRowsFilters() {
        const fs::path folder = program / "Junk";
        // The README file has no dot in its name, to check that the catch-all filter still lists
        // it.
        for (const char* name : {"rock.Junk", "README"})
            std::ofstream(folder / name) << "x";
        QWidget window;
        QtDesktop qtDesktop;
        QStringList shownFilters, listed;
        ModalAnswerer answerer;
        answerer.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The object names are those of Qt's own widget-based file dialog; the QVERIFY fails
            // if either widget is not found.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i)
                shownFilters << types->itemText(i);
            // The last filter is "All Files (*.*)", per the list expected below.
            dialog->selectNameFilter(dialog->nameFilters().last());
            auto* view = dialog->findChild<QListView*>("listView");
            // The folder is listed in the background, so the row count is polled until both files
            // appear.
            QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
            // Escape cancels the dialog, so ShowOpenDialog below reports a cancel.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(qtDesktop.ShowOpenDialog(RequestFor(dialogs::JunkLoad, &window)).cancelled);
        QCOMPARE(shownFilters, (QStringList{"Junk (*.junk)", "All Files (*.*)"}));
        listed.sort();
        QCOMPARE(listed, (QStringList{"README", "rock.Junk"}));
        QCOMPARE(answerer.Problems(), QString());
    }
    void undoHistoryStepsAndCleanState() {
        int doc = 0;
        std::vector<int> shown;
        // The first function reads the document for the history, the second restores a stored
        // value; shown records every restore.
        UndoHistory<int> history([&] { return doc; },
                                 [&](const int& v) {
                                     doc = v;
                                     shown.push_back(v);
                                 });
        auto step = [&](const char* name, int value) {
            // The value before the command is taken first; Record then stores a step only if the
            // document changed.
            int before = history.Before();
            doc = value;
            history.Record(name, before);
        };
        step("Set one", 1);
        QVERIFY(shown.empty()); // a recorded step does not restore what the command just did
        history.MarkSaved();
        step("Unchanged", 1); // a command that changed nothing is no step
        QCOMPARE(history.Count(), 1);
        QVERIFY(!history.IsModified());
        step("Set two", 2);
        QVERIFY(history.IsModified());
        QCOMPARE(history.UndoText(), QString("Set two"));
        history.Undo();
        QCOMPARE(doc, 1);
        QVERIFY(!history.IsModified()); // back at the saved step
        history.Undo();
        QCOMPARE(doc, 0);
        QVERIFY(history.IsModified());
        history.Undo(); // nothing left: no change
        QCOMPARE(doc, 0);
        history.Redo();
        history.Redo();
        QCOMPARE(doc, 2);
        history.Undo();
        step("Set three", 3); // a new step drops what could have been redone
        QVERIFY(!history.CanRedo());
        // Trace of restores: undo to 1, undo to 0, the third undo does nothing, redo to 1, redo to
        // 2, undo to 1.
        QCOMPARE(shown, (std::vector<int>{1, 0, 1, 2, 1}));
        history.Reset();
        QVERIFY(!history.CanUndo());
        QVERIFY(!history.IsModified());
    }

    // A Begin made inside another Begin's scope adds nothing of its own, and repeated BeginEdit
    // calls stay one open edit until something ends it.
    void nestedCommandsAndBoxEditsAreOneStepEach() {
        int doc = 0;
        UndoHistory<int> history([&] { return doc; }, [&](const int& v) { doc = v; });
        {
            auto outer = history.Begin("Outer");
            doc = 1;
            {
                auto inner = history.Begin("Inner"); // part of the outer step
                doc = 2;
            }
        }
        QCOMPARE(history.Count(), 1);
        QCOMPARE(history.UndoText(), QString("Outer"));
        // Three BeginEdit calls with one name stay a single open edit, not yet counted as a step.
        for (int key = 3; key <= 5; ++key) { // three keys typed into a box
            history.BeginEdit("Typing");
            doc = key;
        }
        QCOMPARE(history.Count(), 1);
        {
            auto next = history.Begin("Next"); // ends the open edit first, as its own step
            doc = 6;
        }
        // Three steps: Outer, the Typing edit, and Next.
        QCOMPARE(history.Count(), 3);
        history.Undo();
        history.Undo();
        // Undoing Next and then Typing returns the document to 2, the value the Outer step left.
        QCOMPARE(doc, 2);
        history.BeginEdit("Typing");
        doc = 9;
        history.Undo(); // the open edit becomes a step first, and that step is undone
        QCOMPARE(doc, 2);
        QCOMPARE(history.RedoText(), QString("Typing"));
    }

    // Each row gives whether work is unsaved, the box's answer and whether saving succeeds, then
    // what must happen: a question asked, the save run, the close allowed.
    void mayCloseAnswers_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("closes");
        const int save = int(MessageAnswer::Save), discard = int(MessageAnswer::Discard),
                  cancel = int(MessageAnswer::Cancel);
        QTest::newRow("nothing unsaved") << false << save << true << false << false << true;
        QTest::newRow("save") << true << save << true << true << true << true;
        // A failed save keeps the window open even though the answer was Save.
        QTest::newRow("save fails") << true << save << false << true << true << false;
        QTest::newRow("discard") << true << discard << true << true << false << true;
        QTest::newRow("cancel") << true << cancel << true << true << false << false;
    }
    void mayCloseAnswers() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QFETCH(bool, closes);
        ScriptedDesktop desktop;
        // An answer is queued only when a question is expected, so an unexpected question finds
        // nothing queued.
        if (asked)
            desktop.QueueMessage(MessageAnswer(answer));
        bool saveRan = false;
        QCOMPARE(AskAboutUnsavedWork(desktop, nullptr, modified,
                          [&] {
                              saveRan = true;
                              return saveWorks;
                          }),
                 closes);
        QCOMPARE(saveRan, saved);
        // At most one box is shown, and none when nothing is unsaved.
        QCOMPARE(desktop.Messages().size(), size_t(asked ? 1 : 0));
        if (asked) {
            QCOMPARE(desktop.shown[0].text, std::string(SaveChangesQuestion));
            QVERIFY(desktop.shown[0].buttons == MessageButtons::SaveDiscardCancel);
        }
        QCOMPARE(QString::fromStdString(desktop.Problems()), QString());
    }

    // The questions with buttons of their own, answered on real boxes: Return takes the first button,
    // Escape decides nothing.
    void ownButtonQuestionsOnARealBox_data() {
        // The enum values travel through the rows as ints and are cast back in the test.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        const int save = int(MessageButtons::SaveDiscardCancel),
                  recover = int(MessageButtons::RecoverDiscard);
        QTest::newRow("Return saves") << save << "Return" << int(MessageAnswer::Save);
        QTest::newRow("Discard") << save << "Discard" << int(MessageAnswer::Discard);
        QTest::newRow("Escape cancels") << save << "Escape" << int(MessageAnswer::Cancel);
        QTest::newRow("Return recovers") << recover << "Return" << int(MessageAnswer::Recover);
        QTest::newRow("Discard the work") << recover << "Discard" << int(MessageAnswer::Discard);
        QTest::newRow("Escape leaves the work") << recover << "Escape" << int(MessageAnswer::Cancel);
    }
    void ownButtonQuestionsOnARealBox() {
        QFETCH(int, buttons);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QWidget window;
        window.show();
        QtDesktop desktop;
        ModalAnswerer answerer;
        // how names the key to press, or else the text of the button to click.
        if (how == "Return")
            answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        else if (how == "Escape")
            answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
        else
            answerer.Then(ModalAnswerer::Click(how));
        QCOMPARE(int(desktop.ShowMessage(&window, "Question?", MessageIcon::Question, MessageButtons(buttons),
                                         "")),
                 answer);
        QCOMPARE(answerer.Problems(), QString());
    }
};

// QTEST_MAIN makes the application and runs each private slot in turn; each _data slot feeds the
// rows of the slot of the same name.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
