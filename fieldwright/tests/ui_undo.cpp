// Undo and redo in the gravity window, the clean state it keeps against the file last opened or saved,
// and the question before unsaved points are closed away (answered through the scripted desktop).
#include "canvas.h"
#include "closequestion.h"
#include "form1.h"
#include "scripteddesktop.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using field::Form1;
using field::GravPoint;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;

// Before each test, init builds a fresh window with two placed points, so every test starts with
// two "Place point" steps and unsaved work. After each test, cleanup fails the test if the
// scripted desktop recorded any problem.
class FieldUndoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;
    // One folder serves every test of the object. WriteGrav and the saves write into it, and a
    // file written again under the same name is truncated first.
    QTemporaryDir dir;

    wright::Canvas* Area() { return form->DrawingArea(); }
    QAction* Action(const char* name) { return form->findChild<QAction*>(name); }
    // The answer is queued before the click because Form_MouseDown asks for the strength through
    // InputBox while it handles the press.
    void PlacePoint(int x, int y, const std::string& answer) {
        desktop->QueueInput(answer);
        QTest::mouseClick(Area(), Qt::LeftButton, {}, QPoint(x, y));
    }
    std::vector<GravPoint> Points() { return form->Document().Snapshot(); }
    void Keys(QKeyCombination keys) { QTest::keyClick(Area(), keys.key(), keys.keyboardModifiers()); }
    // The bytes are written in binary, so the \r\n line ends reach the file as given; the full
    // path is returned for a FileChoice.
    std::string WriteGrav(const char* name, const std::string& bytes) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private slots:
    void init() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        PlacePoint(100, 100, "1");
        PlacePoint(300, 200, "-2");
    }
    // The form goes before the desktop because Form1 keeps a reference to the desktop it was built
    // with.
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    // Each row pairs a command with the text its history step must carry as UndoText.
    void commandsUndoAndRedo_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::newRow("place point") << "place"
                                     << "Place point";
        QTest::newRow("clear") << "clear"
                               << "Clear";
        QTest::newRow("open") << "open"
                              << "Open";
    }
    // Each command must change the points, add exactly one step and carry that step's text. Ctrl+Z
    // must bring back both the points and the drawing. Ctrl+Y and Ctrl+Shift+Z must each redo it.
    void commandsUndoAndRedo() {
        QFETCH(QString, command);
        QFETCH(QString, step);
        const std::vector<GravPoint> before = Points();
        const QImage imageBefore = Area()->Image();
        const int steps = form->Session().History().Count();
        if (command == "place") {
            PlacePoint(500, 400, "3");
        } else if (command == "clear") {
            Action("mnuGravClear")->trigger();
        } else {
            // The two points from init are unsaved, so Open first asks through MayReplace. Discard
            // lets it go on to the file dialog.
            desktop->QueueMessage(MessageAnswer::Discard); // the placed points are unsaved
            desktop->QueueOpen(FileChoice::Chosen(
                WriteGrav("one.grav", " 0 \r\n 0.5 \r\n 0.25 \r\n 7 \r\n 1 \r\n-----\r\n"), "one.grav"));
            Action("mnuFileOpen")->trigger();
        }
        const std::vector<GravPoint> after = Points();
        const QImage imageAfter = Area()->Image();
        QVERIFY(after != before);
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), step);

        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Points(), before);
        QCOMPARE(Area()->Image(), imageBefore);
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(Points(), after);
        if (command != "open") // an opened file's field is rendered again with F5
            QCOMPARE(Area()->Image(), imageAfter);
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(Points(), after);
    }

    // None of these may add a step: a cancelled Open, an Open whose file fails to read, a right
    // click, and a Render. Each QueueMessage() with no answer stands for a message that only needs
    // acknowledging, such as the warning for the bad file.
    void refusedAndCancelledCommandsAreNoStep() {
        const int steps = form->Session().History().Count();
        desktop->QueueMessage(MessageAnswer::Discard); // the placed points are unsaved
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Action("mnuFileOpen")->trigger();
        desktop->QueueMessage(MessageAnswer::Discard);
        desktop->QueueOpen(FileChoice::Chosen(WriteGrav("bad.grav", " 300 \r\n"), "bad.grav"));
        desktop->QueueMessage();
        Action("mnuFileOpen")->trigger();
        // Form_MouseDown only updates the cursor fraction for any button but the left, then
        // returns.
        QTest::mouseClick(Area(), Qt::RightButton, {}, QPoint(50, 50));
        Action("mnuGravRender")->trigger();
        QCOMPARE(form->Session().History().Count(), steps);
        Action("mnuGravClear")->trigger();
        // Only the first Clear adds a step. The second finds the set already empty, and the
        // history count must stay at steps + 1.
        Action("mnuGravClear")->trigger(); // nothing left to clear
        QCOMPARE(form->Session().History().Count(), steps + 1);
    }

    // Trace: after init there are 2 points; Save makes them clean; a third point makes the set
    // modified; undo returns to 2 points, which is clean again; a second undo leaves 1 point,
    // which is modified.
    void cleanAfterOpenAndSaveAndUndoBackToThem() {
        QVERIFY(form->Session().IsModified());
        desktop->QueueSave(FileChoice::Chosen(dir.filePath("saved").toStdString(), "saved"));
        Action("mnuFileSave")->trigger();
        QVERIFY(!form->Session().IsModified());
        PlacePoint(10, 10, "1");
        QVERIFY(form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(form->Session().IsModified());

        desktop->QueueMessage(MessageAnswer::Discard); // two steps back from the saved points
        desktop->QueueOpen(FileChoice::Chosen(dir.filePath("saved.grav").toStdString(), "saved.grav"));
        // Reopening the saved file gives 2 points, and LoadGravFile marks them saved. Undo of the
        // Open returns the 1 point that was in hand, which is modified.
        Action("mnuFileOpen")->trigger();
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(form->Session().IsModified());
        QCOMPARE(form->Document().Count(), 1);
    }

    // The shared rows give the columns answer, saveWorks and closes.
    void closeAsksBeforeUnsavedPointsAreLost_data() { wright::testing::AddScriptedCloseQuestionRows(); }
    void closeAsksBeforeUnsavedPointsAreLost() {
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, closes);
        // The path is named after the data tag, so the rows write to different files. The save
        // check looks for that name with ".grav" added.
        const std::string saved = dir.filePath(QTest::currentDataTag()).toStdString();
        desktop->QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save)) {
            desktop->QueueSave(saveWorks ? FileChoice::Chosen(saved, QTest::currentDataTag())
                                         : FileChoice::Cancel());
            if (!saveWorks)
                desktop->QueueMessage(); // "Save cancelled, file not saved."
        }
        Action("mnuFileExit")->trigger();
        // The two strength prompts from init come first, which puts the close question at index 2.
        QCOMPARE(desktop->shown[2].text, std::string("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(QFileInfo::exists(QString::fromStdString(saved + ".grav")),
                 answer == int(MessageAnswer::Save) && saveWorks);
    }

    // Open over unsaved points asks first, in the close question's words: Cancel leaves everything
    // (no dialog, the points, the drawing, the caption, the history); Save saves them first; Discard
    // opens, and one Ctrl+Z still brings them back.
    void openOverUnsavedPointsAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(MessageAnswer::Cancel);
        QTest::newRow("discard") << int(MessageAnswer::Discard);
        QTest::newRow("save") << int(MessageAnswer::Save);
    }
    void openOverUnsavedPointsAsksFirst() {
        QFETCH(int, answer);
        const std::vector<GravPoint> before = Points();
        const QImage imageBefore = Area()->Image();
        const QString captionBefore = form->windowTitle();
        const int steps = form->Session().History().Count();
        // The file holds one point, which the Count of 1 after the Open confirms.
        const std::string file = WriteGrav("one.grav", " 0 \r\n 0.5 \r\n 0.25 \r\n 7 \r\n 1 \r\n-----\r\n");
        const std::string saved = dir.filePath("kept").toStdString();
        desktop->QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save))
            desktop->QueueSave(FileChoice::Chosen(saved, "kept"));
        // Cancel returns from mnuFileOpen_Click before the file dialog runs, so only the other two
        // answers queue a file to open.
        if (answer != int(MessageAnswer::Cancel))
            desktop->QueueOpen(FileChoice::Chosen(file, "one.grav"));
        Action("mnuFileOpen")->trigger();

        QCOMPARE(desktop->shown.at(2).text, std::string("Save changes before closing?"));
        QCOMPARE(desktop->shown.at(2).buttons, wright::MessageButtons::SaveDiscardCancel);
        if (answer == int(MessageAnswer::Cancel)) {
            QCOMPARE(desktop->shown.size(), size_t(3));
            QCOMPARE(Points(), before);
            QCOMPARE(Area()->Image(), imageBefore);
            QCOMPARE(form->windowTitle(), captionBefore);
            QCOMPARE(form->Session().History().Count(), steps);
            QVERIFY(form->Session().IsModified());
            // The only file action so far is the cancelled Open, so no path is set.
            QVERIFY(form->GravPath().empty());
            return;
        }
        QCOMPARE(form->Document().Count(), 1);
        QCOMPARE(form->GravPath(), file);
        // The points just read are the clean state, because LoadGravFile calls MarkSaved once the
        // read succeeds.
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(QFileInfo::exists(QString::fromStdString(saved + ".grav")),
                 answer == int(MessageAnswer::Save));
        // The Open is a single step, so one undo brings back the two points from init, even when
        // they were saved first.
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Points(), before);
    }

    // Saving first leaves nothing unsaved. ForgetShown drops the save's record, so any message
    // shown by the close would be counted.
    void closeIsSilentWithNothingUnsaved() {
        desktop->QueueSave(FileChoice::Chosen(dir.filePath("x").toStdString(), "x"));
        Action("mnuFileSave")->trigger();
        desktop->ForgetShown();
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(desktop->shown.empty());
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot of
// FieldUndoTest.
QTEST_MAIN(FieldUndoTest)
#include "ui_undo.moc"
