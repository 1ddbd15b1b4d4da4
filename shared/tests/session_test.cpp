// The document session's orders, on a document of one number and on the scripted desktop: the close
// question (whole and per item), the question before a document is replaced, the offer of kept work,
// and the save through a dialog.
#include "documentsession.h"
#include "fileerror.h"
#include "recoverychild.h"
#include "scripteddesktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace wright;
using wright::testing::RecoveryEntryCount;
using wright::testing::ScriptedDesktop;

namespace {

const FileDialogRow SaveRow{DialogKind::Save,  "Numbers (*.num)", "*.num",      std::nullopt, "Save number",
                            "Save cancelled.", std::nullopt,      "Numbers - ", ".num"};

// A window whose document is one number; every hand-over to the session is logged.
struct NumberWindow {
    ScriptedDesktop desktop;
    QWidget window;
    int number = 0;
    bool refuseTakeUp = false;
    QStringList log;
    std::unique_ptr<DocumentSession<int>> session;

    NumberWindow() {
        window.setWindowTitle("Numbers");
        DocumentSession<int>::Port port;
        port.take = [this] { return number; };
        port.restore = [this](const int& n) { number = n; };
        port.keep = [this] {
            return [n = number] {
                RecoveryDocument doc;
                doc.files = {{"number", std::to_string(n)}};
                return doc;
            };
        };
        port.takeUp = [this](const RecoveryDocument& kept) {
            log << "take up";
            if (refuseTakeUp)
                return false;
            number = std::stoi(*kept.File("number"));
            return true;
        };
        port.showTakenUp = [this] { log << "show " + QString::number(number); };
        session = std::make_unique<DocumentSession<int>>(desktop, &window, port);
    }
    void Set(int n, const char* step = "Set") {
        auto command = session->History().Begin(step);
        number = n;
    }
    bool Save() {
        log << "save";
        return session
            ->SaveThroughDialog(SaveRow,
                                [](const std::string& path) {
                                    if (path.find("locked") != std::string::npos)
                                        throw FileError("The file " + path + " cannot be written.");
                                })
            .has_value();
    }
    // Kept for recovery, and the worker done with it.
    void WaitUntilKept() {
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryEntryCount(), 1, 3000);
        session->Recovery().WaitForWorker();
    }
};

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dataHome_;

