// Crash recovery in the track window: a window killed with unsaved work leaves it behind, and a window
// started afterwards takes it up as it was (saved byte for byte as the killed one would have saved it),
// unsaved, one Ctrl+Z from the track it started with. Discard and a damaged entry leave the window as
// it started.
#include "canvas.h"
#include "frmeditormain.h"
#include "paths.h"
#include "recoverychild.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"
#include "trackfile.h"
#include "trackrecovery.h"
#include "trackshown.h"
#include "valueline.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using course::FrmEditorMain;
using course::testing::Differences;
using course::testing::Now;
using course::testing::Shown;
using wright::CrashRecovery;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::RecoveryEntryCount;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

namespace {

std::string OvalPath() {
    return std::string(WRIGHT_SOURCE_DIR) + "/data/Rally/Oval.Track";
}

template <typename W = QWidget> W* Find(FrmEditorMain& form, const char* name) {
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", name);
    return w;
}

void Click(FrmEditorMain& form, int x, int y) {
    QTest::mouseClick(form.Pic1(), Qt::LeftButton, {}, QPoint(x, y));
}

void Type(FrmEditorMain& form, const char* box, const char* text) {
    auto* edit = Find<QLineEdit>(form, box);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void Pick(FrmEditorMain& form, const char* list, int row) {
    auto* l = Find<QListWidget>(form, list);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

// The work left unsaved, on the sample track: a checkpoint and half of another, a new fence of two
// points, the laps and the description typed, half a path point, entries picked in the lists, and Set
// Center armed.
// Every y is a multiple of 30, whose fraction of the canvas the file holds exactly, so the track comes
// back as it was to the last bit (other positions come back as a save and a load give them).
void MakeEdits(FrmEditorMain& form) {
    Click(form, 100, 90);
    Click(form, 100, 150);
    Click(form, 300, 390);
    QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
    Click(form, 50, 60);
    Click(form, 600, 60);
    QTest::mouseClick(Find<QRadioButton>(form, "Opt1_2"), Qt::LeftButton);
    Click(form, 200, 300);
    Pick(form, "List1", 1);
    Pick(form, "List2", 0);
    QTest::mouseClick(Find<QPushButton>(form, "Command12"), Qt::LeftButton);
    // Steps last, so the work is kept after the picks and the arming, which are no steps themselves.
    Type(form, "Text1", "7");
    Type(form, "Text3", "Oval, wider");
}

// An entry as an editor killed before it could close would leave it.
void LeaveEntry(const std::string& trackFile) {
    wright::RecoveryDocument doc;
    doc.files = {{course::RecoveredTrackFile, trackFile}};
    doc.facts = {{"path", "/tracks/Lost.Track"}, {"label", "Lost.Track"}};
    doc.keptAt = 1700000000;
    QVERIFY(QDir().mkpath(CrashRecovery::Folder()));
    wright::WriteRecoveryEntry((CrashRecovery::Folder() + "/1700000000000-1").toStdString(), doc);
}

// The killed child: starts on the sample track, edits, and waits for its work to be kept.
int ChildEdits() {
    CrashRecovery::SetTimingForTests(100, 600);
    ScriptedDesktop desktop;
    FrmEditorMain form(desktop);
    form.Start(OvalPath());
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    MakeEdits(form);
    return wright::testing::WaitToBeKilled(form.Session().Recovery());
}

} // namespace

class TrackRecoveryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;

    void UseDataHome(const std::string& folder) {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder));
    }
    void StartWindow() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    std::string SaveAs(FrmEditorMain& window, ScriptedDesktop& scripted, const std::string& name) {
        scripted.QueueSave(FileChoice::Chosen(dir->File(name), name));
        QTest::mouseClick(Find<QPushButton>(window, "Command4"), Qt::LeftButton);
        return wright::ReadWholeFile(dir->File(name + ".Track"));
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("course-recovery");
        wright::SetProgramFolder(dir->str());
        CrashRecovery::SetTimingForTests(100, 600);
    }
    void cleanup() {
        if (desktop)
            QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    // A description typed into its box is kept while the box still has the focus, before the box's
    // edit becomes a step: a kill then loses at most the last moments of the typing.
    void aDescriptionBeingTypedIsKeptWhileTheBoxHasTheFocus() {
        TempFolder home("course-recovery-typing");
        UseDataHome(home.str());
        StartWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* box = Find<QLineEdit>(*form, "Text3");
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "Being typed");
        QTRY_VERIFY_WITH_TIMEOUT(!form->Session().Recovery().EntryFolder().isEmpty() && !form->Session().Recovery().KeepingPending(),
                                 3000);
        form->Session().Recovery().WaitForWorker();
        const course::KeptTrackWindow kept = course::TakeUpTrackWindow(
            wright::ReadRecoveryEntry(form->Session().Recovery().EntryFolder().toStdString()), "kept.Track", {});
        QCOMPARE(kept.Track.Description, std::string("Being typed"));
        QVERIFY(box->hasFocus());
        form->Session().Recovery().Forget();
        form->Session().Recovery().WaitForWorker();
    }

    void aKilledWindowsWorkComesBackAsItWas() {
        TempFolder childHome("course-recovery-child");
        const QString problem = wright::testing::RunChildAndKillIt(QString::fromStdString(childHome.str()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The same edits in a window that lives on: what the killed one showed and would have saved.
        TempFolder ownHome("course-recovery-own");
        UseDataHome(ownHome.str());
        ScriptedDesktop expectedDesktop;
        FrmEditorMain expected(expectedDesktop);
        expected.Start(OvalPath());
        QVERIFY(QTest::qWaitForWindowExposed(&expected));
        MakeEdits(expected);
        const Shown edited = Now(expected);
        const std::string saved = SaveAs(expected, expectedDesktop, "expected");
        QVERIFY(!saved.empty());
        expected.hide();

        UseDataHome(childHome.str());
        QCOMPARE(RecoveryEntryCount(), 1);
        StartWindow();
        const Shown started = Now(*form);
        desktop->QueueMessage(MessageAnswer::Recover);
        QVERIFY(form->OfferRecovery());
        QVERIFY(QString::fromStdString(desktop->Messages().at(0)).startsWith("Recover unsaved work from "));
        const Shown recovered = Now(*form);
        QVERIFY2(recovered == edited, qPrintable(Differences(recovered, edited)));
        QVERIFY(recovered.track.SetCentreArmed);
        QCOMPARE(recovered.caption, QString("Qurzo Track Editor - Oval"));
        QCOMPARE(recovered.label, QString("Oval.Track"));

        // Unsaved: closing asks.
        QVERIFY(form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Recover"));
        desktop->QueueMessage(MessageAnswer::Cancel);
        QVERIFY(!form->close());
        QCOMPARE(desktop->Messages().back(), std::string("Save changes before closing?"));

        // One Ctrl+Z: the track the window started with. The file the window names and the adding mode
        // are no part of the track, and stay as they are, as after a load.
        QTest::keyClick(form->Pic1(), Qt::Key_Z, Qt::ControlModifier);
        Shown undone = Now(*form);
        QCOMPARE(undone.label, recovered.label);
        QCOMPARE(undone.mode, recovered.mode);
        undone.label = started.label;
        undone.filePath = started.filePath;
        undone.mode = started.mode;
        QVERIFY2(undone == started, qPrintable(Differences(undone, started)));
        QVERIFY(!form->Session().IsModified());

        // Redone and saved: the killed window's file, byte for byte; the entry goes with the save.
        QTest::keyClick(form->Pic1(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(Now(*form).track == edited.track);
        QCOMPARE(SaveAs(*form, *desktop, "recovered"), saved);
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 0);
        form.reset(); // it holds its entry's lock until it goes, and the folder goes with the test
    }

    // Discard, and Recover of an entry whose track is damaged: the window stays as it started.
    void discardedOrDamagedWorkLeavesTheWindowAsItStarted_data() {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("entriesAfter");
        QTest::newRow("discard") << false << int(MessageAnswer::Discard) << 0;
        QTest::newRow("damaged") << true << int(MessageAnswer::Recover) << 1;
    }
    void discardedOrDamagedWorkLeavesTheWindowAsItStarted() {
        QFETCH(bool, damaged);
        QFETCH(int, answer);
        QFETCH(int, entriesAfter);
        TempFolder home("course-recovery-home");
        UseDataHome(home.str());
        course::TrackDocument lost;
        lost.SetCheckpointCount(1);
        lost.Checkpoints()[0] = {10, 20, 30, 40};
        wright::ValueLineWriter writer;
        course::WriteTrackFile(writer, lost);
        LeaveEntry(damaged ? " 2 \r\n 0.5 \r\n" : writer.Content());

        StartWindow();
        const Shown started = Now(*form);
        desktop->QueueMessage(MessageAnswer(answer));
        if (damaged)
            desktop->QueueMessage();
        QVERIFY(!form->OfferRecovery());
        if (damaged)
            QCOMPARE(desktop->Messages().at(1),
                     std::string("Cannot read \"recovered track.Track\": line 3 should "
                                 "hold a number, but the file ends before it."));
        QVERIFY(Now(*form) == started);
        QCOMPARE(form->Session().History().Count(), 0);
        QVERIFY(!form->Session().IsModified());
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), entriesAfter);
        form.reset();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("coursewright");
    if (wright::testing::IsRecoveryChild())
        return ChildEdits();
    TrackRecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_recovery.moc"
