// The 2do editor on the real desktop: real file dialogs, message boxes and input boxes, answered with
// real key and mouse events. Every box a user can meet on a failure path must close as a user closes it.
#include "canvas.h"
#include "closequestion.h"
#include "crashrecovery.h"
#include "documentsession.h"
#include "filedrops.h"
#include "frm2do.h"
#include "meshrecovery.h"
#include "modalanswerer.h"
#include "paths.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "style.h"
#include "tempfolder.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using namespace outline;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;

namespace {

// Types a path into a file dialog's name field and presses Return, once the dialog has settled: a name
// typed in its first milliseconds, before it has read its folder, only moves it to the file's folder.
ModalAnswerer::Step TypePath(const std::string& path) {
    return [path](QWidget* dialog) {
        QTest::qWait(200);
        ModalAnswerer::Type(QString::fromStdString(path))(dialog);
    };
}

} // namespace

class RealDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> tmp;
    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Frm2do> form;

    void Click(const char* name) { QTest::mouseClick(form->findChild<QPushButton*>(name), Qt::LeftButton); }
    void ClickUnit(int x, int y) {
        QTest::mouseClick(form->BigPic(), Qt::LeftButton, {}, QPoint(5 * x + 253, 5 * y + 253));
    }
    void Menu(const char* entry) {
        QListWidget* list = form->List1();
        QMenu* menu = form->MnuPop();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->currentItem()).center());
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->findChild<QAction*>(entry)).center());
    }
    static void Done(const ModalAnswerer& answerer) {
        QVERIFY2(answerer.Problems().isEmpty(), qPrintable(answerer.Problems()));
    }