private slots:
    void init() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
        CrashRecovery::SetTimingForTests(50, 60000);
    }

    // Closing asks only about unsaved work, closes on Discard or a save that went through, and then
    // (only then) lets the kept entry go; Cancel or a failed save keep the window and the entry.
    void closeAsksThenForgetsTheKeptWork_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savedAs"); // the name the save dialog is given; empty: cancelled
        QTest::addColumn<bool>("closes");
        QTest::newRow("save") << int(MessageAnswer::Save) << "n" << true;
        QTest::newRow("save cancelled") << int(MessageAnswer::Save) << "" << false;
        QTest::newRow("save refused") << int(MessageAnswer::Save) << "locked" << false;
        QTest::newRow("discard") << int(MessageAnswer::Discard) << "" << true;
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << "" << false;
    }
    void closeAsksThenForgetsTheKeptWork() {
        QFETCH(int, answer);
        QFETCH(QString, savedAs);
        QFETCH(bool, closes);
        NumberWindow w;
        w.Set(7);
        w.WaitUntilKept();
        w.desktop.QueueMessage(MessageAnswer(answer));
        if (answer == int(MessageAnswer::Save)) {
            w.desktop.QueueSave(savedAs.isEmpty()
                                    ? FileChoice::Cancel()
                                    : FileChoice::Chosen(savedAs.toStdString(), savedAs.toStdString()));
            if (savedAs != "n")
                w.desktop.QueueMessage(); // the cancel message, or the refusal
        }
        QCOMPARE(w.session->MayClose([&] { return w.Save(); }), closes);
        QVERIFY2(w.desktop.Problems().empty(), w.desktop.Problems().c_str());
        QCOMPARE(w.desktop.Messages().at(0), std::string("Save changes before closing?"));
        w.session->Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), closes ? 0 : 1);
        QCOMPARE(w.session->IsModified(), !(closes && answer == int(MessageAnswer::Save)));
    }

    // With nothing unsaved, closing and replacing ask nothing; a box edit still open is unsaved work.
    void nothingUnsavedAsksNothingAndAnOpenBoxEditCounts() {
        NumberWindow w;
        QVERIFY(w.session->MayReplace([&] { return w.Save(); }));
        QVERIFY(w.session->MayClose([&] { return w.Save(); }));
        QVERIFY(w.desktop.shown.empty());

        w.session->History().BeginEdit("Type");
        w.number = 3;
        w.desktop.QueueMessage(MessageAnswer::Cancel);
        QVERIFY(!w.session->MayReplace([&] { return w.Save(); }));
        QCOMPARE(w.desktop.Messages().size(), size_t(1));
        QCOMPARE(w.session->History().UndoText(), QString("Type"));
        QVERIFY(w.log.isEmpty());
    }

    // Before a replace: Save / Discard / Cancel in the close question's words; Cancel leaves the work
    // and its kept entry, and nothing is forgotten on the way (the replacing command decides).
    void replaceAsksAndCancelLeavesEverything() {
        NumberWindow w;
        w.Set(5);
        w.WaitUntilKept();
        w.desktop.QueueMessage(MessageAnswer::Cancel);
        QVERIFY(!w.session->MayReplace([&] { return w.Save(); }));
        w.desktop.QueueMessage(MessageAnswer::Discard);
        QVERIFY(w.session->MayReplace([&] { return w.Save(); }));
        QCOMPARE(w.desktop.Messages(), (std::vector<std::string>(2, "Save changes before closing?")));
        QCOMPARE(w.desktop.shown[0].buttons, MessageButtons::SaveDiscardCancel);
        QCOMPARE(w.number, 5);
        QVERIFY(w.session->IsModified());
        w.session->Recovery().WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 1);
        QVERIFY(w.log.isEmpty());
    }

    // Per item: each unsaved item is shown, then asked about; Discard lets that one go and the next is
    // asked about; Cancel and a failed save stop where they are.
    void closeAsksAboutEachUnsavedItemShowingIt_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("closes");
        const int save = int(MessageAnswer::Save), discard = int(MessageAnswer::Discard),
                  cancel = int(MessageAnswer::Cancel);
        QTest::newRow("discard, save, discard")
            << QList<int>{discard, save, discard} << "show 1,ask,show 2,ask,save 2,show 3,ask" << true;
        QTest::newRow("discard, cancel") << QList<int>{discard, cancel} << "show 1,ask,show 2,ask" << false;
        QTest::newRow("save fails") << QList<int>{save} << "show 1,ask,save 1" << false;
    }
    void closeAsksAboutEachUnsavedItemShowingIt() {
        QFETCH(QList<int>, answers);
        QFETCH(QString, log);
        QFETCH(bool, closes);
        NumberWindow w;
        w.Set(1);
        QStringList seen;
        std::vector<int> unsaved{1, 2, 3};
        for (int answer : answers)
            w.desktop.QueueMessage(MessageAnswer(answer));
        const bool closed = w.session->MayClose(
            UnsavedItems{[&] { return unsaved; },
                         [&](int id) {
                             // Shown before its question is asked.
                             seen << "show " + QString::number(id) << "ask";
                             QCOMPARE(w.desktop.shown.size(), size_t(seen.count("ask") - 1));
                         },
                         [&](int id) {
                             seen << "save " + QString::number(id);
                             if (id == 1)
                                 return false;
                             std::erase(unsaved, id);
                             return true;
                         }});
        QCOMPARE(closed, closes);
        QCOMPARE(seen.join(","), log);
        QCOMPARE(w.desktop.Messages().size(), size_t(answers.size()));
        QVERIFY2(w.desktop.Problems().empty(), w.desktop.Problems().c_str());
        w.session->Recovery().WaitForWorker();
    }

    // Offer: Recover takes the entry up as one step, "Recover", unsaved, then shows it; a take-up that
    // refuses the entry changes nothing and leaves it for another try.
    void recoverTakesUpAsOneStepThenShows() {
        // Left as a killed editor leaves it: an entry no running editor holds.
        RecoveryDocument left;
        left.files = {{"number", "42"}};
        left.keptAt = 1700000000;
        QVERIFY(QDir().mkpath(CrashRecovery::Folder()));
        WriteRecoveryEntry((CrashRecovery::Folder() + "/1700000000000-1").toStdString(), left);
        NumberWindow refusing;
        refusing.refuseTakeUp = true;
        refusing.desktop.QueueMessage(MessageAnswer::Recover);
        QVERIFY(!refusing.session->OfferRecovery());
        QCOMPARE(refusing.log, QStringList{"take up"});
        QCOMPARE(refusing.session->History().Count(), 0);
        QCOMPARE(RecoveryEntryCount(), 1);

        NumberWindow w;
        w.desktop.QueueMessage(MessageAnswer::Recover);
        QVERIFY(w.session->OfferRecovery());
        QCOMPARE(w.log, (QStringList{"take up", "show 42"}));
        QCOMPARE(w.session->History().UndoText(), QString("Recover"));
        QVERIFY(w.session->IsModified());
        w.session->Undo();
        QCOMPARE(w.number, 0);
    }

    // A save inside a command of its own (one that corrects the document as it saves) leaves the
    // document clean once that command's step is recorded, and undo still takes the correction back.
    void saveInsideACommandLeavesTheDocumentClean() {
        NumberWindow w;
        w.Set(2);
        w.desktop.QueueSave(FileChoice::Chosen("seven", "seven"));
        {
            auto step = w.session->History().Begin("Save");
            w.number = 3; // corrected before it is written
            QVERIFY(w.Save());
        }
        QVERIFY(!w.session->IsModified());
        QCOMPARE(w.session->History().UndoText(), QString("Save"));
        w.session->Undo();
        QCOMPARE(w.number, 2);
        QVERIFY(w.session->IsModified());
    }

    // A save puts the chosen path (with its extension) in and makes the document clean; a cancel or
    // a failed write leaves path and modified state, and the failed write puts the caption back.
    void saveThroughDialogChangesPathAndCaptionOnlyWhenWritten() {
        NumberWindow w;
        w.Set(2);
        w.desktop.QueueSave(FileChoice::Chosen("locked", "locked"));
        w.desktop.QueueMessage();
        QVERIFY(!w.Save());
        QCOMPARE(w.window.windowTitle(), QString("Numbers"));
        QVERIFY(QString::fromStdString(w.desktop.Messages().at(0)).contains("cannot be written"));
        QVERIFY(w.session->Path().empty());
        QVERIFY(w.session->IsModified());

        w.desktop.QueueSave(FileChoice::Chosen("seven", "seven"));
        QVERIFY(w.Save());
        QCOMPARE(w.window.windowTitle(), QString("Numbers - seven"));
        QCOMPARE(w.session->Path(), std::string("seven.num"));
        QVERIFY(!w.session->IsModified());
        QVERIFY2(w.desktop.Problems().empty(), w.desktop.Problems().c_str());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_test.moc"
