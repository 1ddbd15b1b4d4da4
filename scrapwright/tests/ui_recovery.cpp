// A junk editor killed with unsaved work, and started again: the recovery question, the tree given back
// as it was (saved byte for byte as the killed editor would have saved it), unsaved, one undo from the
// start-up tree; Discard; a damaged recovered file; a save that removes the entry.
#include "canvas.h"
#include "crashrecovery.h"
#include "form1.h"
#include "junkrecovery.h"
#include "junkwindowview.h"
#include "paths.h"
#include "recoverychild.h"
#include "safefile.h"
#include "scripteddesktop.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <map>

using namespace scrap;
using scrap::testing::SavedInto;
using scrap::testing::Shown;
using scrap::testing::ShownIn;
using wright::CrashRecovery;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::RecoveryEntryCount;
using wright::testing::ScriptedDesktop;
namespace fs = std::filesystem;

namespace {

template <typename T> T* W(Form1& form, const char* name) {
    return form.findChild<T*>(name);
}

// The edits the killed editor made: the sample tree loaded, then a piece drawn on without closing its
// outline, a chunk added under it, its hit points typed, and a new name typed without "Apply".
void MakeEdits(Form1& form, ScriptedDesktop& desktop, const fs::path& trees) {
    desktop.QueueOpen(FileChoice::Chosen((trees / "_Rock.Junk").string(), "_Rock.Junk"));
    QTest::mouseClick(W<QPushButton>(form, "cmdLoad"), Qt::LeftButton);
    QTreeWidget* tree = form.TreeView1();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(form.NodeItem(3)).center());
    QTest::mouseClick(form.Pic1(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(form.Pic1(), Qt::LeftButton, {}, QPoint(140, 90));
    form.findChild<QAction*>("mnuNewRock")->trigger();
    auto* hitPoints = W<QLineEdit>(form, "Text4");
    hitPoints->setFocus();
    hitPoints->selectAll();
    QTest::keyClicks(hitPoints, "12.5");
    QTest::keyClick(hitPoints, Qt::Key_Return);
    W<QLineEdit>(form, "Text1")->setText("Stone");
}

fs::path TreesIn(const QString& dataHome) {
    return fs::path(dataHome.toStdString()) / "trees";
}

// The child: the edits, then it waits to be killed once they are kept.
int ChildEdits() {
    CrashRecovery::SetTimingForTests(100, 600);
    ScriptedDesktop desktop;
    Form1 form(desktop);
    form.Start();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    MakeEdits(form, desktop, TreesIn(qEnvironmentVariable("XDG_DATA_HOME")));
    return wright::testing::WaitToBeKilled(form.Session().Recovery());
}

} // namespace

class JunkRecoveryTest : public QObject {
    Q_OBJECT

    QTemporaryDir killed_;  // the state folder the killed editor left, with the sample tree it loaded
    QTemporaryDir scratch_; // saves, and the reference window's state folder
    std::unique_ptr<QTemporaryDir> dataHome_;
    Shown expected_;
    QString expectedCaption_;
    std::map<std::string, std::string> expectedSaved_;

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;
    Shown started;

    void Keys(QKeyCombination keys) { QTest::keyClick(form->Pic1(), keys.key(), keys.keyboardModifiers()); }

private slots:
    void initTestCase() {
        CrashRecovery::SetTimingForTests(100, 600);
        const fs::path trees = TreesIn(killed_.path());
        fs::create_directories(trees);
        for (const auto& entry : fs::directory_iterator(fs::path(WRIGHT_SOURCE_DIR) / "data" / "Junk"))
            fs::copy_file(entry.path(), trees / entry.path().filename());
        const QString said = wright::testing::RunChildAndKillIt(killed_.path());
        QVERIFY2(said.isEmpty(), qPrintable(said));

        // The same edits in a window of this program give what the killed one showed and would have saved.
        qputenv("XDG_DATA_HOME", scratch_.path().toUtf8());
        ScriptedDesktop referenceDesktop;
        Form1 reference(referenceDesktop);
        reference.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        MakeEdits(reference, referenceDesktop, trees);
        reference
            .cmdRefresh_Click(); // "New chunk" leaves the canvas as it was; a recovered tree is drawn whole
        expected_ = ShownIn(reference);
        expectedCaption_ = reference.windowTitle();
        expectedSaved_ = SavedInto(reference, fs::path(scratch_.path().toStdString()) / "reference");
        QVERIFY(!expectedSaved_.empty());
        QVERIFY2(referenceDesktop.Problems().empty(), referenceDesktop.Problems().c_str());
    }

