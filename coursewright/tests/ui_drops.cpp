// Files dropped onto the track window, and its Ctrl+S, Ctrl+O and Ctrl+N; dialogs and boxes answered
// through the scripted desktop.
#include "canvas.h"
#include "filedrops.h"
#include "frmeditormain.h"
#include "paths.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"
#include "trackfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using course::FrmEditorMain;
using course::TrackDocument;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::DropFiles;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class TrackDropsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;

    template <typename W = QWidget> W* Find(const char* name) {
        W* w = form->findChild<W*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString Label1() { return Find<QLabel>("Label1")->text(); }
    std::string WriteGate(const std::string& name, float x) {
        TrackDocument doc;
        doc.SetCheckpointCount(1);
        doc.Checkpoints()[0] = {x, 200, x, 280};
        doc.Description = "Gate";
        const std::string path = dir->File(name);
        course::WriteTrackFile(path, doc);
        return path;
    }
    // A first gate end placed with a click: unsaved work.
    void PlaceAnEnd() { QTest::mouseClick(form->Pic1(), Qt::LeftButton, {}, QPoint(100, 100)); }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("course-drops");
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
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

    // Dropped onto the window, a track replaces the one in hand as Load's would, after the question
    // about unsaved work: Cancel leaves everything, Discard lets the file in as one step.
    void aDroppedTrackLoadsAfterTheUnsavedQuestion() {
        const std::string gate = WriteGate("gate.Track", 150);
        PlaceAnEnd();
        QVERIFY(form->State().SecondEndPending);

        desktop->QueueMessage(MessageAnswer::Cancel);
        QVERIFY(DropFiles(form.get(), {gate}));
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Save changes before closing?"}));
        QVERIFY(form->State().SecondEndPending);
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
        QCOMPARE(form->Session().Path(), std::string());

        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(DropFiles(form.get(), {gate}));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(1));
        QCOMPARE(form->Document().Checkpoints()[0].X1, 150.f);
        QCOMPARE(form->Session().Path(), gate);
        QCOMPARE(Label1(), QString("gate.Track"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Gate"));
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Load"));

        // Dropped onto the description box, a file opens as well, rather than its address being typed.
        const std::string other = WriteGate("other.Track", 300);
        auto* description = Find<QLineEdit>("Text3");
        QVERIFY(DropFiles(description, {other})); // nothing unsaved: no question
        QCOMPARE(form->Document().Checkpoints()[0].X1, 300.f);
        QCOMPARE(description->text(), QString("Gate"));
    }

    // A drop that is refused says why and changes nothing.
    void refusedDropsSayWhyAndLoadNothing_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("gravity")
            << QStringList{"orbit.grav"}
            << "\"orbit.grav\" is a gravity field: open it in fieldwright, the gravity editor.";
        QTest::newRow("unknown") << QStringList{"notes.txt"}
                                 << "\"notes.txt\" is not a file this editor opens: it opens .Track files.";
        QTest::newRow("two tracks")
            << QStringList{"a.Track", "b.Track"}
            << "2 files were dropped, but this editor opens one file at a time: nothing was opened.";
    }
    void refusedDropsSayWhyAndLoadNothing() {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        std::vector<std::string> paths;
        for (const QString& name : names)
            paths.push_back(WriteGate(name.toStdString(), 150));
        PlaceAnEnd();
        desktop->QueueMessage();
        QVERIFY(!DropFiles(form.get(), paths));
        QCOMPARE(desktop->Messages(), std::vector<std::string>({message.toStdString()}));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
        QVERIFY(form->State().SecondEndPending);
    }

    // A file that does not read as a track gives Load's message, and the track stays as it was.
    void aDroppedBadFileLeavesTheTrack() {
        const std::string gate = WriteGate("gate.Track", 150);
        QVERIFY(DropFiles(form.get(), {gate}));
        const std::string bad = dir->File("short.Track");
        wright::WriteFileSafely(bad, " 2 \r\n 0.5 \r\n");
        desktop->QueueMessage();
        QVERIFY(DropFiles(form.get(), {bad}));
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Cannot read \"" + bad +
                                                                "\": line 3 should hold a number, but the "
                                                                "file ends before it."}));
        QCOMPARE(form->Document().Checkpoints()[0].X1, 150.f);
        QCOMPARE(form->Session().Path(), gate);
        QCOMPARE(Label1(), QString("gate.Track"));
        QVERIFY(!form->Session().IsModified());
    }

    // Load is off while the AI path test runs, and so is a drop: it says why nothing opened, and the track
    // and its run go on as they were.
    void aDropDuringThePathTestSaysWhyAndLoadsNothing() {
        TrackDocument drift; // no gate to end it: the ship drifts on until Escape
        drift.Paths()[0].CentreX = 300;
        const std::string away = dir->File("drift.Track");
        course::WriteTrackFile(away, drift);
        QVERIFY(DropFiles(form.get(), {away}));
        const std::string gate = WriteGate("gate.Track", 150);
        QTest::mouseClick(Find<QPushButton>("Command11"), Qt::LeftButton);
        QVERIFY(form->IsTesting());

        desktop->QueueMessage();
        DropFiles(form.get(), {gate});
        QCOMPARE(desktop->Messages(),
                 std::vector<std::string>({"\"gate.Track\" was not opened: the AI path test is running."}));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QVERIFY(form->IsTesting());
        QCOMPARE(form->Session().Path(), away);
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));

        desktop->QueueMessage(); // "Done"
        desktop->escapeDown = true;
        QTRY_VERIFY(!form->IsTesting());
        QCOMPARE(form->Session().Path(), away);
    }

    // With the focus in a box the user clicked into, Ctrl+S saves, Ctrl+O loads and Ctrl+N starts a new
    // track, each with its button's dialogs and questions.
    void documentKeysWorkFromATextBox() {
        auto* laps = Find<QLineEdit>("Text1");
        QTest::mouseClick(laps, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), laps);
        QTest::keyClick(laps, Qt::Key_5); // "35": an edit of the box under way
        desktop->QueueSave(FileChoice::Chosen(dir->File("keys"), "keys"));
        QTest::keyClick(laps, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desktop->shown.size(), size_t(1));
        QCOMPARE(desktop->shown.back().request.title, std::string("Save Qurzo Track file"));
        QCOMPARE(course::ReadTrackFile(dir->File("keys.Track"), {}).Laps, std::string("35"));
        QCOMPARE(laps->text(), QString("35"));

        const std::string gate = WriteGate("gate.Track", 150);
        desktop->QueueOpen(FileChoice::Chosen(gate, "gate.Track"));
        QTest::keyClick(laps, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(desktop->shown.back().request.title, std::string("Open Qurzo Rally track"));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(1));

        PlaceAnEnd();
        QTest::mouseClick(laps, Qt::LeftButton);
        desktop->QueueMessage(MessageAnswer::Discard);
        QTest::keyClick(laps, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->Messages().back(), std::string("Save changes before closing?"));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
        QCOMPARE(Find<QLineEdit>("Text3")->text(), QString("NewTrack"));
    }
};

QTEST_MAIN(TrackDropsTest)
#include "ui_drops.moc"
