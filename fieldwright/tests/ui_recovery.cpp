// Unsaved points kept against a crash: a gravity editor killed with SIGKILL, started again, gives its
// points back when asked; a save or a discard leaves nothing to offer.
#include "canvas.h"
#include "form1.h"
#include "recoverychild.h"
#include "scripteddesktop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using field::Form1;
using field::GravPoint;
using wright::CrashRecovery;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::RecoveryEntryCount;
using wright::testing::ScriptedDesktop;

namespace {

const char* OpenedFile = "wells.grav";

// The field the killed editor was working on: a file opened, one point cleared away by Clear and
// three placed afresh. What its file holds is not what the window held.
void EditAsTheKilledEditorDid(Form1& form, ScriptedDesktop& desktop, const QString& folder) {
    const std::string path = (folder + "/" + OpenedFile).toStdString();
    std::ofstream(path, std::ios::binary) << " 0 \r\n 0.5 \r\n 0.5 \r\n 3 \r\n 1 \r\n-----\r\n";
    desktop.QueueOpen(FileChoice::Chosen(path, OpenedFile));
    form.findChild<QAction*>("mnuFileOpen")->trigger();
    form.findChild<QAction*>("mnuGravClear")->trigger();
    for (const auto& [x, y, strength] : {std::tuple{100, 100, "1.5"}, {320, 40, "-2"}, {600, 400, "1E+30"}}) {
        desktop.QueueInput(strength);
        QTest::mouseClick(form.DrawingArea(), Qt::LeftButton, {}, QPoint(x, y));
    }
}

std::vector<GravPoint> PointsEdited() {
    ScriptedDesktop desktop;
    Form1 form(desktop);
    form.Start();
    QTemporaryDir folder;
    EditAsTheKilledEditorDid(form, desktop, folder.path());
    return form.Document().Snapshot();
}

// Runs in the child: the edits, then a wait to be killed.
int ChildEdits() {
    // Kept once, after all the edits are made.
    CrashRecovery::SetTimingForTests(500, 60000);
    ScriptedDesktop desktop;
    Form1 form(desktop);
    form.Start();
    EditAsTheKilledEditorDid(form, desktop, qEnvironmentVariable("XDG_DATA_HOME"));
    return wright::testing::WaitToBeKilled(form.Session().Recovery());
}

} // namespace

class FieldRecoveryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dataHome;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;

    void StartWindow() {
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    void init() {
        dataHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome->path().toUtf8());
        CrashRecovery::SetTimingForTests(50, 60000);
    }
    void cleanup() {
        if (desktop)
            QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
    }

    void aKilledEditorsPointsComeBackAsUnsavedWork() {
        QCOMPARE(wright::testing::RunChildAndKillIt(dataHome->path()), QString());
        QCOMPARE(RecoveryEntryCount(), 1);

        StartWindow();
        desktop->QueueMessage(MessageAnswer::Recover);
        QVERIFY(form->OfferRecovery());
        QVERIFY(QString::fromStdString(desktop->Messages().at(0)).startsWith("Recover unsaved work from "));
        // The points as the .grav format holds them (a Single written as text keeps seven digits).
        field::GravDocument held;
        held.Restore(PointsEdited());
        QCOMPARE(form->Document().Count(), 3);
        QCOMPARE(field::GravFileContent(form->Document()), field::GravFileContent(held));
        QCOMPARE(form->GravPath(), (dataHome->path() + "/" + OpenedFile).toStdString());
        QVERIFY(form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Recover"));
        // Drawn as an Open draws it: the field rendered, the caption the program's title.
        QCOMPARE(form->windowTitle(), QString("fieldwright"));

        // Saved, it is what the killed editor held, byte for byte; and the entry is gone.
        const QString saved = dataHome->filePath("saved.grav");
        desktop->QueueSave(FileChoice::Chosen(saved.toStdString(), "saved.grav"));
        form->findChild<QAction*>("mnuFileSave")->trigger();
        std::ifstream in(saved.toStdString(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        QCOMPARE(bytes.str(), field::GravFileContent(held));
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 0);

        // One undo goes back to the window as it started.
        form->Session().Undo();
        QCOMPARE(form->Document().Count(), 0);
    }

    void discardLeavesTheWindowAsItStartedAndNothingToOffer() {
        QCOMPARE(wright::testing::RunChildAndKillIt(dataHome->path()), QString());
        StartWindow();
        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(form->Document().Count(), 0);
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(RecoveryEntryCount(), 0);
        QVERIFY(!form->OfferRecovery()); // asked once
        QCOMPARE(desktop->shown.size(), size_t(1));
    }

    void unsavedPointsAreKeptAndACleanCloseRemovesThem() {
        StartWindow();
        desktop->QueueInput("1");
        QTest::mouseClick(form->DrawingArea(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryEntryCount(), 1, 5000);
        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(form->close());
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 0);
    }

    void aDamagedEntryIsRefusedWithItsLineAndTheWindowStaysAsItWas() {
        QCOMPARE(wright::testing::RunChildAndKillIt(dataHome->path()), QString());
        const QString entry =
            QDir(CrashRecovery::Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).at(0);
        const QString generation = CrashRecovery::Folder() + "/" + entry + "/g1";
        std::ofstream(QString(generation + "/field.grav").toStdString(), std::ios::binary)
            << " 1 \r\n 0.5 \r\n";
        StartWindow();
        desktop->QueueMessage(MessageAnswer::Recover);
        desktop->QueueMessage(MessageAnswer::Ok);
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QVERIFY(QString::fromStdString(desktop->Messages().at(1)).contains("line 3"));
        QCOMPARE(form->Document().Count(), 0);
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(RecoveryEntryCount(), 1); // still there for another try
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (wright::testing::IsRecoveryChild())
        return ChildEdits();
    FieldRecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_recovery.moc"