    // Each test starts a fresh editor over a copy of what the killed one left.
    void init() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        fs::copy(killed_.path().toStdString(), dataHome_->path().toStdString(), fs::copy_options::recursive);
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        started = ShownIn(*form);
        QCOMPARE(RecoveryEntryCount(), 1);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    void recoverGivesTheKilledEditorsTreeBackUnsaved() {
        // A move armed, with its first click, on the start-up tree goes with that tree.
        QTest::mouseClick(W<QPushButton>(*form, "Command1"), Qt::LeftButton);
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(form->MoveArmed && form->MoveHasStart);
        desktop->QueueMessage(MessageAnswer::Recover);
        QVERIFY(form->OfferRecovery());
        QVERIFY(!form->MoveArmed && !form->MoveHasStart);
        // The next save into the tree's folder knows the files of the chain it was loaded from.
        QCOMPARE(form->ChainFiles(), (std::vector<std::string>{"_Rock.Junk", "Rock_01_01.Junk",
                                                               "Rock_01_02.Junk", "Rock_02_01.Junk"}));
        QVERIFY(QString::fromStdString(desktop->Messages().at(0)).startsWith("Recover unsaved work from "));
        QCOMPARE(desktop->shown.at(0).buttons, wright::MessageButtons::RecoverDiscard);
        QVERIFY(ShownIn(*form) == expected_);
        QCOMPARE(form->windowTitle(), expectedCaption_);
        QCOMPARE(form->RootName, std::string("Rock"));
        QCOMPARE(form->Session().Path(), TreesIn(killed_.path()).string());

        // Unsaved: closing asks.
        QVERIFY(form->Session().IsModified());
        desktop->QueueMessage(MessageAnswer::Cancel);
        form->close();
        QCOMPARE(desktop->Messages().back(), std::string(wright::SaveChangesQuestion));
        QVERIFY(form->isVisible());

        // One step: undo gives the start-up tree back, redo the recovered one.
        QCOMPARE(form->Session().History().Count(), 1);
        QCOMPARE(form->Session().History().UndoText(), QString("Recover"));
        Keys(Qt::CTRL | Qt::Key_Z);
        QVERIFY(ShownIn(*form) == started);
        QVERIFY(!form->Session().IsModified());
        Keys(Qt::CTRL | Qt::Key_Y);
        QVERIFY(ShownIn(*form) == expected_);

        // Saved byte for byte as the killed editor would have; the save removes the entry.
        QCOMPARE(SavedInto(*form, fs::path(dataHome_->path().toStdString()) / "saved"), expectedSaved_);
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 0);
    }

    void discardRemovesTheEntryAndLeavesTheStartUpTree() {
        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(!form->OfferRecovery());
        QVERIFY(ShownIn(*form) == started);
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(RecoveryEntryCount(), 0);
    }

