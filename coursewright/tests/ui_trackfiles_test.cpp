// The track window's New, Load and Save, its command line, and the AI path test run in the window;
// dialogs and boxes answered through the scripted desktop.
#include "canvas.h"
#include "frmeditormain.h"
#include "paths.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"
#include "trackfile.h"
#include "valueline.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using course::FrmEditorMain;
using course::TrackDocument;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

namespace {

// A closed little course: one checkpoint across the start and three gates the ship meets in turn.
TrackDocument SampleTrack() {
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {100, 200, 100, 280};
    doc.SetLastFence(0);
    doc.Fences()[0].SetLastPoint(2);
    doc.Fences()[0].Points[0] = {50, 50};
    doc.Fences()[0].Points[1] = {590, 50};
    doc.Fences()[0].Points[2] = {50, 50};
    doc.SetPathCount(2);
    // The ship steers by the gate's middle plus the centre: centres near the origin keep it on course.
    doc.Paths()[0] = {130, 200, 130, 300, 0, 0, 0, 0};
    doc.Paths()[1] = {160, 200, 160, 300, 0, 0, 0, 0};
    doc.Description = "Sample";
    return doc;
}

} // namespace

class TrackFilesTest : public QObject {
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
    void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    QString Label1() { return Find<QLabel>("Label1")->text(); }
    void Start(const std::string& commandLine = {}) {
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start(commandLine);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    std::string Write(const std::string& name, const TrackDocument& doc) {
        std::string path = dir->File(name);
        course::WriteTrackFile(path, doc);
        return path;
    }
    void SaveAs(const std::string& name) {
        desktop->QueueSave(FileChoice::Chosen(dir->File(name), name));
        Press("Command4");
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("course");
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<ScriptedDesktop>();
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    void loadFillsTheWindowAndACancelOrABadFileLeavesTheTrack() {
        Start();
        std::filesystem::create_directory(dir->File("Rally"));
        const std::string sample = Write("sample.Track", SampleTrack());
        desktop->QueueOpen(FileChoice::Chosen(sample, "sample.Track"));
        Press("Command3");
        QCOMPARE(desktop->shown.back().request.title, std::string("Open Qurzo Rally track"));
        QCOMPARE(desktop->shown.back().request.initialFolder, wright::DataFolder("Rally"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Sample"));
        QCOMPARE(Label1(), QString("sample.Track"));
        QCOMPARE(form->Session().Path(), sample);
        QCOMPARE(Find<QLineEdit>("Text3")->text(), QString("Sample"));
        QCOMPARE(Find<QListWidget>("List3")->count(), 2);
        QCOMPARE(form->Document().Fences()[0].Points[1].X, 590.f);

        // A cancel: the message, "Untitled" captions, the track as it was.
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("Command3");
        QCOMPARE(desktop->Messages().back(), std::string("Load cancelled."));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
        QCOMPARE(Label1(), QString("Untitled.Track"));
        QCOMPARE(form->Document().PathCount(), int16_t(2));
        QCOMPARE(form->Session().Path(), sample);

        // A bad file: one message naming file and line; track, path and captions as before.
        Press("Command6");
        std::string bad = wright::ReadWholeFile(sample);
        bad.replace(bad.find(" 0.15625 "), 9, "lots"); // the first checkpoint's x
        const std::string badPath = dir->File("bad.Track");
        wright::WriteFileSafely(badPath, bad);
        desktop->QueueOpen(FileChoice::Chosen(badPath, "bad.Track"));
        desktop->QueueMessage();
        Press("Command3");
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QCOMPARE(desktop->Messages().back(),
                 "Cannot read \"" + badPath + "\": line 2 should hold a number, but it holds \"lots\".");
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Sample"));
        QCOMPARE(Label1(), QString("Untitled.Track"));
        QCOMPARE(form->Session().Path(), sample);
        QCOMPARE(form->Document().Checkpoints()[0].X1, 100.f);
    }

    void saveChecksLapsAndRescaleAndAsksForADescription() {
        Start();
        auto* laps = Find<QLineEdit>("Text1");
        auto* rescale = Find<QLineEdit>("Text2");
        auto* description = Find<QLineEdit>("Text3");

        // No after a correction: nothing is written, the box shows the corrected value.
        laps->setText("0");
        desktop->QueueMessage(MessageAnswer::No);
        Press("Command4");
        QCOMPARE(desktop->shown.size(), size_t(1));
        QCOMPARE(desktop->shown.back().text,
                 std::string("Number of laps was not valid, it was changed to 1\rContinue Saving?"));
        QCOMPARE(desktop->shown.back().buttons, wright::MessageButtons::YesNo);
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::None);
        QCOMPARE(laps->text(), QString("1"));
        desktop->ForgetShown();

        // Yes to both corrections; the description box asked for until it is answered.
        laps->setText("150");
        rescale->setText("-3");
        description->clear();
        desktop->QueueMessage(MessageAnswer::Yes);
        desktop->QueueMessage(MessageAnswer::Yes);
        desktop->QueueInput("");
        desktop->QueueInput("Big, wide loop");
        SaveAs("b");
        QCOMPARE(desktop->shown[1].text,
                 std::string("Rescale value was not valid, it was changed to 0.01\rContinue Saving?"));
        QCOMPARE(desktop->shown[2].text, std::string("Enter a description for this track"));
        QCOMPARE(desktop->shown[2].title, std::string("Untitled"));
        QCOMPARE(desktop->shown[2].defaultAnswer, std::string());
        QCOMPARE(desktop->shown[3].kind, ScriptedDesktop::Kind::Input);
        QCOMPARE(desktop->shown[4].request.title, std::string("Save Qurzo Track file"));
        QCOMPARE(description->text(), QString("Big, wide loop"));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - b"));
        QCOMPARE(Label1(), QString("b"));
        QCOMPARE(form->Session().Path(), dir->File("b.Track"));
        TrackDocument back = course::ReadTrackFile(dir->File("b.Track"), {});
        QCOMPARE(back.Laps, std::string("100"));
        QCOMPARE(back.Rescale, std::string("0.01"));
        QCOMPARE(back.Description, std::string("Big, wide loop"));

        // A box of spaces is a description; no question.
        description->setText("   ");
        desktop->ForgetShown();
        SaveAs("c.Track");
        QCOMPARE(desktop->shown.size(), size_t(1));
        QCOMPARE(course::ReadTrackFile(dir->File("c.Track"), {}).Description, std::string("   "));

        // A cancelled save writes nothing and keeps the captions.
        desktop->QueueSave(FileChoice::Cancel());
        desktop->QueueMessage();
        Press("Command4");
        QCOMPARE(desktop->Messages().back(), std::string("Save cancelled, file not saved."));
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - c.Track"));
    }

    void aLongDescriptionLoadsShowsAndSavesWhole() {
        Start();
        TrackDocument doc = SampleTrack();
        doc.Description = "A description of far more than sixteen characters";
        desktop->QueueOpen(FileChoice::Chosen(Write("long.Track", doc), "long.Track"));
        Press("Command3");
        auto* box = Find<QLineEdit>("Text3");
        QCOMPARE(box->text().toStdString(), doc.Description);
        SaveAs("again");
        QCOMPARE(course::ReadTrackFile(dir->File("again.Track"), {}).Description, doc.Description);
        // Typing stops at 16 characters.
        box->clear();
        QTest::keyClicks(box, "abcdefghijklmnopqrstuvwxyz");
        QCOMPARE(box->text(), QString("abcdefghijklmnop"));
    }

    // A description is saved so that a reader of fields (the game's) reads it back whole: commas go in
    // quotes. One that no quoting can carry is refused before the save dialog, and nothing is written.
    void aDescriptionTheFileCannotCarryIsRefusedBeforeTheDialog() {
        Start();
        for (const char* text : {"the \"best\", one", "\"Oval\"", "\""}) {
            Find<QLineEdit>("Text3")->setText(text);
            desktop->ForgetShown();
            desktop->QueueMessage();
            Press("Command4");
            QCOMPARE(desktop->shown.size(), size_t(1)); // the message, and no dialog
            QVERIFY2(desktop->Messages().back().find("cannot be saved") != std::string::npos,
                     desktop->Messages().back().c_str());
        }
        Find<QLineEdit>("Text3")->setText("Fast, tight");
        SaveAs("commas");
        QCOMPARE(course::ReadTrackFile(dir->File("commas.Track"), {}).Description, std::string("Fast, tight"));
        wright::ValueLineReader fields; // as the game reads the line
        fields.OpenText("commas.Track", wright::ReadWholeFile(dir->File("commas.Track")));
        while (fields.Line() < 7) // an empty track's description is its seventh line
            fields.GetString();
        QCOMPARE(fields.GetString(), std::string("Fast, tight"));
    }

    void commandLine() {
        // A file that exists opens at once, with the captions of its Load.
        const std::string sample = Write("sample.Track", SampleTrack());
        Start(sample);
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Sample"));
        QCOMPARE(Label1(), QString("sample.Track"));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(1));
        QVERIFY(desktop->shown.empty());
        form.reset();

        // Anything else brings up the open dialog; a cancel leaves the empty track.
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Start("no such track");
        QCOMPARE(desktop->Messages(), std::vector<std::string>{"Load cancelled."});
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
        form.reset();

        // A damaged file named there gives its one message and leaves the empty track and its captions.
        const std::string damaged = dir->File("damaged.Track");
        wright::WriteFileSafely(damaged, " 2 \r\n 0.5 \r\n");
        desktop->ForgetShown();
        desktop->QueueMessage();
        Start(damaged);
        QCOMPARE(desktop->Messages(),
                 std::vector<std::string>{"Cannot read \"" + damaged +
                                          "\": line 3 should hold a number, but the file ends before it."});
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Warning);
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Untitled"));
        QCOMPARE(Label1(), QString("Untitled.Track"));
        QCOMPARE(form->Document().CheckpointCount(), int16_t(0));
    }

    void pathTestRunsToDoneAndRedraws() {
        Start(Write("sample.Track", SampleTrack()));
        const QImage track = form->Pic1()->Image();
        form->StepsPerSecond = 20000;
        desktop->QueueMessage();
        Press("Command11");
        QVERIFY(form->IsTesting());
        QVERIFY(!Find<QPushButton>("Command3")->isEnabled());
        QVERIFY(!form->Pic1()->isEnabled());
        QVERIFY(!Find<QLineEdit>("Text3")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form->IsTesting(), 10000);
        QCOMPARE(desktop->Messages(), std::vector<std::string>{"Done"});
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::None);
        QVERIFY(form->Run().Done());
        QVERIFY(form->Run().ShipX > 160); // past the last gate
        QCOMPARE(form->Document().Paths()[1].MidY, 250.f);
        QCOMPARE(form->Pic1()->Image(), track);
        QVERIFY(Find<QPushButton>("Command3")->isEnabled() && form->Pic1()->isEnabled());
    }