private slots:
    void initTestCase() { wright::ApplyEditorStyle(*qApp); } // the look the program has
    void init() {
        tmp = std::make_unique<TempFolder>("outline-real");
        wright::SetProgramFolder(tmp->str());
        // Work kept against a crash goes to this test's folder, and only its own is offered.
        qputenv("XDG_DATA_HOME", tmp->File("data").c_str());
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return)); // the first mesh's name, as offered
        form->Start();
        Done(answerer);
        QCOMPARE(answerer.seen, QStringList({"Enter a name for this mesh"}));
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    // Drops answered in real boxes: a file of another editor is refused, and a mesh that cannot be read
    // gives Load's message, each in a box a real Return closes, with no mesh added; the good one dropped
    // with it comes in. Then Ctrl+S, typed in the vertex box the user clicked into, saves the current
    // mesh through the save dialog.
    void dropsAndCtrlSAnsweredInRealBoxes() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const std::string bad = tmp->File("short.2do");
        wright::WriteFileSafely(bad, " 2 \r\n1,1\r\n");
        const std::string dot = tmp->File("dot.2do");
        wright::WriteFileSafely(dot, " 0 \r\n1,2\r\n");
        auto drop = [&](const std::vector<std::string>& files) {
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
            wright::testing::DropFiles(form.get(), files);
            if (!answerer.Problems().isEmpty())
                qWarning("%s", qPrintable(answerer.Problems()));
            return answerer.Problems().isEmpty() ? answerer.seen : QStringList{};
        };
        QCOMPARE(drop({tmp->File("_Rock.Junk")}),
                 QStringList{"\"_Rock.Junk\" is a junk piece: open it in scrapwright, the junk editor."});
        QCOMPARE(form->List1()->count(), 1);
        const QStringList seen = drop({bad, dot});
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].contains(QString::fromStdString(bad)) && seen[0].contains("line 3"),
                 qPrintable(seen[0]));
        QCOMPARE(form->List1()->count(), 2);
        QCOMPARE(form->CurrentMesh(), int16_t(1));

        // The offscreen platform leaves the last box the active window, as a desktop would not.
        QApplication::setActiveWindow(form.get());
        ClickUnit(3, 4);
        auto* box = form->findChild<QPlainTextEdit*>("Text1");
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        const std::string saved = tmp->File("saved");
        ModalAnswerer answerer;
        answerer.Then(TypePath(saved));
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        Done(answerer);
        QCOMPARE(answerer.seen, QStringList{"Save 2do file"});
        QCOMPARE(wright::ReadWholeFile(saved + ".2do"), std::string(" 1 \r\n1,2\r\n3,4\r\n"));
    }

    void startsWithTheOfferedNameAndIsUsable() {
        QCOMPARE(form->windowTitle(), QString("Qurzo 2do Editor - Untitled"));
        QCOMPARE(form->List1()->item(0)->text(), QString("Untitled"));
        ClickUnit(0, -10);
        ClickUnit(8, 6);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("1\r\n0,-10\r\n8,6"));
        QCOMPARE(form->BigPic()->Pixel(251, 201), qRgb(0, 0, 255));   // the first vertex's dot
        QCOMPARE(form->BigPic()->Pixel(273, 243), qRgb(255, 255, 0)); // the outline
    }

    void aFileThatCannotBeReadAddsNoMesh() {
        const std::string bad = tmp->File("short.2do");
        wright::WriteFileSafely(bad, " 2 \r\n1,1\r\n");
        ModalAnswerer answerer;
        answerer.Then(TypePath(bad)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Click("Command1");
        Done(answerer);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[0], QString("Open 2do file"));
        QVERIFY2(answerer.seen[1].contains(QString::fromStdString(bad)) &&
                     answerer.seen[1].contains("line 3"),
                 qPrintable(answerer.seen[1]));
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(form->windowTitle(), QString("Qurzo 2do Editor - Untitled"));
    }

    void cancelledLoadAndSave() {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Click("Command1");
        Click("Command2");
        Done(answerer);
        QCOMPARE(answerer.seen, QStringList({"Open 2do file", "Cancelled, no file loaded", "Save 2do file",
                                             "Save cancelled, file not saved."}));
        QCOMPARE(form->List1()->count(), 1);
        QVERIFY(form->FileName().empty());
    }

    void saveThenLoadThroughTheDialogs() {
        ClickUnit(1, 2);
        const std::string path = tmp->File("dot");
        ModalAnswerer answerer;
        answerer.Then(TypePath(path));
        answerer.Then(TypePath(path + ".2do"));
        Click("Command2");
        QCOMPARE(form->windowTitle(), QString("Qurzo 2do editor - dot"));
        QCOMPARE(wright::ReadWholeFile(path + ".2do"), std::string(" 0 \r\n1,2\r\n"));
        Click("Command1");
        Done(answerer);
        QCOMPARE(form->List1()->count(), 2);
        QCOMPARE(form->windowTitle(), QString::fromStdString("Qurzo 2do Editor - " + path));
    }

    void renameAndNewThroughTheRightButton() {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type("Hull"));
        Menu("mnuRename");
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
        Menu("mnuRename"); // a cancel keeps the name
        answerer.Then(ModalAnswerer::Type(""));
        Menu("mnuNew"); // an empty answer gives "Untitled"
        answerer.Then(ModalAnswerer::Type("Wing"));
        Menu("mnuNew");
        Done(answerer);
        QCOMPARE(answerer.seen,
                 QStringList({"Enter the new name for this object", "Enter the new name for this object",
                              "Enter a name for this mesh", "Enter a name for this mesh"}));
        QListWidget* list = form->List1();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("Hull"));
        QCOMPARE(list->item(1)->text(), QString("Untitled"));
        QCOMPARE(list->item(2)->text(), QString("Wing"));
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(form->windowTitle(), QString("Qurzo 2do Editor - Wing"));
    }

    void aFullMeshSaysSo() {
        for (int i = 0; i < MaxVertices; ++i)
            ClickUnit(i % 20 - 10, i / 20 - 3);
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        ClickUnit(20, 20);
        Done(answerer);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].contains("101 vertices"));
        QCOMPARE(form->Meshes()[0].LastIndex, 100.0f);
    }
    // Closing with an unsaved mesh: the question in a real box, each answer with a real key or click.
    void closeAsksBeforeAnUnsavedMeshIsLost_data() { wright::testing::AddCloseQuestionRows(); }
    void closeAsksBeforeAnUnsavedMeshIsLost() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        std::filesystem::create_directory(tmp->File("taken.2do")); // no file can take its place
        ClickUnit(1, 1);
        ModalAnswerer answerer;
        wright::testing::AnswerCloseQuestion(answerer, answer, tmp->File("kept"), tmp->File("taken"));
        form->close();
        Done(answerer);
        QCOMPARE(answerer.seen.at(0), QString("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(std::filesystem::exists(tmp->File("kept.2do")), answer == "save");
        if (closes)
            return;
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); // the vertex taken back
        QCOMPARE(form->Meshes()[0].VertexCount(), 0);
        form->close(); // nothing unsaved now: no question
        QVERIFY(!form->isVisible());
    }

    // The Drawing Type frame's border runs round its two options, not through "Open": right of the
    // options' text, from under the title down to "Closed", the frame shows its background alone.
    void theDrawingTypeBorderRunsRoundTheOptions() {
        const QImage frame = form->findChild<QGroupBox*>("Frame1")->grab().toImage();
        const QRgb background = frame.pixel(70, 14);
        for (int y = 14; y <= 31; ++y)
            QCOMPARE(frame.pixel(70, y), background);
        QVERIFY(frame.pixel(0, 30) != background);  // the border, left of the options
        QVERIFY(frame.pixel(70, 48) != background); // and below them
    }

    // With two unsaved meshes, Discard lets go of the one shown as the question asks: the next one is
    // shown and asked about, and Escape there keeps the window and both meshes.
    void discardAsksAboutTheNextUnsavedMesh() {
        ClickUnit(1, 1);
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type("Wing"));
        Menu("mnuNew");
        ClickUnit(2, 2);
        answerer.Then(ModalAnswerer::Click("Discard")).Then(ModalAnswerer::Key(Qt::Key_Escape));
        form->close();
        Done(answerer);
        QCOMPARE(answerer.seen, QStringList({"Enter a name for this mesh", "Save changes before closing?",
                                             "Save changes before closing?"}));
        QVERIFY(form->isVisible());
        QCOMPARE(form->List1()->currentRow(), 1);
        QCOMPARE(form->windowTitle(), QString("Qurzo 2do Editor - Wing"));
        QCOMPARE(form->Meshes().size(), size_t(2));
        QVERIFY(form->Session().IsModified());
    }

    // Work left by a killed editor: the question in a real box, Recover clicked or Escape pressed.
    void recoveryIsOfferedOnce_data() {
        QTest::addColumn<bool>("recover");
        QTest::newRow("Recover") << true;
        QTest::newRow("Escape decides nothing") << false;
    }
    void recoveryIsOfferedOnce() {
        QFETCH(bool, recover);
        auto mesh = std::make_shared<MeshRecord>();
        QVERIFY(!mesh->AddVertex(2, 3).Refused());
        KeptMeshes kept;
        kept.Meshes.push_back({mesh, "Kept", true, {}, nullptr});
        const std::string entry = (wright::CrashRecovery::Folder() + "/1-1").toStdString();
        wright::WriteRecoveryEntry(entry, MeshesToRecovery(kept));
        ModalAnswerer answerer;
        answerer.Then(recover ? ModalAnswerer::Click("Recover") : ModalAnswerer::Key(Qt::Key_Escape));
        QCOMPARE(form->OfferRecovery(), recover);
        Done(answerer);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen[0].startsWith("Recover unsaved work from "), qPrintable(answerer.seen[0]));
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(form->List1()->item(0)->text(), QString(recover ? "Kept" : "Untitled"));
        QCOMPARE(form->Meshes()[0].VertexCount(), recover ? 1 : 0);
        QCOMPARE(form->Session().IsModified(), recover);
        // Recovered, it is the window's own work until saved; left alone, it waits for the next start.
        QVERIFY(wright::HasRecoveryEntry(entry));
        QCOMPARE(form->Session().Recovery().EntryFolder().toStdString() == entry, recover);
    }

    // Two meshes loaded from their files: the unsaved one's file rewritten by another program gives the
    // question, Escape keeps the work; the saved one's file rewritten so that it no longer reads gives the
    // load's message, closed by Return, and that mesh kept as unsaved.
    void filesChangedOnDiskAreAskedAboutInBoxesClosedByKeys() {
        const std::string ship = tmp->File("ship.2do"), rock = tmp->File("rock.2do");
        wright::WriteFileSafely(ship, " 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n");
        wright::WriteFileSafely(rock, " 0 \r\n3,3\r\n");
        for (const std::string& path : {ship, rock}) {
            ModalAnswerer answerer;
            answerer.Then(TypePath(path));
            Click("Command1");
            Done(answerer);
        }
        QCOMPARE(form->List1()->count(), 3);
        ClickUnit(5, 5); // on the rock, current
        QCOMPARE(form->Meshes()[2].VertexCount(), 2);

        ModalAnswerer question;
        question.Then(ModalAnswerer::Key(Qt::Key_Escape));
        wright::WriteFileSafely(rock, " 1 \r\n3,3\r\n-4,4\r\n");
        QTRY_COMPARE(question.seen.size(), 1);
        QCOMPARE(question.seen[0], QString::fromStdString(wright::ChangedOnDiskQuestion(rock)));
        QTRY_VERIFY(question.Problems().isEmpty());
        QCOMPARE(form->Meshes()[2].X[1], 5.0f);

        ModalAnswerer damaged;
        damaged.Then(ModalAnswerer::Key(Qt::Key_Return));
        wright::WriteFileSafely(ship, " 2 \r\n0,-10\r\n");
        QTRY_COMPARE(damaged.seen.size(), 1);
        QVERIFY2(damaged.seen[0].contains("ship.2do"), qPrintable(damaged.seen[0]));
        QTRY_VERIFY(damaged.Problems().isEmpty());
        QCOMPARE(form->Meshes()[1].VertexCount(), 3);
        QVERIFY(form->Document().IsUnsaved(1));
    }
};

QTEST_MAIN(RealDesktopTest)
#include "ui_realdesktop.moc"
