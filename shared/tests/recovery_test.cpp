// Keeping unsaved work against a crash: when it is kept, when it goes, and who is offered it.
#include "crashrecovery.h"
#include "recoverychild.h"
#include "scripteddesktop.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace wright;
using wright::testing::RecoveryEntryCount;
using wright::testing::ScriptedDesktop;

namespace {

// A document of one text, changed by undoable steps.
struct TextWindow {
    QUndoStack stack;
    QString text;
    std::unique_ptr<CrashRecovery> recovery;

    TextWindow() {
        recovery = std::make_unique<CrashRecovery>(
            stack, [this] { return !stack.isClean(); },
            [this] {
                const std::string now = text.toStdString();
                return [now] {
                    RecoveryDocument doc;
                    doc.files = {{"doc.txt", now}};
                    doc.facts = {{"origin", "/data/doc.txt"}};
                    return doc;
                };
            });
    }
    void Type(const QString& newText) {
        struct Step : QUndoCommand {
            Step(TextWindow& w, QString before, QString after)
                : w_(w), before_(std::move(before)), after_(std::move(after)) {}
            void undo() override { w_.text = before_; }
            void redo() override { w_.text = after_; }
            TextWindow& w_;
            QString before_, after_;
        };
        stack.push(new Step(*this, text, newText));
    }
    // What the entry holds now, once the worker is done; empty when there is no entry.
    std::string Kept() {
        recovery->WaitForWorker();
        const QString entry = recovery->EntryFolder();
        if (entry.isEmpty() || !HasRecoveryEntry(entry.toStdString()))
            return {};
        return *ReadRecoveryEntry(entry.toStdString()).File("doc.txt");
    }
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dataHome_;

private slots:
    void init() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
        CrashRecovery::SetTimingForTests(100, 600);
    }

    void keptSoonAfterTheFirstChangeThenAtMostOncePerPeriod() {
        TextWindow w;
        w.Type("one");
        QCOMPARE(w.Kept(), std::string()); // not at once
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("one"), 2000);
        QVERIFY(w.recovery->EntryFolder().startsWith(CrashRecovery::Folder()));