    void escapeEndsTheRunAndTheTrailStaysUntilDone() {
        TrackDocument doc = SampleTrack();
        doc.SetPathCount(0); // no gate before the ship: only Escape ends it
        doc.Paths()[0] = {0, 0, 0, 0, 0, 0, 300, 300};
        Start(Write("away.Track", doc));
        const QImage track = form->Pic1()->Image();
        Press("Command11");
        QTRY_VERIFY(form->Run().ShipX > 102);
        const bool trailSeen = form->Pic1()->Pixel(101, 241) == qRgb(255, 255, 255) ||
                               form->Pic1()->Pixel(101, 240) == qRgb(255, 255, 255);
        QVERIFY(trailSeen);
        desktop->QueueMessage();
        desktop->escapeDown = true;
        QTRY_VERIFY(!form->IsTesting());
        QCOMPARE(desktop->Messages(), std::vector<std::string>{"Done"});
        QCOMPARE(form->Pic1()->Image(), track);

        // Closing the window ends a run without its message.
        desktop->escapeDown = false;
        Press("Command11");
        QVERIFY(form->IsTesting());
        form->close();
        QVERIFY(!form->IsTesting());
        QTest::qWait(50);
        QCOMPARE(desktop->Messages().size(), size_t(1));
    }
};

QTEST_MAIN(TrackFilesTest)
#include "ui_trackfiles_test.moc"
