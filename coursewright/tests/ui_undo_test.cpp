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

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using course::FrmEditorMain;
using course::TrackSnapshot;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

namespace {

// All the window shows of its track.
struct Shown {
    TrackSnapshot track;
    QStringList lists; // every entry of the three lists, and which is selected
    QImage canvas;
    bool fenceControls = false;
    bool operator==(const Shown& o) const {
        return track == o.track && lists == o.lists && canvas == o.canvas && fenceControls == o.fenceControls;
    }
};

} // namespace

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
    Shown Now() {
        Shown s;
        s.track = course::SnapshotTrack(form->Document(), {});
        s.track.Laps = Find<QLineEdit>("Text1")->text().toStdString();
        s.track.Rescale = Find<QLineEdit>("Text2")->text().toStdString();
        s.track.Description = Find<QLineEdit>("Text3")->text().toStdString();
        s.track.ScreenWrapping = Find<QCheckBox>("Check1")->isChecked();
        s.track.SecondEndPending = form->State().SecondEndPending;
        s.track.PathStage = form->State().PathStage;
        for (const char* name : {"List1", "List2", "List3"}) {
            auto* list = Find<QListWidget>(name);
            for (int i = 0; i < list->count(); ++i)
                s.lists << list->item(i)->text() + (i == list->currentRow() ? "*" : "");
            s.lists << "|";
        }
        s.canvas = form->Pic1()->Image();
        s.fenceControls = !Find<QRadioButton>("Opt1_1")->isHidden();
        return s;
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
        const int steps = form->History().Count();
        if (command == "checkpoint" || command == "fence" || command == "path") {
            Click(400, 200);
        } else if (command == "close") {
            Click(400, 200, Qt::RightButton);
        } else if (command == "backspace") {
            QTest::keyClick(form.get(), Qt::Key_Backspace);
        } else if (command == "laps") {
            auto* box = Find<QLineEdit>("Text1");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "12");
            QTest::keyClick(box, Qt::Key_Return);
            form->Pic1()->setFocus();
        } else if (command == "wrap") {
            QTest::mouseClick(Find<QCheckBox>("Check1"), Qt::LeftButton);
        } else if (command == "load") {
            desktop->QueueOpen(FileChoice::Chosen(dir->File("before.Track"), "before.Track"));
            Press("Command7");
            Press("Command3");
            QCOMPARE(form->History().Count(), steps + 2);
        } else {
            Press(command.toLatin1().constData());
        }
        const Shown after = Now();
        QVERIFY(!(after == before) || command == "load");
        QCOMPARE(form->History().UndoText(), step);
        if (command == "load") {
            Keys(Qt::CTRL | Qt::Key_Z); // the Load
            Keys(Qt::CTRL | Qt::Key_Z); // the New
        } else {
            QCOMPARE(form->History().Count(), steps + 1);
            Keys(Qt::CTRL | Qt::Key_Z);
        }
        QVERIFY(Now() == before);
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
        const int steps = form->History().Count();
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("Command3");
        Press("Command6");  // Refresh
        Press("Command12"); // Set Center: armed only
        QCOMPARE(form->History().Count(), steps);
        Keys(Qt::CTRL | Qt::Key_Z); // and dropped by undo
        QVERIFY(!form->State().SetCentreArmed);
    }

    void cleanAfterSaveAndLoadAndUndoBackToThem() {
        QVERIFY(form->IsModified());
        SaveAs("a");
        QVERIFY(!form->IsModified());
        Click(10, 10);
        QVERIFY(form->IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->IsModified());
        Press("Command7");
        desktop->QueueOpen(FileChoice::Chosen(dir->File("a.Track"), "a.Track"));
        Press("Command3");
        QVERIFY(!form->IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(form->IsModified());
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