        // Changes within the period wait for it; the last of them is what is kept.
        w.Type("two");
        w.Type("three");
        QTest::qWait(200);
        QCOMPARE(w.Kept(), std::string("one"));
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("three"), 2000);
    }

    void undoBackToTheSavedStateOrASaveRemovesTheEntry() {
        TextWindow w;
        w.Type("one");
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("one"), 2000);
        w.stack.undo();
        QCOMPARE(w.Kept(), std::string());

        w.stack.redo();
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("one"), 2000);
        w.stack.setClean(); // saved
        QCOMPARE(w.Kept(), std::string());

        // Nothing unsaved when the timer comes: nothing kept.
        w.Type("two");
        w.stack.undo();
        QTest::qWait(300);
        QCOMPARE(w.Kept(), std::string());
    }

    void onlyWorkNoRunningEditorHoldsIsOffered_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("entryAfter");
        QTest::newRow("Recover") << int(MessageAnswer::Recover) << true << true;
        QTest::newRow("Discard") << int(MessageAnswer::Discard) << false << false;
        QTest::newRow("Escape") << int(MessageAnswer::Cancel) << false << true;
    }
    void onlyWorkNoRunningEditorHoldsIsOffered() {
        QFETCH(int, answer);
        QFETCH(bool, taken);
        QFETCH(bool, entryAfter);

        auto crashed = std::make_unique<TextWindow>();
        crashed->Type("lost?");
        QTRY_COMPARE_WITH_TIMEOUT(crashed->Kept(), std::string("lost?"), 2000);

        // While its editor runs, another editor of the program sees nothing to offer.
        TextWindow starting;
        ScriptedDesktop desktop;
        QVERIFY(!starting.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; }));
        QVERIFY(desktop.shown.empty());

        // Gone without a clean close: the entry stays, and the next start offers it.
        crashed.reset();
        desktop.QueueMessage(MessageAnswer(answer));
        RecoveryDocument handed;
        const bool took = starting.recovery->Offer(desktop, nullptr, [&](const RecoveryDocument& doc) {
            handed = doc;
            starting.Type(QString::fromStdString(*doc.File("doc.txt")));
            return true;
        });
        QCOMPARE(desktop.Problems(), std::string());
        QCOMPARE(desktop.shown.at(0).buttons, MessageButtons::RecoverDiscard);
        QVERIFY(QString::fromStdString(desktop.shown.at(0).text).startsWith("Recover unsaved work from "));
        QCOMPARE(took, taken);
        QCOMPARE(RecoveryEntryCount(), entryAfter ? 1 : 0);
        if (!taken)
            return;
        QCOMPARE(handed.Fact("origin"), std::string("/data/doc.txt"));
        QCOMPARE(starting.text, QString("lost?"));

        // Taken up, the entry is this window's own: not offered to a third, removed by a save.
        TextWindow third;
        QVERIFY(!third.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; }));
        starting.stack.setClean();
        starting.recovery->WaitForWorker();
        QCOMPARE(RecoveryEntryCount(), 0);
    }

    void locksOfEditorsThatEndedBeforeKeepingAnythingAreClearedAway() {
        QDir().mkpath(CrashRecovery::Folder());
        {
            // Left by an editor killed between taking its lock and writing its entry.
            QFile lock(CrashRecovery::Folder() + "/1-99999999.lock");
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("99999999\nnothing\n\n");
        }
        TextWindow running;
        running.Type("held");
        QTRY_COMPARE_WITH_TIMEOUT(running.Kept(), std::string("held"), 2000);
        TextWindow starting;
        ScriptedDesktop desktop;
        QVERIFY(!starting.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; }));
        QVERIFY(desktop.shown.empty());
        const QStringList locks = QDir(CrashRecovery::Folder()).entryList({"*.lock"}, QDir::Files);
        QCOMPARE(locks.size(), 1); // the running editor's alone
        QVERIFY(running.recovery->EntryFolder().endsWith(locks.at(0).chopped(5)));
    }

    void aWindowThatCannotTakeTheWorkUpLeavesItForAnotherTry() {
        {
            TextWindow crashed;
            crashed.Type("x");
            QTRY_COMPARE_WITH_TIMEOUT(crashed.Kept(), std::string("x"), 2000);
        }
        TextWindow starting;
        ScriptedDesktop desktop;
        desktop.QueueMessage(MessageAnswer::Recover);
        QVERIFY(!starting.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return false; }));
        QCOMPARE(RecoveryEntryCount(), 1);
        desktop.QueueMessage(MessageAnswer::Discard);
        QVERIFY(!starting.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; }));
        QCOMPARE(RecoveryEntryCount(), 0);
    }

    // A window with work kept of its own that takes up another's keeps one entry and one lock: the
    // one it took over, which no other editor is offered while it runs.
    void takingUpWorkReplacesTheWindowsOwnEntry() {
        {
            TextWindow crashed;
            crashed.Type("lost");
            QTRY_COMPARE_WITH_TIMEOUT(crashed.Kept(), std::string("lost"), 2000);
        }
        TextWindow starting;
        starting.Type("mine");
        QTRY_COMPARE_WITH_TIMEOUT(starting.Kept(), std::string("mine"), 2000);
        const QString ownEntry = starting.recovery->EntryFolder();
        QCOMPARE(RecoveryEntryCount(), 2);

        ScriptedDesktop desktop;
        desktop.QueueMessage(MessageAnswer::Recover);
        QVERIFY(starting.recovery->Offer(desktop, nullptr, [&](const RecoveryDocument& doc) {
            starting.Type(QString::fromStdString(*doc.File("doc.txt")));
            return true;
        }));
        QVERIFY(starting.recovery->EntryFolder() != ownEntry);
        QCOMPARE(starting.Kept(), std::string("lost"));
        QCOMPARE(RecoveryEntryCount(), 1);
        const QStringList locks = QDir(CrashRecovery::Folder()).entryList({"*.lock"}, QDir::Files);
        QCOMPARE(locks.size(), 1);
        QVERIFY(starting.recovery->EntryFolder().endsWith(locks.at(0).chopped(5)));
        TextWindow third;
        QVERIFY(!third.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; }));
        QVERIFY(desktop.Problems().empty());
    }

    void theNewestOfSeveralIsOfferedTheRestWait() {
        for (const char* text : {"older", "newer"}) {
            TextWindow crashed;
            crashed.Type(text);
            QTRY_COMPARE_WITH_TIMEOUT(crashed.Kept(), std::string(text), 2000);
            QTest::qWait(1100); // kept a second apart
        }
        TextWindow starting;
        ScriptedDesktop desktop;
        desktop.QueueMessage(MessageAnswer::Discard);
        desktop.QueueMessage(MessageAnswer::Recover);
        starting.recovery->Offer(desktop, nullptr, [](const RecoveryDocument&) { return true; });
        std::string second;
        starting.recovery->Offer(desktop, nullptr, [&](const RecoveryDocument& doc) {
            second = *doc.File("doc.txt");
            return true;
        });
        QCOMPARE(second, std::string("older"));
    }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
