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
        const Shown before = Now();
        // Typing a name is no step; the Rename is, and its undo puts back the name from before the typing.
        if (command == "cmdRename")
            W<QLineEdit>("Text1")->setText("Stone");
        const int steps = form->Session().History().Count();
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
            desktop->QueueMessage(MessageAnswer::Discard); // the cleared tree is unsaved work
            desktop->QueueOpen(FileChoice::Chosen(root, "_Rock.Junk"));
            Press("Command8");
            Press("cmdLoad");
            const int count = form->Session().History().Count();
            QVERIFY(count == steps + 1 || count == steps + 2);
            Keys(Qt::CTRL | Qt::Key_Z); // the Load
            const Shown cleared = Now();
            Keys(Qt::CTRL | Qt::Key_Y);
            QCOMPARE(form->Document().PieceCount(), 2);
            Keys(Qt::CTRL | Qt::Key_Z);
            QVERIFY(Now() == cleared);
            Keys(Qt::CTRL | Qt::Key_Z); // the Clear All
            QVERIFY(Now() == before);
            Keys(Qt::CTRL | Qt::Key_Y);
            Keys(Qt::CTRL | Qt::Key_Y);
            QCOMPARE(form->Session().History().UndoText(), step);
            return;
        } else {
            Press(command.toLatin1().constData());
        }
        const Shown after = Now();
        QVERIFY(!(after == before));
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), step);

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
        const int steps = form->Session().History().Count();
        desktop->QueueInput(""); // a cancelled hit points box
        Press("Command2");
        desktop->QueueMessage(MessageAnswer::Discard); // over unsaved work, the load asks first
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("cmdLoad");
        W<QLineEdit>("Text7_0")->setText("x");
        desktop->QueueMessage();
        Press("Command9");      // refused: not a number
        Press("cmdDrawCenter"); // armed only
        Press("Command1");
        ClickCanvas(100, 100); // the first click of a move
        Press("cmdRefresh");
        QCOMPARE(form->Session().History().Count(), steps);
        QVERIFY(form->MoveHasStart);
        // Undo drops the armed Place Center and the move with its first click, together.
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->PlaceCentreArmed);
        QVERIFY(!form->MoveArmed && !form->MoveHasStart);
    }

    void typingInABoxIsOneStepAndTheBoxKeepsItsKeys() {
        auto* box = W<QLineEdit>("Text5");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "123");
        QCOMPARE(form->Document().Current().Score, 123);
        const int steps = form->Session().History().Count();
        const int vertices = form->Document().Current().LastIndex;
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); // the box's own undo, while it has the focus
        QCOMPARE(box->text(), QString("10"));
        QCOMPARE(form->Document().Current().LastIndex, vertices);
        box->end(false);
        QTest::keyClicks(box, "7");
        QTest::keyClicks(box, "7");
        Press("cmdRefresh"); // the edit ends as the button takes the focus: one step for the box
        QCOMPARE(form->Document().Current().Score, 1077);
        QCOMPARE(form->Session().History().Count(), steps + 1);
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

    // Typing a name, Apply and Ctrl+Z: the tree and its name box go back to the name before the
    // typing, so the next New chunk names the chunk after the tree as it stands.
    void undoingRenamePutsBackTheNameBox() {
        auto* name = W<QLineEdit>("Text1");
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, "Boulder");
        Press("cmdRename");
        QCOMPARE(form->NodeItem(1)->text(0), QString("Boulder"));
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(form->NodeItem(1)->text(0), QString("Rock"));
        QCOMPARE(name->text(), QString("Rock"));
        Keys(Qt::CTRL | Qt::Key_Y); // redo gives the tree and the box the new name again
        QCOMPARE(name->text(), QString("Boulder"));
        Keys(Qt::CTRL | Qt::Key_Z);
        Chunk("mnuNewRock");
        QCOMPARE(form->NodeItem(1)->text(0), QString("Rock"));
        QCOMPARE(form->NodeItem(3)->text(0), QString("Rock_01_02"));
        // A name typed and not applied stays through the undo of a step that did not rename.
        ClickCanvas(40, 40);
        name->selectAll();
        QTest::keyClicks(name, "Typed");
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(name->text(), QString("Typed"));
    }

    // A chunk saved before it was drawn loads with one vertex. Clicking its node empties it, as
    // selecting always did, but that alone is no step: the tree stays clean, the redo history stays,
    // and the emptying is taken back with the next step on the piece.
    void selectingAPieceOfOneVertexIsNoStep() {
        Chunk("mnuNewRock"); // node 3, never drawn
        QVERIFY(!Saved("a").empty());
        desktop->QueueMessage(MessageAnswer::Discard); // the chunk added after the save
        desktop->QueueOpen(FileChoice::Chosen((tmp / "a" / "_Rock.Junk").string(), "_Rock.Junk"));
        Chunk("mnuNewRock");
        Press("cmdLoad");
        QCOMPARE(form->Document().Piece(3).LastIndex, 0);
        Press("Command4"); // +x on the root, taken back: something to redo
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
        const int steps = form->Session().History().Count();

        SelectNode(3);
        QCOMPARE(form->Document().CurrentPiece(), 3);
        QCOMPARE(form->Document().Piece(3).LastIndex, -1); // emptied, as selecting does
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().Count(), steps);
        QVERIFY(form->Session().History().CanRedo());
        const Shown selected = Now();
        desktop->ForgetShown();
        form->close(); // nothing unsaved: no question
        QVERIFY(desktop->Messages().empty());
        QVERIFY(!form->isVisible());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        ClickCanvas(100, 100); // the next step on the piece takes the emptying with it
        QVERIFY(form->Session().IsModified());
        QCOMPARE(form->Document().Piece(3).LastIndex, 0);
        const Shown drawn = Now();
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(Now() == selected);
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Y);
        QVERIFY(Now() == drawn);
    }

    // Save after a Load from another folder offers that folder: OK writes the tree back where it
    // came from, not into the program's Junk folder.
    void saveOffersTheFolderTheTreeWasLoadedFrom() {
        QVERIFY(!Saved("elsewhere").empty());
        desktop->QueueOpen(FileChoice::Chosen((tmp / "elsewhere" / "_Rock.Junk").string(), "_Rock.Junk"));
        Press("cmdLoad");
        Press("Command4");
        Form2* folderWindow = form->SaveFolderDialog();
        QString offered;
        QTimer::singleShot(0, folderWindow, [&] {
            offered = folderWindow->Folder();
            QTest::mouseClick(folderWindow->findChild<QPushButton*>("Command8"), Qt::LeftButton);
        });
        desktop->QueueMessage(MessageAnswer::Yes); // the root's file is there
        Press("cmdSave");
        QVERIFY(fs::equivalent(fs::path(offered.toStdString()), tmp / "elsewhere"));
        QVERIFY(!form->Session().IsModified());
        QVERIFY(fs::is_empty(tmp / "Junk"));
        QVERIFY(wright::ReadWholeFile((tmp / "elsewhere" / "_Rock.Junk").string()).find("\r\n1, 0\r\n") !=
                std::string::npos);
    }

    // Load over unsaved work asks the close question first; Cancel leaves everything as it was.
    void loadOverUnsavedWorkAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loads");
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << false;
        QTest::newRow("discard") << int(MessageAnswer::Discard) << true;
        QTest::newRow("save") << int(MessageAnswer::Save) << true;
    }
    void loadOverUnsavedWorkAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, loads);
        QVERIFY(!Saved("other").empty());
        Press("Command4");
        QVERIFY(form->Session().IsModified());
        const Shown before = Now();
        const QString caption = form->windowTitle();
        const int steps = form->Session().History().Count();
        desktop->ForgetShown();
        desktop->QueueMessage(MessageAnswer(answer));
        const fs::path out = tmp / "saved";
        fs::create_directories(out);
        if (answer == int(MessageAnswer::Save)) {
            Form2* folderWindow = form->SaveFolderDialog();
            QTimer::singleShot(0, folderWindow, [folderWindow, out] {
                folderWindow->SetFolder(QString::fromStdString(out.string()));
                QTest::mouseClick(folderWindow->findChild<QPushButton*>("Command8"), Qt::LeftButton);
            });
        }
        if (loads)
            desktop->QueueOpen(FileChoice::Chosen((tmp / "other" / "_Rock.Junk").string(), "_Rock.Junk"));
        Press("cmdLoad");
        QCOMPARE(desktop->Messages().at(0), std::string("Save changes before closing?"));
        QCOMPARE(desktop->shown.at(0).buttons, wright::MessageButtons::SaveDiscardCancel);
        QCOMPARE(fs::exists(out / "_Rock.Junk"), answer == int(MessageAnswer::Save));
        if (!loads) {
            QCOMPARE(desktop->shown.size(), size_t(1)); // no open dialog
            QVERIFY(Now() == before);
            QCOMPARE(form->windowTitle(), caption);
            QVERIFY(form->Session().IsModified());
            QCOMPARE(form->Session().History().Count(), steps);
            return;
        }
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Load"));
    }

    // A save into the folder of the tree's former chain offers, once, to remove the files the saved
    // tree no longer uses, naming them; nothing else in the folder is touched.
    void aSaveOffersToRemoveTheFilesTheTreeNoLongerUses_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("unused");
        QTest::newRow("chunk deleted, yes")
            << "delete" << int(MessageAnswer::Yes) << QStringList{"Rock_01_01.Junk"};
        QTest::newRow("chunk deleted, no")
            << "delete" << int(MessageAnswer::No) << QStringList{"Rock_01_01.Junk"};
        QTest::newRow("renamed, yes")
            << "rename" << int(MessageAnswer::Yes) << QStringList{"_Rock.Junk", "Rock_01_01.Junk"};
        QTest::newRow("unchanged") << "" << 0 << QStringList{};
    }
    void aSaveOffersToRemoveTheFilesTheTreeNoLongerUses() {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(QStringList, unused);
        const fs::path folder = tmp / "tree";
        QVERIFY(!Saved("tree").empty());
        wright::WriteFileSafely((folder / "Other.Junk").string(), "not of this tree");
        wright::WriteFileSafely((folder / "notes.txt").string(), "notes");
        desktop->QueueOpen(FileChoice::Chosen((folder / "_Rock.Junk").string(), "_Rock.Junk"));
        Press("cmdLoad");
        if (change == "delete") {
            SelectNode(2);
            Chunk("mnuDeleteRock");
        } else if (change == "rename") {
            W<QLineEdit>("Text1")->setText("Pebble");
            Press("cmdRename");
        }
        desktop->ForgetShown();
        if (change != "rename")
            desktop->QueueMessage(MessageAnswer::Yes); // the root's file is there
        if (!unused.isEmpty())
            desktop->QueueMessage(MessageAnswer(answer));
        QVERIFY(form->SaveJunkTree(folder.string() + "/"));
        const std::vector<std::string> messages = desktop->Messages();
        if (unused.isEmpty()) {
            QVERIFY(messages.size() == 1);
            QVERIFY(desktop->removedFiles.empty());
            return;
        }
        std::string question = "Remove the " + std::to_string(unused.size()) +
                               (unused.size() == 1 ? " file" : " files") + " this tree no longer uses?\r";
        for (const QString& name : unused)
            question += "\r" + name.toStdString();
        QCOMPARE(messages.back(), question);
        QCOMPARE(desktop->shown.back().buttons, wright::MessageButtons::YesNo);
        for (const QString& name : unused)
            QCOMPARE(fs::exists(folder / name.toStdString()), answer != int(MessageAnswer::Yes));
        QCOMPARE(desktop->removedFiles.size(),
                 answer == int(MessageAnswer::Yes) ? size_t(unused.size()) : 0u);
        QVERIFY(fs::exists(folder / "Other.Junk") && fs::exists(folder / "notes.txt"));
        // Asked once: the next save into the folder has nothing more to offer.
        desktop->ForgetShown();
        desktop->QueueMessage(MessageAnswer::Yes);
        QVERIFY(form->SaveJunkTree(folder.string() + "/"));
        QCOMPARE(desktop->Messages().size(), size_t(1));
    }

    // Typing "-none-" in the Load dialog is refused: the tree in hand stays, whole and usable.
    void theEndMarkAsAFileNameIsRefused() {
        const Shown before = Now();
        desktop->QueueMessage(MessageAnswer::Discard);
        desktop->QueueOpen(FileChoice::Chosen((tmp / "Junk" / "-none-").string(), "-none-"));
        desktop->QueueMessage();
        Press("cmdLoad");
        QVERIFY(desktop->Messages().back().find("names no file") != std::string::npos);
        QVERIFY(Now() == before);
        const int vertices = form->Document().Root().LastIndex;
        ClickCanvas(60, 60); // the window goes on with its current piece
        QCOMPARE(form->Document().CurrentPiece(), 1);
        QCOMPARE(form->Document().Root().LastIndex, vertices + 1);
    }

    void cleanAfterSaveAndLoadAndUndoBackToThem() {
        QVERIFY(form->Session().IsModified());
        QVERIFY(!Saved("a").empty());
        QVERIFY(!form->Session().IsModified());
        ClickCanvas(20, 20);
        QVERIFY(form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
        desktop->QueueOpen(FileChoice::Chosen((tmp / "a" / "_Rock.Junk").string(), "_Rock.Junk"));
        Press("cmdLoad");
        QVERIFY(!form->Session().IsModified());
        Press("Command8");
        QVERIFY(form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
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
