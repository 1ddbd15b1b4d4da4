// Crash recovery in the 2do window: an editor killed with unsaved meshes is started again and its meshes
// come back as they stood, each unsaved exactly when it was; Discard and a damaged kept file.
#include "canvas.h"
#include "frm2do.h"
#include "meshfile.h"
#include "meshrecovery.h"
#include "recoverychild.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "windowshows.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace outline;
using outline::testing::Shows;
using wright::CrashRecovery;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using Shown = outline::testing::WindowShows;

namespace {

const char* FinFile = " 1 \r\n1,2\r\n3,4\r\n";

std::string DataHome() {
    return qEnvironmentVariable("XDG_DATA_HOME").toStdString();
}

void AddVertex(Frm2do& form, int x, int y) {
    form.BigPic_MouseDown(Qt::LeftButton, 5 * x + 253, 5 * y + 253);
}

// The child: three meshes, each unsaved in its own way, then it waits to be killed.
//   Ship  a triangle never saved, hidden;
//   fin   loaded from fin.2do, with a vertex added since (current, with Place Center armed on it);
//   Rock  one vertex, drawn open, saved as rock.2do.
int ChildEdits() {
    CrashRecovery::SetTimingForTests(200, 1000);
    ScriptedDesktop desktop;
    Frm2do form(desktop);
    desktop.QueueInput("Ship");
    form.Start();
    AddVertex(form, 0, -10);
    AddVertex(form, 8, 6);
    AddVertex(form, -8, 6);
    desktop.QueueOpen(FileChoice::Chosen(DataHome() + "/fin.2do", "fin.2do"));
    form.Command1_Click();
    AddVertex(form, 2, 2);
    desktop.QueueInput("Rock");
    form.mnuNew_Click();
    AddVertex(form, 3, 3);
    form.findChild<QRadioButton*>("opt1_0")->click();
    desktop.QueueSave(FileChoice::Chosen(DataHome() + "/rock", "rock"));
    form.Command2_Click();
    form.List1()->item(0)->setCheckState(Qt::Unchecked);
    form.List1()->setCurrentRow(1);
    form.Command7_Click();
    return wright::testing::WaitToBeKilled(form.Session().Recovery());
}

QStringList EntryFolders() {
    return QDir(CrashRecovery::Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataHome;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Frm2do> form;
    Shown started;

    // Whether the window's work is kept now, once the worker is done.
    bool Kept() {
        form->Session().Recovery().WaitForWorker();
        const QString entry = form->Session().Recovery().EntryFolder();
        return !entry.isEmpty() && wright::HasRecoveryEntry(entry.toStdString());
    }
    void Keys(QKeyCombination keys) { QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers()); }
    std::string InHome(const std::string& name) const {
        return dataHome->filePath(QString::fromStdString(name)).toStdString();
    }
    // Work left as a killed editor leaves it: an entry no running editor holds.
    void LeaveEntry(const wright::RecoveryDocument& doc) {
        wright::WriteRecoveryEntry((CrashRecovery::Folder() + "/1-1").toStdString(), doc);
    }
    void StartWindow() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        desktop->QueueInput("Start");
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow(); // the undo keys are the window's
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        started = Shows(*form);
    }

private slots:
    void init() {
        dataHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome->path().toUtf8());
        CrashRecovery::SetTimingForTests(200, 1000);
    }
    void cleanup() {
        if (desktop)
            QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dataHome.reset();
    }

    void aKilledEditorsMeshesComeBackAsTheyStood() {
        wright::WriteFileSafely(InHome("fin.2do"), FinFile);
        QCOMPARE(wright::testing::RunChildAndKillIt(dataHome->path()), QString());
        StartWindow();

        desktop->QueueMessage(MessageAnswer::Recover);
        QVERIFY(form->OfferRecovery());
        QVERIFY(QString::fromStdString(desktop->shown.back().text).startsWith("Recover unsaved work from "));
        const std::string fin = InHome("fin");
        const Shown recovered = Shows(*form);
        QCOMPARE(recovered.entries,
                 QStringList({"Ship [ ]", QString::fromStdString(fin) + " [x]", "Rock [x]"}));
        QCOMPARE(recovered.selected, QList<int>{1});
        QCOMPARE(recovered.current, 1);
        QVERIFY(form->PlaceCentreArmed()); // with the mesh it was armed on
        QCOMPARE(recovered.caption, QString::fromStdString("Qurzo 2do Editor - " + fin));
        QCOMPARE(recovered.vertexData, QString("2\n1,2\n3,4\n2,2"));
        const std::vector<std::string> files = {" 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n",
                                                " 2 \r\n1,2\r\n3,4\r\n2,2\r\n", " 0 \r\n3,3\r\n"};
        for (size_t i = 0; i < files.size(); ++i)
            QCOMPARE(MeshFileContent(form->Meshes()[i]), files[i]);
        QCOMPARE(form->Meshes()[0].Closed, true);
        QCOMPARE(form->Meshes()[2].Closed, false);
        QCOMPARE(form->FileName(), InHome("rock.2do"));
        QCOMPARE(form->Session().History().Count(), 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Recover"));

        // The entry is the window's own now. One Ctrl+Z gives the window's own start back, with nothing
        // unsaved and so nothing kept; a redo the recovered meshes, kept again soon.
        const QString entry = form->Session().Recovery().EntryFolder();
        QVERIFY(!entry.isEmpty());
        Keys(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(Shows(*form).Differences(started), QString());
        QVERIFY(!form->PlaceCentreArmed());
        QVERIFY(!form->Session().IsModified());
        QVERIFY(!Kept());
        Keys(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(Shows(*form).Differences(recovered), QString());
        QVERIFY(form->PlaceCentreArmed());
        QTRY_VERIFY_WITH_TIMEOUT(Kept(), 3000);

        // Unsaved as before the kill: Ship and fin, not Rock. The close asks for Ship first.
        desktop->ForgetShown();
        desktop->QueueMessage(MessageAnswer::Cancel);
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(desktop->Messages(), std::vector<std::string>{"Save changes before closing?"});
        QCOMPARE(form->List1()->currentRow(), 0);

        // The entry goes once nothing is left unsaved: not after the first save, after the second.
        desktop->QueueSave(FileChoice::Chosen(InHome("ship"), "ship"));
        form->Command2_Click();
        QVERIFY(Kept());
        form->List1()->setCurrentRow(1);
        desktop->QueueSave(FileChoice::Chosen(InHome("fin2"), "fin2"));
        form->Command2_Click();
        QVERIFY(!form->Session().IsModified());
        QVERIFY(!Kept());
        QCOMPARE(EntryFolders(), QStringList());
        QCOMPARE(wright::ReadWholeFile(InHome("ship.2do")), files[0]);
        QCOMPARE(wright::ReadWholeFile(InHome("fin2.2do")), files[1]);
        desktop->ForgetShown();
        form->close(); // nothing unsaved: no question
        QVERIFY(desktop->shown.empty());
    }

    void discardRemovesTheWorkAndLeavesTheWindowAsItStarted() {
        StartWindow();
        KeptMeshes kept;
        kept.Meshes.push_back({std::make_shared<MeshRecord>(), "Lost", true, {}, nullptr});
        LeaveEntry(MeshesToRecovery(kept));
        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(Shows(*form).Differences(started), QString());
        QCOMPARE(form->Session().History().Count(), 0);
        QCOMPARE(EntryFolders(), QStringList());
    }

    void aDamagedKeptFileIsRefusedWhole_data() {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("said");
        QTest::newRow("a mesh") << "mesh-1.2do"
                                << "\"recovered mesh-1.2do\": line 3";
        QTest::newRow("what its file held") << "mesh-0-held.2do"
                                            << "\"recovered mesh-0-held.2do\": line 2";
    }
    void aDamagedKeptFileIsRefusedWhole() {
        QFETCH(QString, damaged);
        QFETCH(QString, said);
        StartWindow();
        auto held = std::make_shared<MeshRecord>();
        QVERIFY(!held->AddVertex(4, 4).Refused());
        auto mesh = std::make_shared<MeshRecord>(*held);
        QVERIFY(!mesh->AddVertex(5, 5).Refused());
        KeptMeshes kept;
        kept.Meshes.push_back({mesh, "One", true, "/meshes/one.2do", held});
        kept.Meshes.push_back({mesh, "Two", true, {}, nullptr});
        wright::RecoveryDocument doc = MeshesToRecovery(kept);
        for (auto& [name, content] : doc.files) {
            if (name == damaged.toStdString())
                content.replace(content.size() - 3, 1, "x"); // the last vertex's y
        }
        LeaveEntry(doc);

        desktop->QueueMessage(MessageAnswer::Recover);
        desktop->QueueMessage();
        QVERIFY(!form->OfferRecovery());
        const std::string message = desktop->shown.back().text;
        QVERIFY2(QString::fromStdString(message).contains(said), message.c_str());
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Warning);
        QCOMPARE(Shows(*form).Differences(started), QString());
        QCOMPARE(form->Session().History().Count(), 0);
        QCOMPARE(EntryFolders(), QStringList({"1-1"})); // kept for another try
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (wright::testing::IsRecoveryChild())
        return ChildEdits();
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_recovery.moc"
