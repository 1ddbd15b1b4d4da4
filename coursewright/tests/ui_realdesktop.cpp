// The track window on the real desktop: real file dialogs, message and input boxes, closed by real
// key and mouse events as a user would close them.
#include "canvas.h"
#include "closequestion.h"
#include "documentsession.h"
#include "filedrops.h"
#include "frameborders.h"
#include "frmeditormain.h"
#include "modalanswerer.h"
#include "paths.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "style.h"
#include "tempfolder.h"
#include "trackfile.h"
#include "trackrecovery.h"
#include "valueline.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>

using course::FrmEditorMain;
using course::TrackDocument;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;

class TrackRealDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;

    template <typename W = QWidget> W* Find(const char* name) {
        W* w = form->findChild<W*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    QString Label1() { return Find<QLabel>("Label1")->text(); }
    void Check(const ModalAnswerer& answerer) {
        QVERIFY2(answerer.Problems().isEmpty(), qPrintable(answerer.Problems()));
    }

private slots:
    void initTestCase() { wright::ApplyEditorStyle(*qApp); }
    void init() {
        dir = std::make_unique<TempFolder>("course-real");
        std::filesystem::create_directory(dir->File("Rally"));
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        dir.reset();
    }

    // Every frame's border starts behind its title and runs round its controls, never through them.
    void frameBordersRunRoundTheirControls() {
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(wright::testing::FramesWhoseBorderCrossesTheirControls(form.get()), QStringList());
    }

    // A drop answered in real boxes: a file of another editor is refused in a box a real Return closes;
    // a track dropped over unsaved work asks first, where Escape leaves everything and Discard loads it.
    // Then Ctrl+S, typed in the description box the user clicked into, saves through the save dialog.
    void dropsAndCtrlSAnsweredInRealBoxes() {
        form->Start();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(100, 100)); // unsaved work
        TrackDocument gate;
        gate.SetCheckpointCount(1);
        gate.Checkpoints()[0] = {150, 200, 150, 280};
        gate.Description = "Gate";
        const std::string track = dir->File("Rally/gate.Track");
        course::WriteTrackFile(track, gate);
        auto drop = [&](const std::string& file, ModalAnswerer::Step answer) {
            ModalAnswerer answerer;
            answerer.Then(answer);
            wright::testing::DropFiles(form.get(), {file});
            if (!answerer.Problems().isEmpty())
                qWarning("%s", qPrintable(answerer.Problems()));
            return answerer.Problems().isEmpty() ? answerer.seen : QStringList{};
        };
        QCOMPARE(
            drop(dir->File("orbit.grav"), ModalAnswerer::Key(Qt::Key_Return)),
            QStringList{"\"orbit.grav\" is a gravity field: open it in fieldwright, the gravity editor."});
        QVERIFY(form->State().SecondEndPending);
        QCOMPARE(drop(track, ModalAnswerer::Key(Qt::Key_Escape)),
                 QStringList{"Save changes before closing?"});
        QVERIFY(form->State().SecondEndPending);
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
        QCOMPARE(drop(track, ModalAnswerer::Click("Discard")), QStringList{"Save changes before closing?"});
        QCOMPARE(form->Document().CheckpointCount(), int16_t(1));
        QCOMPARE(Label1(), QString("gate.Track"));

        // The offscreen platform leaves the last box the active window, as a desktop would not.
        QApplication::setActiveWindow(form.get());
        auto* description = Find<QLineEdit>("Text3");
        QTest::mouseClick(description, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), description);
        QTest::keyClicks(description, "s");
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(dir->File("Rally/saved"))));
        QTest::keyClick(description, Qt::Key_S, Qt::ControlModifier);
        Check(answerer);
        QCOMPARE(answerer.seen, QStringList{"Save Qurzo Track file"});
        QCOMPARE(course::ReadTrackFile(dir->File("Rally/saved.Track"), {}).Description,
                 description->text().toStdString());
        QVERIFY(!form->Session().IsModified());
    }

    void cancelledAndFailedLoads() {
        {
            // Started with a command line that names no file: the open dialog comes up at once.
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
            form->Start("not a track");
            Check(answerer);
            QCOMPARE(answerer.seen, QStringList({"Open Qurzo Rally track", "Load cancelled."}));
            QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
            QCOMPARE(Label1(), QString("Untitled.Track"));
        }
        form->Document().SetCheckpointCount(1);
        form->Document().Checkpoints()[0] = {1, 2, 3, 4};
        const std::string bad = dir->File("Rally/short.Track");
        wright::WriteFileSafely(bad, " 2 \r\n 0.5 \r\n");
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type("short.Track"))
            .Then(ModalAnswerer::Key(Qt::Key_Return)); // it starts in Rally
        Press("Command3");
        Check(answerer);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1],
                 QString::fromStdString("Cannot read \"" + bad +
                                        "\": line 3 should hold a number, but the file ends before it."));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(1));
        QCOMPARE(form->Document().Checkpoints()[0], (course::Checkpoint{1, 2, 3, 4}));
        QCOMPARE(Label1(), QString("Untitled.Track"));
    }

    void saveQuestions() {
        form->Start();
        Find<QLineEdit>("Text1")->setText("abc");
        {
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Click("No"));
            Press("Command4");
            Check(answerer);
            QCOMPARE(answerer.seen,
                     QStringList({"Number of laps was not valid, it was changed to 1\nContinue Saving?"}));
            QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("1"));
        }
        // The description box comes back after a cancel and an empty answer; then the file is written.
        Find<QLineEdit>("Text3")->clear();
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape))
            .Then(ModalAnswerer::Type(""))
            .Then(ModalAnswerer::Type("Oval"))
            .Then(ModalAnswerer::Type(QString::fromStdString(dir->File("Rally/oval"))));
        Press("Command4");
        Check(answerer);
        QCOMPARE(answerer.seen,
                 QStringList({"Enter a description for this track", "Enter a description for this track",
                              "Enter a description for this track", "Save Qurzo Track file"}));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - oval"));
        QCOMPARE(course::ReadTrackFile(dir->File("Rally/oval.Track"), {}).Description, std::string("Oval"));

        // A description no line of the file can carry whole is refused before the save dialog.
        {
            auto* box = Find<QLineEdit>("Text3");
            box->clear();
            QTest::keyClicks(box, "\"Oval\"");
            ModalAnswerer refused;
            refused.Then(ModalAnswerer::Key(Qt::Key_Return));
            Press("Command4");
            Check(refused);
            QCOMPARE(refused.seen, QStringList({"The description \"\"Oval\"\" cannot be saved, as it begins with a "
                                                "double quote (\"). Change it in the description box and save "
                                                "again."}));
            box->clear();
            QTest::keyClicks(box, "Oval");
        }

        ModalAnswerer cancel;
        cancel.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("Command4");
        Check(cancel);
        QCOMPARE(cancel.seen, QStringList({"Save Qurzo Track file", "Save cancelled, file not saved."}));
    }

    void pathTestEndsWithDone() {
        TrackDocument doc;
        doc.SetCheckpointCount(1);
        doc.Checkpoints()[0] = {100, 200, 100, 280};
        doc.SetPathCount(1);
        doc.Paths()[0] = {130, 200, 130, 300, 0, 0, 0, 0};
        course::WriteTrackFile(dir->File("Rally/short.Track"), doc);
        form->Start(dir->File("Rally/short.Track"));
        const QImage track = form->Pic1()->Image();
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("Command11");
        QTRY_VERIFY_WITH_TIMEOUT(!form->IsTesting(), 20000);
        QTRY_COMPARE(answerer.seen, QStringList({"Done"}));
        QTRY_VERIFY(answerer.Pending() == 0 && QApplication::activeModalWidget() == nullptr);
        Check(answerer);
        QCOMPARE(form->Pic1()->Image(), track);
        QVERIFY(Find<QPushButton>("Command11")->isEnabled());
    }

    void escapeHeldEndsARun() {
        TrackDocument doc; // no gate to end it: the ship drifts on until Escape
        doc.Paths()[0].CentreX = 300;
        course::WriteTrackFile(dir->File("Rally/drift.Track"), doc);
        form->Start(dir->File("Rally/drift.Track"));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("Command11");
        QTRY_VERIFY(form->Run().ShipX > 1);
        // A file dropped meanwhile opens nothing, and says so in a box a real Return closes; the run goes on.
        wright::testing::DropFiles(form.get(), {dir->File("Rally/drift.Track")});
        QTRY_COMPARE(answerer.seen,
                     QStringList({"\"drift.Track\" was not opened: the AI path test is running."}));
        QVERIFY(form->IsTesting());
        // The offscreen platform leaves the last box the active window, as a desktop would not.
        QApplication::setActiveWindow(form.get());
        QTest::keyPress(form.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!form->IsTesting(), 5000);
        QTest::keyRelease(form.get(), Qt::Key_Escape);
        QTRY_COMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.back(), QString("Done"));
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        Check(answerer);
    }
    // Closing over an unsaved checkpoint: the question in a real box, each answer with a real key or
    // click, and Save through the real save dialog.
    void closeAsksBeforeAnUnsavedTrackIsLost_data() { wright::testing::AddCloseQuestionRows(); }
    void closeAsksBeforeAnUnsavedTrackIsLost() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        std::filesystem::create_directory(dir->File("taken.Track")); // no file can take its place
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(100, 100));
        ModalAnswerer answerer;
        wright::testing::AnswerCloseQuestion(answerer, answer, dir->File("kept"), dir->File("taken"));
        form->close();
        Check(answerer);
        QCOMPARE(answerer.seen.at(0), QString("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(std::filesystem::exists(dir->File("kept.Track")), answer == "save");
        if (closes)
            return;
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Press("Command6"); // Refresh: a click that gives the keys to the window
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); // the end taken back
        QVERIFY(!form->State().SecondEndPending);
        form->close(); // nothing unsaved now: no question
        QVERIFY(!form->isVisible());
    }

    // Closing during an AI path test ends the run first, without "Done", then asks: the run, which would
    // have crossed its gate while the question waits, shows nothing on top of it. Cancel keeps the
    // window, with the track drawn again without the trail.
    void closingDuringARunEndsItBeforeAsking() {
        TrackDocument track;
        track.SetCheckpointCount(1);
        track.Checkpoints()[0] = {100, 100, 100, 200};
        track.Paths()[0] = {110, 100, 110, 200, 0, 0, 0, 0}; // a gate 10 pixels ahead of the ship
        const std::string file = dir->File("Rally/short.Track");
        course::WriteTrackFile(file, track);
        form->Start(file);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(300, 300)); // unsaved work
        const QImage drawn = form->Pic1()->Image();
        Press("Command11");
        QVERIFY(form->IsTesting());
        ModalAnswerer answerer;
        // The question stays up long enough for the run to reach its gate.
        answerer.Then([](QWidget* box) {
            QTimer::singleShot(400, box, [box] { ModalAnswerer::Key(Qt::Key_Escape)(box); });
        });
        form->close();
        Check(answerer);
        QCOMPARE(answerer.seen, QStringList({"Save changes before closing?"}));
        QVERIFY(form->isVisible());
        QVERIFY(!form->IsTesting());
        QVERIFY(Find<QPushButton>("Command11")->isEnabled());
        QCOMPARE(form->Pic1()->Image(), drawn);
    }

    // New and Load over unsaved work ask the close question in a real box: Escape leaves the work as it
    // was; Discard goes on to Load's dialog.
    void newAndLoadAskBeforeUnsavedWorkGoes() {
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(100, 100));
        {
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
            Press("Command7");
            Check(answerer);
            QCOMPARE(answerer.seen, QStringList({"Save changes before closing?"}));
            QVERIFY(form->State().SecondEndPending);
            QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
            QVERIFY(form->Session().IsModified());
        }
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Click("Discard"))
            .Then(ModalAnswerer::Key(Qt::Key_Escape))
            .Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("Command3");
        Check(answerer);
        QCOMPARE(answerer.seen,
                 QStringList({"Save changes before closing?", "Open Qurzo Rally track", "Load cancelled."}));
        QVERIFY(form->Session().IsModified());
    }

    // The question about a killed editor's work in a real box: a click on Recover takes it up as unsaved
    // work; Escape decides nothing, and the work waits for the next start.
    void recoveryQuestion_data() {
        QTest::addColumn<bool>("recover");
        QTest::newRow("Recover") << true;
        QTest::newRow("Escape") << false;
    }
    void recoveryQuestion() {
        QFETCH(bool, recover);
        const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
        TempFolder home("course-real-home");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.str()));
        TrackDocument lost;
        lost.SetCheckpointCount(1);
        lost.Checkpoints()[0] = {10, 20, 30, 40};
        wright::ValueLineWriter writer;
        course::WriteTrackFile(writer, lost);
        const QString folder = wright::CrashRecovery::Folder();
        QVERIFY(QDir().mkpath(folder));
        wright::WriteRecoveryEntry((folder + "/1700000000000-1").toStdString(),
                                   {{{course::RecoveredTrackFile, writer.Content()}}, {}, 1700000000});

        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ModalAnswerer answerer;
        answerer.Then(recover ? ModalAnswerer::Click("Recover") : ModalAnswerer::Key(Qt::Key_Escape));
        QCOMPARE(form->OfferRecovery(), recover);
        Check(answerer);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].startsWith("Recover unsaved work from "));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(recover ? 1 : 0));
        QCOMPARE(form->Session().IsModified(), recover);
        form->Session().Recovery().WaitForWorker();
        QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        form.reset(); // before its entry's folder goes
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    }

    // A track opened from the command line and rewritten by another program under an unsaved click: the
    // question, Return reloads it; then the file removed: the load's message, closed by Return, and the
    // track kept as unsaved work.
    void fileChangedOnDiskIsAskedAboutInBoxesClosedByKeys() {
        const std::string path = dir->File("Rally/watched.Track");
        TrackDocument track;
        track.Description = "First";
        course::WriteTrackFile(path, track);
        form->Start(path);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->Document().Description, std::string("First"));
        QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(100, 100)); // a checkpoint's first end
        QVERIFY(form->Session().IsModified());

        ModalAnswerer question;
        question.Then(ModalAnswerer::Key(Qt::Key_Return));
        track.Description = "Second";
        course::WriteTrackFile(path, track);
        QTRY_COMPARE(form->Document().Description, std::string("Second"));
        Check(question);
        QCOMPARE(question.seen, QStringList{QString::fromStdString(wright::ChangedOnDiskQuestion(path))});
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Reload"));

        ModalAnswerer gone;
        gone.Then(ModalAnswerer::Key(Qt::Key_Return));
        std::filesystem::remove(path);
        QTRY_COMPARE(gone.seen.size(), 1);
        QVERIFY2(gone.seen[0].contains("watched.Track"), qPrintable(gone.seen[0]));
        QTRY_VERIFY(gone.Problems().isEmpty());
        QCOMPARE(form->Document().Description, std::string("Second"));
        QVERIFY(form->Session().IsModified());
    }
};

QTEST_MAIN(TrackRealDesktopTest)
#include "ui_realdesktop.moc"
