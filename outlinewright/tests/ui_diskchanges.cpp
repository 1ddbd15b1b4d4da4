// .2do files rewritten by another program while the 2do window has meshes of them open: each mesh is an
// item of its own, reloaded as one step when it is saved, asked about once when it is not, whatever the
// other meshes hold; and the window's own save is no change at all.
#include "canvas.h"
#include "documentsession.h"
#include "frm2do.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QtTest>

#include <fstream>

using namespace outline;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

namespace {
// The first line is the last vertex index, not the count: " 2 " gives three vertices and " 0 "
// gives one, each vertex then an x,y line ending in CR LF.
const std::string Triangle = " 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n";
const std::string OneVertex = " 0 \r\n3,3\r\n";
const std::string TwoVertices = " 1 \r\n3,3\r\n-4,4\r\n";
} // namespace

// Each test starts with three meshes, and only the rock's file and the ship's file are rewritten
// behind the window's back.
class Frm2doDiskChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Frm2do> form;
    std::unique_ptr<TempFolder> tmp;
    std::string ship, rock;

    void Click(const char* name) {
        QTest::mouseClick(form->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
    // Five pixels per unit with unit 0 centred on pixel 253, so (1, 1) is clicked at (258, 258).
    void ClickUnit(int x, int y) {
        QTest::mouseClick(form->BigPic(), Qt::LeftButton, {}, QPoint(5 * x + 253, 5 * y + 253));
    }
    void ClickEntry(int row) {
        QListWidget* list = form->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    int Vertices(int row) { return form->Meshes()[static_cast<size_t>(row)].VertexCount(); }
    void Write(const std::string& path, const std::string& bytes) {
        // Binary and truncating, so the file holds exactly these bytes and the window sees a real
        // rewrite.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The choice is queued before the click because the scripted desktop answers the open dialog
    // from its queue.
    void Load(const std::string& path, const char* title) {
        desktop->QueueOpen(FileChoice::Chosen(path, title));
        Click("Command1");
    }

private slots:
    void init() {
        tmp = std::make_unique<TempFolder>("outline-disk");
        ship = tmp->File("ship.2do");
        rock = tmp->File("rock.2do");
        Write(ship, Triangle);
        Write(rock, OneVertex);
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        // "First" answers the name prompt that Start shows for the first mesh.
        desktop->QueueInput("First");
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Rows: First (no file), ship, rock (current).
        Load(ship, "ship.2do");
        Load(rock, "rock.2do");
        QCOMPARE(form->Meshes().size(), size_t(3));
        QCOMPARE(Vertices(1), 3);
        QCOMPARE(Vertices(2), 1);
    }
    void cleanup() {
        // Any problem the scripted desktop recorded fails the test; the form is destroyed before
        // the desktop it was built on.
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    void savedMeshIsReloadedWhateverTheOthersHold() {
        ClickEntry(1);
        // The ship goes from three vertices to four.
        ClickUnit(1, 1); // the ship is unsaved now, the rock is not
        const int steps = form->Session().History().Count();
        Write(rock, TwoVertices);
        // QTRY_COMPARE waits, since the change is noticed asynchronously, after the write returns.
        QTRY_COMPARE(Vertices(2), 2);
        QVERIFY(desktop->Messages().empty());
        // The reload is a single history step, labelled Reload.
        QCOMPARE(form->Session().History().Count(), steps + 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
        QCOMPARE(Vertices(1), 4);
        // Only the ship is unsaved: the reloaded rock matches its file again.
        QCOMPARE(form->Document().UnsavedIds(), std::vector<int>{form->Document().Id(1)});

        // Undo puts the rock back to its one vertex while its file now holds two, so the rock
        // becomes unsaved and the ship keeps its fourth vertex.
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Vertices(2), 1);
        QCOMPARE(Vertices(1), 4);
        QVERIFY(form->Document().IsUnsaved(2)); // its file holds two vertices now
    }

    void unsavedMeshIsAskedAboutOnce() {
        // The rock gains a second vertex and so differs from its file.
        ClickUnit(5, 5); // the rock, current
        QCOMPARE(Vertices(2), 2);
        // The No answer is queued before the write, so it is ready when the question about the
        // rock appears.
        desktop->QueueMessage(MessageAnswer::No);
        Write(rock, Triangle);
        const std::vector<std::string> question{wright::ChangedOnDiskQuestion(rock)};
        QTRY_COMPARE(desktop->Messages(), question);
        QCOMPARE(Vertices(2), 2);
        QVERIFY(form->Document().IsUnsaved(2));
        // A forced look at the disk must not ask a second time about a change already answered.
        form->Session().Disk()->LookNow();
        QCOMPARE(desktop->Messages().size(), size_t(1));

        desktop->QueueMessage(MessageAnswer::Yes);
        Write(rock, TwoVertices);
        QTRY_COMPARE(desktop->Messages().size(), size_t(2));
        // -4 is the x of the second vertex in TwoVertices, so the Yes answer reloaded the rock.
        QCOMPARE(form->Meshes()[2].X[1], -4.0f);
        QVERIFY(!form->Document().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));
    }

    void ownSaveIsNoChange() {
        ClickUnit(5, 5);
        desktop->QueueSave(FileChoice::Chosen(rock, "rock.2do"));
        // Looks counts checks of the disk; it must rise after the save while no question and no
        // history step appear.
        const int looks = form->Session().Disk()->Looks();
        const int steps = form->Session().History().Count();
        Click("Command2");
        QVERIFY(!form->Document().IsModified());
        QTRY_VERIFY(form->Session().Disk()->Looks() > looks);
        QVERIFY(desktop->Messages().empty());
        QCOMPARE(form->Session().History().Count(), steps);
    }

    void fileThatNoLongerReadsLeavesTheMeshUnsaved() {
        // The warning needs an answer queued; " 5 " promises six vertices but only one line
        // follows, so the file no longer reads.
        desktop->QueueMessage();
        Write(rock, " 5 \r\n3,3\r\n");
        QTRY_COMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(desktop->Messages()[0].find(rock) != std::string::npos);
        // The rock keeps its one vertex and turns unsaved because its file no longer matches it;
        // the ship stays saved.
        QCOMPARE(Vertices(2), 1);
        QVERIFY(form->Document().IsUnsaved(2));
        QVERIFY(!form->Document().IsUnsaved(1));
    }
};

QTEST_MAIN(Frm2doDiskChangesTest)
#include "ui_diskchanges.moc"
