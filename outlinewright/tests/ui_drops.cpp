// Files dropped onto the 2do window, and its Ctrl+S, Ctrl+O and Ctrl+N; dialogs and boxes answered
// through the scripted desktop.
#include "canvas.h"
#include "filedrops.h"
#include "frm2do.h"
#include "paths.h"
#include "safefile.h"
#include "samples.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

using outline::Frm2do;
using wright::FileChoice;
using wright::testing::DropFiles;
using wright::testing::SampleFile;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class MeshDropsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Frm2do> form;

    void ClickUnit(int x, int y) {
        QTest::mouseClick(form->BigPic(), Qt::LeftButton, {}, QPoint(5 * x + 253, 5 * y + 253));
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int row = 0; row < form->Document().MeshCount(); ++row)
            names.push_back(form->Document().Name(row));
        return names;
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("outline-drops");
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        desktop->QueueInput("Ship");
        form->Start();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    // Several meshes dropped at once are each added as Load adds the file chosen, in the order dropped,
    // with no question (nothing is replaced); one that does not read says so and the others still come
    // in. One Ctrl+Z takes the whole drop back.
    void droppedMeshesAreEachAddedAsLoadAddsThem() {
        ClickUnit(1, 1); // unsaved work
        const std::string ship = SampleFile("ship.2do");
        const std::string tri = dir->File("tri.2do");
        wright::WriteFileSafely(tri, " 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n");
        const std::string bad = dir->File("bad.2do");
        wright::WriteFileSafely(bad, " 3 \r\n1,1\r\n2,x\r\n");
        desktop->QueueMessage();
        QVERIFY(DropFiles(form.get(), {tri, bad, ship}));
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY2(desktop->Messages()[0].find("line 3") != std::string::npos, desktop->Messages()[0].c_str());
        QCOMPARE(form->Meshes().size(), size_t(3));
        QCOMPARE(form->CurrentMesh(), int16_t(2));
        QCOMPARE(form->FileName(), ship);

        // The same files loaded through the dialog give the same meshes under the same names.
        for (const std::string& path : {tri, ship}) {
            desktop->QueueOpen(FileChoice::Chosen(path, wright::FileTitle(path)));
            QTest::mouseClick(form->findChild<QWidget*>("Command1"), Qt::LeftButton);
        }
        const std::vector<std::string> names = Names();
        QCOMPARE(names.size(), size_t(5));
        QCOMPARE(names[3], names[1]);
        QCOMPARE(names[4], names[2]);
        QVERIFY(form->Meshes()[3] == form->Meshes()[1]);
        QVERIFY(form->Meshes()[4] == form->Meshes()[2]);
        QCOMPARE(form->Meshes()[1].VertexCount(), 3);

        for (int load = 0; load < 2; ++load)
            QTest::keyClick(form->BigPic(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(form->BigPic(), Qt::Key_Z, Qt::ControlModifier); // the whole drop
        QCOMPARE(Names(), std::vector<std::string>({"Ship"}));
        QCOMPARE(form->Meshes()[0].VertexCount(), 1);
    }

    // A drop with a file that is no mesh adds nothing, and the message names the editor that opens it.
    void aDropWithAnotherKindAddsNothing() {
        desktop->QueueMessage();
        QVERIFY(!DropFiles(form.get(), {SampleFile("ship.2do"), SampleFile("Gravity/sample.grav")}));
        QCOMPARE(desktop->Messages(),
                 std::vector<std::string>({"\"sample.grav\" is a gravity field: open it in "
                                           "fieldwright, the gravity editor."}));
        QCOMPARE(Names(), std::vector<std::string>({"Ship"}));
    }

    // With the focus in the vertex box the user clicked into, Ctrl+S saves the current mesh, Ctrl+O
    // loads a file and Ctrl+N asks for a new mesh, as the button and the menu entry do.
    void documentKeysWorkFromTheVertexBox() {
        ClickUnit(2, 3);
        auto* box = form->findChild<QPlainTextEdit*>("Text1");
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        const std::string saved = dir->File("keys");
        desktop->QueueSave(FileChoice::Chosen(saved, "keys"));
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desktop->shown.back().request.title, std::string("Save 2do file"));
        QCOMPARE(wright::ReadWholeFile(saved + ".2do"), std::string(" 0 \r\n2,3\r\n"));

        desktop->QueueOpen(FileChoice::Chosen(saved + ".2do", "keys.2do"));
        QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(desktop->shown.back().request.title, std::string("Open 2do file"));
        QCOMPARE(form->Meshes().size(), size_t(2));

        desktop->QueueInput("Wing");
        QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->shown.back().text, std::string("Enter a name for this mesh"));
        QCOMPARE(Names().back(), std::string("Wing"));
    }
};

QTEST_MAIN(MeshDropsTest)
#include "ui_drops.moc"
