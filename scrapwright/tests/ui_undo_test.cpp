// Undo and redo in the junk window: every command one step that puts back the tree and all the window
// shows of it (saved byte for byte as before); the clean state; the question before a tree is closed away.
#include "canvas.h"
#include "closequestion.h"
#include "form1.h"
#include "form2.h"
#include "junkwindowview.h"
#include "paths.h"
#include "safefile.h"
#include "scripteddesktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <map>

using namespace scrap;
using scrap::testing::FilesIn;
using scrap::testing::Shown;
using scrap::testing::ShownIn;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
namespace fs = std::filesystem;

namespace {} // namespace

class JunkUndoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;
    fs::path tmp;

    template <typename T> T* W(const char* name) { return form->findChild<T*>(name); }
    void Press(const char* button) { QTest::mouseClick(W<QPushButton>(button), Qt::LeftButton); }
    void ClickCanvas(int x, int y) { QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(x, y)); }
    void SelectNode(int n) {
        QTreeWidget* tree = form->TreeView1();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(form->NodeItem(n)).center());
    }
    void Chunk(const char* entry) { form->findChild<QAction*>(entry)->trigger(); }
    void Keys(QKeyCombination keys) { QTest::keyClick(form->Pic1(), keys.key(), keys.keyboardModifiers()); }
    Shown Now() { return ShownIn(*form); }
    // Saves the tree into a fresh folder and gives the files written.
    std::map<std::string, std::string> Saved(const char* name) {
        const fs::path folder = tmp / name;
        fs::create_directories(folder);
        if (!form->SaveJunkTree(folder.string() + "/"))
            return {};
        return FilesIn(folder);
    }

