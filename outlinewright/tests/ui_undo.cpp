// Undo and redo in the 2do window: every command one step that puts back the meshes and all the window
// shows of them; which meshes are unsaved; the question before they are closed away (scripted desktop).
#include "canvas.h"
#include "frm2do.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"
#include "windowshows.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>

using namespace outline;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;
using Shown = outline::testing::WindowShows;

class Frm2doUndoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Frm2do> form;
    std::unique_ptr<TempFolder> tmp;

    void Click(const char* name) {
        QTest::mouseClick(form->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
    void ClickUnit(int x, int y) {
        QTest::mouseClick(form->BigPic(), Qt::LeftButton, {}, QPoint(5 * x + 253, 5 * y + 253));
    }
    void Menu(const char* entry) {
        QListWidget* list = form->List1();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->currentItem()).center());
        QMenu* menu = form->MnuPop();
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->findChild<QAction*>(entry)).center());
    }
    void ClickEntry(int row) {
        QListWidget* list = form->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    void Keys(QKeyCombination keys) { QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers()); }
    Shown Now() { return outline::testing::Shows(*form); }
    std::string MeshFile(const char* name, const std::string& bytes) {
        const std::string path = tmp->File(name);
        wright::WriteFileSafely(path, bytes);
        return path;
    }