    void aDamagedRecoveredFileIsNamedAndNothingIsTaken() {
        // The entry's current generation holds the chain's files under the names a save gives.
        const QDir entries(CrashRecovery::Folder());
        const QString entry = entries.filePath(entries.entryList(QDir::Dirs | QDir::NoDotAndDotDot).front());
        const QString generation =
            entry + "/" +
            QString::fromStdString(wright::ReadWholeFile((entry + "/current").toStdString())).trimmed();
        const std::string damaged = (generation + "/Rock_01_02.Junk").toStdString();
        std::string content = wright::ReadWholeFile(damaged);
        content.replace(content.find("-----"), 5, "-----\r\nseven");
        wright::WriteFileSafely(damaged, content);

        desktop->QueueMessage(MessageAnswer::Recover);
        desktop->QueueMessage();
        QVERIFY(!form->OfferRecovery());
        const std::string said = desktop->Messages().at(1);
        QVERIFY2(said.find("\"recovered work/Rock_01_02.Junk\": line ") != std::string::npos, said.c_str());
        QCOMPARE(desktop->shown.at(1).icon, wright::MessageIcon::Critical);
        QVERIFY(ShownIn(*form) == started);
        QCOMPARE(form->Session().History().Count(), 0);
        QCOMPARE(RecoveryEntryCount(), 1); // offered again at the next start
    }

    // A piece fact a load of its file would refuse (a last vertex slot of 500, a parent not read
    // before it) is refused at take-up with a message naming it; the window stays as it started and the
    // entry stays where it is.
    void aPieceFactALoadWouldRefuseIsNotTakenUp_data() {
        QTest::addColumn<QString>("fact");
        QTest::addColumn<QString>("said");
        QTest::newRow("LastIndex 500") << "piece2 LastIndex=500"
                                       << "a last vertex slot of 500";
        QTest::newRow("Parent 9") << "piece3 Parent=9"
                                  << "the parent 9";
    }
    void aPieceFactALoadWouldRefuseIsNotTakenUp() {
        QFETCH(QString, fact);
        QFETCH(QString, said);
        const QDir entries(CrashRecovery::Folder());
        const QString entry = entries.filePath(entries.entryList(QDir::Dirs | QDir::NoDotAndDotDot).front());
        const std::string index =
            (entry + "/" +
             QString::fromStdString(wright::ReadWholeFile((entry + "/current").toStdString())).trimmed() +
             "/index")
                .toStdString();
        wright::WriteFileSafely(index, wright::ReadWholeFile(index) + "fact " + fact.toStdString() + "\n");

        desktop->QueueMessage(MessageAnswer::Recover);
        desktop->QueueMessage();
        QVERIFY(!form->OfferRecovery());
        const QString message = QString::fromStdString(desktop->Messages().at(1));
        QVERIFY2(message.contains(said) && message.contains(fact.section(' ', 0, 0)), qPrintable(message));
        QVERIFY(ShownIn(*form) == started);
        QCOMPARE(form->Session().History().Count(), 0);
        QCOMPARE(RecoveryEntryCount(), 1);
    }

    // A value typed into a property box is kept while the box still has the focus, before its edit
    // becomes a step: a kill then loses at most the last moments of the typing.
    void aValueTypedInAPropertyBoxIsKeptWhileTheBoxHasTheFocus() {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ScriptedDesktop typingDesktop;
        Form1 typing(typingDesktop);
        typing.Start();
        QVERIFY(QTest::qWaitForWindowActive(&typing));
        auto* hitPoints = W<QLineEdit>(typing, "Text4");
        QTest::mouseClick(hitPoints, Qt::LeftButton);
        QTRY_VERIFY(hitPoints->hasFocus());
        QTest::keyClick(hitPoints, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(hitPoints, "55");
        QVERIFY(hitPoints->hasFocus());
        wright::CrashRecovery& recovery = typing.Session().Recovery();
        QTRY_VERIFY_WITH_TIMEOUT(!recovery.EntryFolder().isEmpty() && !recovery.KeepingPending(), 3000);
        recovery.WaitForWorker();
        const auto kept =
            TakeUpJunkTree(wright::ReadRecoveryEntry(recovery.EntryFolder().toStdString()), "recovered work");
        QCOMPARE(kept.Doc.Piece(1).HitPoints, 55.0f);
        QVERIFY(hitPoints->hasFocus()); // nothing took the focus away to keep it
        QVERIFY2(typingDesktop.Problems().empty(), typingDesktop.Problems().c_str());
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (wright::testing::IsRecoveryChild())
        return ChildEdits();
    JunkRecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_recovery.moc"