private slots:
    void init() {
        tmp = fs::temp_directory_path() / ("scrap-undo-" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp / "Junk");
        wright::SetProgramFolder(tmp.string());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A root outline of three vertices and a chunk under it with one vertex; the root current.
        ClickCanvas(150, 100);
        ClickCanvas(250, 250);
        ClickCanvas(100, 260);
        W<QLineEdit>("Text1")->setText("Rock");
        Press("cmdRename");
        Chunk("mnuNewRock");
        SelectNode(2);
        ClickCanvas(300, 300);
        ClickCanvas(320, 300); // two vertices: selecting a piece of one empties its outline
        SelectNode(1);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        fs::remove_all(tmp);
    }

    void commandsUndoAndRedo_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::newRow("add vertex") << "add"
                                    << "Add vertex";
        QTest::newRow("delete vertex") << "cmdDrawDel"
                                       << "Delete vertex";
        QTest::newRow("end outline") << "cmdDrawEnd"
                                     << "End outline";
        QTest::newRow("new outline") << "cmdDrawNew"
                                     << "New outline";
        QTest::newRow("auto centre") << "cmdAutoCenter"
                                     << "Auto centre";
        QTest::newRow("place centre") << "centre"
                                      << "Move centre";
        QTest::newRow("move piece") << "move"
                                    << "Move piece";
        QTest::newRow("offset") << "Command4"
                                << "Move offset";
        QTest::newRow("hit points box") << "box"
                                        << "Edit hit points";
        QTest::newRow("set all hit points") << "Command2"
                                            << "Set all hit points";
        QTest::newRow("set all scores") << "Command7"
                                        << "Set all scores";
        QTest::newRow("generate") << "Command9"
                                  << "Generate";
        QTest::newRow("new chunk") << "mnuNewRock"
                                   << "New chunk";
        QTest::newRow("delete chunk") << "mnuDeleteRock"
                                      << "Delete chunk";
        QTest::newRow("rename") << "cmdRename"
                                << "Rename";
        QTest::newRow("clear all") << "Command8"
                                   << "Clear All";
        QTest::newRow("load") << "load"
                              << "Load";
    }
    void commandsUndoAndRedo() {
        QFETCH(QString, command);
        QFETCH(QString, step);
        const auto savedBefore = Saved("before"); // also puts the child counts right, as saves do
        QVERIFY(!savedBefore.empty());
        if (command == "mnuDeleteRock")
            SelectNode(2);
        if (command == "cmdRename")
            W<QLineEdit>("Text1")->setText("Stone"); // typing a name is no step; the Rename is
        const Shown before = Now();
        const int steps = form->History().Count();
        if (command == "add") {
            ClickCanvas(200, 120);
        } else if (command == "centre") {
            Press("cmdDrawCenter");
            ClickCanvas(180, 180);
        } else if (command == "move") {
            Press("Command1");
            ClickCanvas(180, 180);
            ClickCanvas(190, 170);
        } else if (command == "box") {
            auto* box = W<QLineEdit>("Text4");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "25");
            QTest::keyClick(box, Qt::Key_Return);
        } else if (command == "Command2") {
            desktop->QueueInput("7");
            Press("Command2");
        } else if (command == "Command7") {
            desktop->QueueMessage(MessageAnswer::Yes);
            desktop->QueueInput("9");
            Press("Command7");
        } else if (command == "Command9") {
            form->SetRandomSource([calls = 0]() mutable { return ++calls % 2 ? 0.5f : 0.3f; });
            Press("Command9");
        } else if (command.startsWith("mnu")) {
            Chunk(command.toLatin1().constData());
        } else if (command == "load") {
            const std::string root = (tmp / "before" / "_Rock.Junk").string();
            desktop->QueueOpen(FileChoice::Chosen(root, "_Rock.Junk"));
            Press("Command8");
            Press("cmdLoad");
            QVERIFY(form->History().Count() == steps + 1 || form->History().Count() == steps + 2);
            Keys(Qt::CTRL | Qt::Key_Z); // the Load
            const Shown cleared = Now();
            Keys(Qt::CTRL | Qt::Key_Y);
            QCOMPARE(form->Document().PieceCount, 2);
            Keys(Qt::CTRL | Qt::Key_Z);
            QVERIFY(Now() == cleared);
            Keys(Qt::CTRL | Qt::Key_Z); // the Clear All
            QVERIFY(Now() == before);
            Keys(Qt::CTRL | Qt::Key_Y);
            Keys(Qt::CTRL | Qt::Key_Y);
            QCOMPARE(form->History().UndoText(), step);
            return;
        } else {
            Press(command.toLatin1().constData());
        }
        const Shown after = Now();
        QVERIFY(!(after == before));
        QCOMPARE(form->History().Count(), steps + 1);
        QCOMPARE(form->History().UndoText(), step);

        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(Now() == before);
        QCOMPARE(Saved("undone"), savedBefore);
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(Now().tree, after.tree);
        QCOMPARE(Now().nodes, after.nodes);
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(Now().tree, after.tree);
    }

    void refusedAndCancelledCommandsAreNoStep() {
        const int steps = form->History().Count();
        desktop->QueueInput(""); // a cancelled hit points box
        Press("Command2");
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("cmdLoad");
        W<QLineEdit>("Text7_0")->setText("x");
        desktop->QueueMessage();
        Press("Command9");      // refused: not a number
        Press("cmdDrawCenter"); // armed only
        Press("cmdRefresh");
        QCOMPARE(form->History().Count(), steps);
        Keys(Qt::CTRL | Qt::Key_Z); // drops the armed Place Center
        QVERIFY(!form->PlaceCentreArmed);
    }

    void typingInABoxIsOneStepAndTheBoxKeepsItsKeys() {
        auto* box = W<QLineEdit>("Text5");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "123");
        QCOMPARE(form->Document().Current().Score, 123);
        const int steps = form->History().Count();
        const int vertices = form->Document().Current().LastIndex;
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); // the box's own undo, while it has the focus
        QCOMPARE(box->text(), QString("10"));
        QCOMPARE(form->Document().Current().LastIndex, vertices);
        box->end(false);
        QTest::keyClicks(box, "7");
        QTest::keyClicks(box, "7");
        Press("cmdRefresh"); // the edit ends as the button takes the focus: one step for the box
        QCOMPARE(form->Document().Current().Score, 1077);
        QCOMPARE(form->History().Count(), steps + 1);
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(form->Document().Current().Score, 10);
        QCOMPARE(box->text(), QString("10"));
    }

    // A click on the canvas or on a button takes the keys from the box typed in and ends its edit for
    // good: each Ctrl+Z then takes back one step, and none puts the typed value back.
    void aClickTakesTheKeysFromTheBoxTypedIn_data() {
        QTest::addColumn<bool>("canvas");
        QTest::newRow("canvas") << true;
        QTest::newRow("+x") << false;
    }
    void aClickTakesTheKeysFromTheBoxTypedIn() {
        QFETCH(bool, canvas);
        auto* hitPoints = W<QLineEdit>("Text4");
        const QString before = hitPoints->text();
        QTest::mouseClick(hitPoints, Qt::LeftButton);
        hitPoints->selectAll();
        QTest::keyClicks(hitPoints, "55");
        for (int i = 0; i < 2; ++i) {
            if (canvas)
                ClickCanvas(60 + 40 * i, 60);
            else
                Press("Command4"); // +x
        }
        QVERIFY(QApplication::focusWidget() != hitPoints);
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            seen << hitPoints->text();
        }
        // The two clicks, the 55, then the steps before it: the 55 never comes back.
        QCOMPARE(seen.mid(0, 3), QStringList({"55", "55", before}));
        QVERIFY2(!seen.mid(3).contains("55"), qPrintable(seen.join(" ")));
    }

    // The name box has the focus from the start; with no typing of its own to take back, Ctrl+Z pressed
    // there after a click on the canvas takes the click back.
    void aBoxWithNothingToUndoLeavesTheKeysToTheWindow() {
        auto* name = W<QLineEdit>("Text1");
        name->setFocus();
        name->setText("Rock"); // set by the program: no typing of its own
        const int vertices = form->Document().Current().LastIndex;
        ClickCanvas(60, 60);
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Document().Current().LastIndex, vertices);
        QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form->Document().Current().LastIndex, vertices + 1);
    }

    void cleanAfterSaveAndLoadAndUndoBackToThem() {
        QVERIFY(form->IsModified());
        QVERIFY(!Saved("a").empty());
        QVERIFY(!form->IsModified());
        ClickCanvas(20, 20);
        QVERIFY(form->IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->IsModified());
        desktop->QueueOpen(FileChoice::Chosen((tmp / "a" / "_Rock.Junk").string(), "_Rock.Junk"));
        Press("cmdLoad");
        QVERIFY(!form->IsModified());
        Press("Command8");
        QVERIFY(form->IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->IsModified());
    }

    void closeAsks_data() { wright::testing::AddScriptedCloseQuestionRows(); }
    void closeAsks() {
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, closes);
        const fs::path out = tmp / "out";
        fs::create_directories(out);
        desktop->QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save)) {
            Form2* folderWindow = form->SaveFolderDialog();
            QTimer::singleShot(0, folderWindow, [folderWindow, out, saveWorks] {
                folderWindow->SetFolder(QString::fromStdString(out.string()));
                QTest::mouseClick(folderWindow->findChild<QPushButton*>(saveWorks ? "Command8" : "Command9"),
                                  Qt::LeftButton);
            });
        }
        desktop->ForgetShown();
        form->close();
        QCOMPARE(desktop->Messages().at(0), std::string("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(fs::exists(out / "_Rock.Junk"), answer == int(MessageAnswer::Save) && saveWorks);
    }
};

QTEST_MAIN(JunkUndoTest)
#include "ui_undo_test.moc"