private slots:
    void init() {
        tmp = std::make_unique<TempFolder>("outline-undo");
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        desktop->QueueInput("Ship");
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Two meshes, the first current: Ship a triangle, Rock a single vertex.
        ClickUnit(0, -10);
        ClickUnit(8, 6);
        ClickUnit(-8, 6);
        desktop->QueueInput("Rock");
        Menu("mnuNew");
        ClickUnit(3, 3);
        ClickEntry(0);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    void commandsUndoAndRedo_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::newRow("add vertex") << "add"
                                    << "Add vertex";
        QTest::newRow("place center") << "centre"
                                      << "Move centre";
        QTest::newRow("clear lines") << "clear"
                                     << "Clear Lines";
        QTest::newRow("delete vertex") << "delete"
                                       << "Delete vertex";
        QTest::newRow("drawing type") << "open"
                                      << "Drawing type";
        QTest::newRow("hide mesh") << "hide"
                                   << "Hide mesh";
        QTest::newRow("rename") << "rename"
                                << "Rename";
        QTest::newRow("new mesh") << "new"
                                  << "New mesh";
        QTest::newRow("remove mesh") << "remove"
                                     << "Remove mesh";
        QTest::newRow("load") << "load"
                              << "Load";
    }
    void commandsUndoAndRedo() {
        QFETCH(QString, command);
        QFETCH(QString, step);
        const Shown before = Now();
        const int steps = form->Session().History().Count();
        if (command == "add") {
            ClickUnit(2, 2);
        } else if (command == "centre") {
            Click("Command7");
            ClickUnit(1, 1);
        } else if (command == "clear") {
            Click("Command4");
        } else if (command == "delete") {
            Click("Command5");
        } else if (command == "open") {
            Click("opt1_0");
        } else if (command == "hide") {
            form->List1()->item(0)->setCheckState(Qt::Unchecked); // as a click on its box does
        } else if (command == "rename") {
            desktop->QueueInput("Hull");
            Menu("mnuRename");
        } else if (command == "new") {
            desktop->QueueInput("Sail");
            Menu("mnuNew");
        } else if (command == "remove") {
            Menu("mnuRemove");
        } else {
            desktop->QueueOpen(FileChoice::Chosen(MeshFile("fin.2do", " 1 \r\n1,2\r\n3,4\r\n"), "fin.2do"));
            Click("Command1");
        }
        const Shown after = Now();
        QVERIFY(!after.SameBesidesCaption(before));
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), step);

        ClickEntry(1); // another selection is no change: undo goes back to where the change was made
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Now().Differences(before, false), QString());
        QCOMPARE(Now().caption, before.caption);
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(Now().Differences(after, false), QString());
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(Now().Differences(after, false), QString());
    }

    // The history stays small only while a step shares every mesh and entry it did not change.
    void unchangedMeshesAndEntriesAreShared() {
        const auto first = form->Session().History().Before();
        QCOMPARE(form->Session().History().Before().Entries, first.Entries);
        ClickUnit(2, 2); // a vertex for the first mesh
        const auto added = form->Session().History().Before();
        QVERIFY(added.Entries != first.Entries);
        QVERIFY((*added.Entries)[0] != (*first.Entries)[0]);
        QCOMPARE((*added.Entries)[1], (*first.Entries)[1]);
        desktop->QueueInput("Hull");
        Menu("mnuRename");
        const auto renamed = form->Session().History().Before();
        QVERIFY((*renamed.Entries)[0] != (*added.Entries)[0]);
        QCOMPARE((*renamed.Entries)[0]->Mesh, (*added.Entries)[0]->Mesh);
        QCOMPARE((*renamed.Entries)[0]->Name, std::string("Hull"));
    }

    void removingTheOnlyMeshIsOneStep() {
        Menu("mnuRemove");
        const Shown before = Now();
        desktop->QueueInput("Fresh");
        Menu("mnuRemove");
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Remove mesh"));
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Now().Differences(before, false), QString());
    }

    void refusedAndCancelledCommandsAreNoStep() {
        const int steps = form->Session().History().Count();
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Click("Command1");
        desktop->QueueOpen(FileChoice::Chosen(MeshFile("bad.2do", " 5 \r\n1,1\r\n"), "bad.2do"));
        desktop->QueueMessage();
        Click("Command1");
        desktop->QueueInput("");
        Menu("mnuRename");
        Click("Check1");   // the grid is the view's
        Click("Command7"); // armed only
        ClickEntry(1);
        QCOMPARE(form->Session().History().Count(), steps);
        // Undo puts back the arming of the step it undoes, which here had none: the next press adds a
        // vertex.
        Click("Command7");
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->PlaceCentreArmed());
    }

    void aTextBoxKeepsItsOwnUndoKeys() {
        auto* text = form->findChild<QPlainTextEdit*>("Text1");
        text->setFocus();
        const int vertices = form->Meshes()[0].VertexCount();
        QTest::keyClicks(text, "ab");
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier); // the box's own typing
        QCOMPARE(form->Meshes()[0].VertexCount(), vertices);
        QTest::keyClick(text, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(text->toPlainText().contains("ab"));
        QCOMPARE(form->Meshes()[0].VertexCount(), vertices);
        text->setPlainText("filled by the window"); // nothing of its own to take back: the window's step
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Session().History().RedoText(), QString("Add vertex"));
    }

    void unsavedMeshesAndUndoBackToTheSavedOne() {
        QVERIFY(form->Session().IsModified());
        Click("Command4"); // Ship emptied
        ClickEntry(1);
        desktop->QueueSave(FileChoice::Chosen(tmp->File("rock"), "rock"));
        Click("Command2");
        QVERIFY(!form->Session().IsModified()); // Rock saved, Ship empty
        ClickUnit(5, 5);
        QVERIFY(form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(!form->Session().IsModified());
        Click("opt1_0"); // the drawing type is in no file
        QVERIFY(!form->Session().IsModified());
        desktop->QueueOpen(FileChoice::Chosen(tmp->File("rock.2do"), "rock.2do"));
        Click("Command1");
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::Key_Y); // the loaded mesh comes back with its file
        QVERIFY(!form->Session().IsModified());
    }

    void closeAsksForEachUnsavedMesh_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("files");
        const int save = int(MessageAnswer::Save), discard = int(MessageAnswer::Discard),
                  cancel = int(MessageAnswer::Cancel);
        QTest::newRow("save both") << QList<int>{save, save} << true << 2;
        QTest::newRow("save one, discard the other") << QList<int>{save, discard} << true << 1;
        QTest::newRow("save one, cancel") << QList<int>{save, cancel} << false << 1;
        // Discard lets go of the mesh shown as it asks, not of every unsaved mesh: the next is asked about.
        QTest::newRow("discard") << QList<int>{discard, discard} << true << 0;
        QTest::newRow("discard one, save the other") << QList<int>{discard, save} << true << 1;
        QTest::newRow("discard one, cancel") << QList<int>{discard, cancel} << false << 0;
        QTest::newRow("cancel") << QList<int>{cancel} << false << 0;
        QTest::newRow("save refused") << QList<int>{save} << false << 0;
    }
    void closeAsksForEachUnsavedMesh() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, closes);
        QFETCH(int, files);
        ClickEntry(1);
        std::filesystem::create_directory(tmp->File("taken.2do"));
        const bool refused = QTest::currentDataTag() == QString("save refused");
        int saved = 0;
        for (int answer : answers) {
            desktop->QueueMessage(MessageAnswer(answer));
            if (answer == int(MessageAnswer::Save)) {
                const std::string name = refused ? "taken" : "mesh" + std::to_string(saved++);
                desktop->QueueSave(FileChoice::Chosen(tmp->File(name), name));
                if (refused)
                    desktop->QueueMessage();
            }
        }
        desktop->ForgetShown();
        form->close();
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(desktop->shown[0].text, std::string("Save changes before closing?"));
        int asked = 0;
        for (const std::string& message : desktop->Messages())
            asked += message == "Save changes before closing?" ? 1 : 0;
        QCOMPARE(asked, int(answers.size()));
        // Each unsaved mesh in turn is shown as it asks: the first, then the second.
        QCOMPARE(form->List1()->currentRow(), int(answers.size()) - 1);
        int written = 0;
        for (const char* name : {"mesh0.2do", "mesh1.2do"})
            written += std::filesystem::exists(tmp->File(name)) ? 1 : 0;
        QCOMPARE(written, files);
    }
    // What the list shows selected is the current mesh, always, whatever the click on the list.
    void theListAlwaysShowsTheCurrentMeshSelected_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("a click on its empty part") << "empty";
        QTest::newRow("Ctrl and a click on the selected entry") << "ctrl";
    }
    void theListAlwaysShowsTheCurrentMeshSelected() {
        QFETCH(QString, gesture);
        QListWidget* list = form->List1();
        ClickEntry(1);
        if (gesture == "empty")
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(20, list->viewport()->height() - 10));
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->item(1)).center());
        QCOMPARE(Now().selected, QList<int>{1});
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        Menu("mnuRemove"); // the mesh that looks chosen is the one removed
        QCOMPARE(Now().entries, QStringList{"Ship [x]"});
        QCOMPARE(Now().selected, QList<int>{0});
    }

    // Undo of a press that moved a centre gives back the arming with the mesh it was armed on, so the
    // next press moves that centre again; redo takes both forward.
    void undoPutsBackTheCurrentMeshWithItsArming() {
        Click("Command7");
        ClickEntry(1); // the arming lasts until the next press on the canvas
        ClickUnit(3, 3);
        QCOMPARE(form->Session().History().UndoText(), QString("Move centre"));
        QCOMPARE(form->Meshes()[1].X[0], 0.0f);
        ClickEntry(0);
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        QVERIFY(form->PlaceCentreArmed());
        QCOMPARE(Now().selected, QList<int>{1});
        ClickUnit(1, 2);
        QCOMPARE(form->Meshes()[1].VertexCount(), 1);
        QCOMPARE(form->Meshes()[1].X[0], 2.0f);
        QCOMPARE(form->Meshes()[1].Y[0], 1.0f);
        Keys(Qt::CTRL | Qt::Key_Z);
        Keys(Qt::CTRL | Qt::Key_Y);
        QVERIFY(!form->PlaceCentreArmed());
        ClickUnit(4, 4); // a vertex again
        QCOMPARE(form->Meshes()[1].VertexCount(), 2);
    }

    // A loaded mesh is named after its whole path: the list shows it whole, scrolling sideways, also
    // when a shorter entry follows it and after undo and redo have put the list back.
    void aLongNameStaysWholeThroughUndo() {
        const std::string folder = tmp->File("a-folder-whose-name-is-longer-than-the-list-is-wide");
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/fin.2do";
        wright::WriteFileSafely(path, " 0 \r\n1,2\r\n");
        desktop->QueueOpen(FileChoice::Chosen(path, "fin.2do"));
        Click("Command1");
        desktop->QueueInput("B");
        Menu("mnuNew");
        ClickUnit(1, 1);
        QListWidget* list = form->List1();
        const auto whole = [list] {
            QListWidgetItem* item = list->item(2);
            return list->visualItemRect(item).width() >=
                       list->fontMetrics().horizontalAdvance(item->text()) &&
                   list->horizontalScrollBar()->maximum() > 0;
        };
        QTRY_VERIFY(whole());
        Keys(Qt::CTRL | Qt::Key_Z);
        QTRY_VERIFY(whole());
        Keys(Qt::CTRL | Qt::Key_Y);
        QTRY_VERIFY(whole());
    }
    // A file holds one mesh: once another mesh is saved over it, the mesh loaded from it is in no file.
    void aMeshWhoseFileAnotherMeshOverwroteIsUnsaved() {
        for (int row : {0, 1}) { // Ship and Rock, each in a file of its own
            ClickEntry(row);
            const std::string name = row == 0 ? "ship-own" : "rock-own";
            desktop->QueueSave(FileChoice::Chosen(tmp->File(name), name));
            Click("Command2");
        }
        const std::string copy = tmp->File("ship.2do");
        std::filesystem::copy_file(std::string(WRIGHT_SOURCE_DIR) + "/data/ship.2do", copy);
        desktop->QueueOpen(FileChoice::Chosen(copy, "ship.2do"));
        Click("Command1");
        QVERIFY(!form->Session().IsModified());
        ClickEntry(1);
        desktop->QueueSave(FileChoice::Chosen(tmp->File("ship"), "ship"));
        Click("Command2");
        QVERIFY(form->Session().IsModified());
        // The close asks about the loaded mesh, and shows it as it asks.
        desktop->ForgetShown();
        desktop->QueueMessage(MessageAnswer::Cancel);
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(desktop->Messages(), std::vector<std::string>{"Save changes before closing?"});
        QCOMPARE(form->CurrentMesh(), int16_t(2));
        QCOMPARE(Now().selected, QList<int>{2});
    }
};

QTEST_MAIN(Frm2doUndoTest)
#include "ui_undo.moc"
