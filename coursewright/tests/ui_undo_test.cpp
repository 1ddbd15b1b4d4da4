// Undo and redo in the track window: every click and command that changes the track one step that puts
// back the track and all the window shows of it (saved byte for byte as before); the clean state; the
// question before a track is closed away (scripted desktop).
#include "canvas.h"
#include "closequestion.h"
#include "frmeditormain.h"
#include "paths.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"
#include "trackshown.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using course::FrmEditorMain;
using course::testing::Shown;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class TrackUndoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;

    template <typename W = QWidget> W* Find(const char* name) { return form->findChild<W*>(name); }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form->Pic1(), button, {}, QPoint(x, y));
    }
    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    void Mode(int index) {
        QTest::mouseClick(Find<QRadioButton>(QString("Opt1_%1").arg(index).toLatin1()), Qt::LeftButton);
    }
    void Keys(QKeyCombination keys) { QTest::keyClick(form->Pic1(), keys.key(), keys.keyboardModifiers()); }
    Shown Now() { return course::testing::Now(*form); }
    // A click on an entry of a list, as a user picks it.
    void Pick(const char* list, int row) {
        auto* l = Find<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    // A key goes where the user's key would: to the control with the focus.
    void Type(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    std::string SaveAs(const std::string& name) {
        desktop->QueueSave(FileChoice::Chosen(dir->File(name), name));
        Press("Command4");
        return wright::ReadWholeFile(dir->File(name + ".Track"));
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("course-undo");
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Two checkpoints, a fence of three points, one AI path point; checkpoint mode.
        Click(100, 100);
        Click(100, 150);
        Click(300, 100);
        Click(300, 150);
        Press("Command1");
        Click(50, 50);
        Click(600, 50);
        Click(600, 400);
        Mode(2);
        Click(200, 300);
        Click(200, 350);
        Click(220, 325);
        Mode(0);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    void commandsUndoAndRedo_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::newRow("checkpoint end") << "checkpoint"
                                        << "Place checkpoint";
        QTest::newRow("fence point") << "fence"
                                     << "Add fence point";
        QTest::newRow("close fence") << "close"
                                     << "Close fence";
        QTest::newRow("path click") << "path"
                                    << "Place path point";
        QTest::newRow("backspace") << "backspace"
                                   << "Take back";
        QTest::newRow("add fence") << "Command1"
                                   << "Add fence";
        QTest::newRow("delete fence") << "Command2"
                                      << "Delete fence";
        QTest::newRow("new") << "Command7"
                             << "New";
        QTest::newRow("laps box") << "laps"
                                  << "Edit laps";
        QTest::newRow("screen wrapping") << "wrap"
                                         << "Screen wrapping";
        QTest::newRow("load") << "load"
                              << "Load";
    }
    void commandsUndoAndRedo() {
        QFETCH(QString, command);
        QFETCH(QString, step);
        const std::string savedBefore = SaveAs("before");
        QVERIFY(!savedBefore.empty());
        if (command == "fence" || command == "close" || command == "Command2")
            Mode(1);
        if (command == "path")
            Mode(2);
        const Shown before = Now();
        const int steps = form->Session().History().Count();
        if (command == "checkpoint" || command == "fence" || command == "path") {
            Click(400, 200);
        } else if (command == "close") {
            Click(400, 200, Qt::RightButton);
        } else if (command == "backspace") {
            QTest::keyClick(form.get(), Qt::Key_Backspace);
        } else if (command == "laps") {
            auto* box = Find<QLineEdit>("Text1");
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClicks(box, "12");
            QTest::keyClick(box, Qt::Key_Return);
            Press("Command6"); // Refresh: the box's edit ends as the button takes the focus
        } else if (command == "wrap") {
            QTest::mouseClick(Find<QCheckBox>("Check1"), Qt::LeftButton);
        } else if (command == "load") {
            Press("Command7");
            desktop->QueueMessage(MessageAnswer::Discard); // the New is unsaved work
            desktop->QueueOpen(FileChoice::Chosen(dir->File("before.Track"), "before.Track"));
            Press("Command3");
            QCOMPARE(form->Session().History().Count(), steps + 2);
        } else {
            Press(command.toLatin1().constData());
        }
        const Shown after = Now();
        QVERIFY(!after.SameTrack(before) || command == "load");
        QCOMPARE(form->Session().History().UndoText(), step);
        if (command == "load") {
            Keys(Qt::CTRL | Qt::Key_Z); // the Load
            Keys(Qt::CTRL | Qt::Key_Z); // the New
        } else {
            QCOMPARE(form->Session().History().Count(), steps + 1);
            Keys(Qt::CTRL | Qt::Key_Z);
        }
        QVERIFY2(Now().SameTrack(before), qPrintable(course::testing::Differences(Now(), before)));
        // The caption shows the description of the track put back (New had made it NewTrack).
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
        QCOMPARE(SaveAs("undone"), savedBefore);
        Keys(Qt::CTRL | Qt::Key_Y);
        if (command == "load")
            Keys(Qt::CTRL | Qt::Key_Y);
        QVERIFY(Now().track == after.track);
        QCOMPARE(Now().lists, after.lists);
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QVERIFY(Now().track == after.track);
    }

    void refusedCommandsAndArmingAreNoStep() {
        const int steps = form->Session().History().Count();
        desktop->QueueMessage(MessageAnswer::Discard); // the work is unsaved
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("Command3");
        Press("Command6");  // Refresh
        Press("Command12"); // Set Center: armed only
        QCOMPARE(form->Session().History().Count(), steps);
        Keys(Qt::CTRL | Qt::Key_Z); // and dropped by undo, with the stage it set
        QVERIFY(!form->State().SetCentreArmed);
        QCOMPARE(form->State().PathStage, int16_t(2)); // before the centre click of the set-up
    }

    // Set Center arms the centre click. Undoing the click it armed gives back both, so the next click
    // moves the centre again: it never completes a path point whose gate was never placed.
    void undoGivesBackSetCenterWithItsStage() {
        auto& doc = form->Document();
        Mode(2);
        Click(150, 300);
        Click(150, 400);
        Click(170, 350);
        QCOMPARE(doc.PathCount(), int16_t(2));
        Press("Command12");
        Click(250, 350);
        QCOMPARE(doc.Paths()[1].CentreX, 250.f);
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(form->State().SetCentreArmed);
        QCOMPARE(form->State().PathStage, int16_t(2));
        QCOMPARE(doc.Paths()[1].CentreX, 170.f);
        Click(400, 100);
        QCOMPARE(doc.PathCount(), int16_t(2));
        QCOMPARE(Find<QListWidget>("List3")->count(), 2);
        QCOMPARE(doc.Paths()[1].CentreX, 400.f);
        QCOMPARE(doc.Paths()[1].CentreY, 100.f);
        // Undone and redone: the arming goes and comes with the stage.
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::Key_Y);
        QVERIFY(!form->State().SetCentreArmed);
        QCOMPARE(form->State().PathStage, int16_t(0));
        QCOMPARE(doc.PathCount(), int16_t(2));
    }

    // The entry picked in a list is where the change was made, and undo and redo pick it again: the next
    // click goes to that fence, Set Center to that path point. The list marks the entry the next click
    // goes to, always: Ctrl with a click cannot unmark it, and a redraw (F5), which selects the last
    // entries, is no step of its own.
    void undoAndRedoKeepTheEntriesPicked() {
        auto& doc = form->Document();
        auto* list2 = Find<QListWidget>("List2");
        Press("Command1");
        Click(400, 100);
        Click(450, 100);
        Pick("List2", 0);
        Click(300, 150);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(3));
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(list2->currentRow(), 0);
        QVERIFY(Now().MarksWhatTheTrackHolds());
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(list2->currentRow(), 0);
        QVERIFY(Now().MarksWhatTheTrackHolds());
        Click(310, 160);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(4));
        QCOMPARE(doc.Fences()[1].LastPoint(), int16_t(1));

        QTest::mouseClick(list2->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list2->visualItemRect(list2->item(0)).center());
        QCOMPARE(list2->selectedItems(), QList<QListWidgetItem*>{list2->item(0)});
        QVERIFY(Now().MarksWhatTheTrackHolds());
        Click(320, 170);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(5));

        const int steps = form->Session().History().Count();
        Keys(Qt::Key_F5);
        QCOMPARE(form->Session().History().Count(), steps);
        QCOMPARE(list2->currentRow(), 1);
        QVERIFY(Now().MarksWhatTheTrackHolds());
        Keys(Qt::CTRL | Qt::Key_Z); // the point added to fence 0, and with it the pick of fence 0
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(4));
        QCOMPARE(list2->currentRow(), 0);
        QVERIFY(Now().MarksWhatTheTrackHolds());
        Click(330, 180);
        QCOMPARE(doc.Fences()[0].LastPoint(), int16_t(5));
        QCOMPARE(doc.Fences()[1].LastPoint(), int16_t(1));

        Mode(2);
        Click(150, 300);
        Click(150, 400);
        Click(170, 350);
        Pick("List3", 0);
        Press("Command12");
        Click(250, 350); // Path 0's centre
        QCOMPARE(doc.Paths()[0].CentreX, 250.f);
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Find<QListWidget>("List3")->currentRow(), 0);
        Click(260, 360);
        QCOMPARE(doc.Paths()[0].CentreX, 260.f);
        QCOMPARE(doc.Paths()[1].CentreX, 170.f);
        // Redone: as the click left the list, whose redraw selected the last entry.
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Find<QListWidget>("List3")->currentRow(), 0);
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(Find<QListWidget>("List3")->currentRow(), 1);
    }

    // A click on the canvas or on a button takes the keys from the box typed in: a Backspace then takes
    // back a placement and leaves the box as typed.
    void aClickTakesTheKeysFromABox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("canvas");
        for (const char* box : {"Text1", "Text2", "Text3"}) {
            QTest::newRow(QByteArray(box) + " canvas") << box << true;
            QTest::newRow(QByteArray(box) + " button") << box << false;
        }
    }
    void aClickTakesTheKeysFromABox() {
        QFETCH(QString, box);
        QFETCH(bool, canvas);
        auto& doc = form->Document();
        auto* edit = Find<QLineEdit>(box.toLatin1());
        const QString before = edit->text();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, "42");
        // Two checkpoints placed, or Refresh pressed.
        const int ends = canvas ? 4 : 0;
        for (int i = 0; i < ends; ++i)
            Click(400 + 50 * (i / 2), 100 + 50 * (i % 2));
        if (!canvas)
            Press("Command6");
        QCOMPARE(doc.CheckpointCount(), int16_t(2 + ends / 2));
        Type(Qt::Key_Backspace);
        QCOMPARE(doc.CheckpointCount(), int16_t(1 + ends / 2));
        QCOMPARE(edit->text(), QString("42"));
        // Each Ctrl+Z one step: the Backspace, the ends placed, then the box's edit.
        for (int i = 0; i < 1 + ends; ++i)
            Type(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc.CheckpointCount(), int16_t(2));
        QCOMPARE(edit->text(), QString("42"));
        Type(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), before);
    }

    // A box's edit that has become a step leaves the box nothing of its own to take back: Ctrl+Z there
    // takes the step back, and the next one never puts the typing back.
    void ctrlZInABoxAfterItsEditTakesTheStepBack() {
        auto* laps = Find<QLineEdit>("Text1");
        QTest::mouseClick(laps, Qt::LeftButton);
        laps->selectAll();
        QTest::keyClicks(laps, "12");
        QTest::keyClick(laps, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), laps);
        QCOMPARE(form->Session().History().UndoText(), QString("Edit laps"));
        Type(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(laps->text(), QString("3"));
        QCOMPARE(form->Session().History().RedoText(), QString("Edit laps"));
        Type(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(laps->text(), QString("3"));
        QCOMPARE(form->Session().History().RedoText(), QString("Place path point"));
    }

    void cleanAfterSaveAndLoadAndUndoBackToThem() {
        QVERIFY(form->Session().IsModified());
        SaveAs("a");
        QVERIFY(!form->Session().IsModified());
        Click(10, 10);
        QVERIFY(form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
        Press("Command7");
        desktop->QueueMessage(MessageAnswer::Discard); // the New is unsaved work
        desktop->QueueOpen(FileChoice::Chosen(dir->File("a.Track"), "a.Track"));
        Press("Command3");
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(form->Session().IsModified());
    }

    // New and Load over unsaved work ask the close question first. Cancel, or a Save that does not go
    // through, leaves everything as it was; Save and Discard let the command go on.
    void newAndLoadAskBeforeReplacingUnsavedWork_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("replaced");
        for (const char* command : {"Command7", "Command3"}) {
            const QByteArray name = command == QString("Command7") ? "New " : "Load ";
            QTest::newRow(name + "save") << command << int(MessageAnswer::Save) << true << true;
            QTest::newRow(name + "save cancelled") << command << int(MessageAnswer::Save) << false << false;
            QTest::newRow(name + "discard") << command << int(MessageAnswer::Discard) << true << true;
            QTest::newRow(name + "cancel") << command << int(MessageAnswer::Cancel) << true << false;
        }
    }
    void newAndLoadAskBeforeReplacingUnsavedWork() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, replaced);
        SaveAs("other");
        Click(400, 400); // unsaved: half a checkpoint
        const Shown before = Now();
        const int steps = form->Session().History().Count();
        desktop->ForgetShown();
        desktop->QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save)) {
            desktop->QueueSave(saveWorks ? FileChoice::Chosen(dir->File("kept"), "kept")
                                         : FileChoice::Cancel());
            if (!saveWorks)
                desktop->QueueMessage(); // the dialog's own "cancelled" message
        }
        if (replaced && command == "Command3")
            desktop->QueueOpen(FileChoice::Chosen(dir->File("other.Track"), "other.Track"));
        Press(command.toLatin1());
        QCOMPARE(desktop->Messages().at(0), std::string("Save changes before closing?"));
        QCOMPARE(std::filesystem::exists(dir->File("kept.Track")),
                 answer == int(MessageAnswer::Save) && saveWorks);
        if (!replaced) {
            QVERIFY2(Now() == before, qPrintable(course::testing::Differences(Now(), before)));
            QCOMPARE(form->Session().History().Count(), steps);
            QVERIFY(form->Session().IsModified());
            return;
        }
        QCOMPARE(form->Session().History().UndoText(),
                 command == "Command7" ? QString("New") : QString("Load"));
        Keys(Qt::CTRL | Qt::Key_Z); // the replaced work is a Ctrl+Z away still
        QVERIFY(Now().SameTrack(before));
    }

    void closeAsks_data() { wright::testing::AddScriptedCloseQuestionRows(); }
    void closeAsks() {
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, closes);
        desktop->QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save)) {
            desktop->QueueSave(saveWorks ? FileChoice::Chosen(dir->File("kept"), "kept")
                                         : FileChoice::Cancel());
            if (!saveWorks)
                desktop->QueueMessage(); // the dialog's own "cancelled" message
        }
        desktop->ForgetShown();
        form->close();
        QCOMPARE(desktop->Messages().at(0), std::string("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(std::filesystem::exists(dir->File("kept.Track")),
                 answer == int(MessageAnswer::Save) && saveWorks);
    }
};

QTEST_MAIN(TrackUndoTest)
#include "ui_undo_test.moc"
