// Keeping unsaved work against a crash: when it is kept, when it goes, and who is offered it.
#include "crashrecovery.h"
#include "permissionbits.h"
#include "recoverychild.h"
#include "scripteddesktop.h"

#include "safefile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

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

// Every file and link under a folder with what it holds or leads to.
QMap<QString, QByteArray> Tree(const QString& folder) {
    QMap<QString, QByteArray> seen;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            seen[info.filePath()] = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isFile())
            seen[info.filePath()] = QByteArray::fromStdString(ReadWholeFile(info.filePath().toStdString()));
        else
            seen[info.filePath()] = "folder";
    }
    return seen;
}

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

    // Kept once the changes pause (100 ms here), however soon after the keeping before, and while they
    // go on without a pause, at least once per longest wait (600 ms here), so a kill loses only the last
    // moments.
    void keptAfterAPauseAndAtLeastOncePerLongestWait() {
        CrashRecovery::SetTimingForTests(100, 5000);
        TextWindow w;
        w.Type("one");
        QCOMPARE(w.Kept(), std::string()); // not at once
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("one"), 2000);
        QVERIFY(w.recovery->EntryFolder().startsWith(CrashRecovery::Folder()));
        w.Type("two"); // right after a keeping: kept after the pause, not a period later
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("two"), 1500);
        w.Type("one");
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("one"), 1500);

        CrashRecovery::SetTimingForTests(100, 600);
        // Typing on with never a pause as long as the quiet time: kept all the same.
        QElapsedTimer typing;
        typing.start();
        int n = 0;
        while (typing.elapsed() < 3000 && w.Kept() == "one") {
            w.Type("typing " + QString::number(++n));
            QTest::qWait(40);
        }
        QVERIFY2(w.Kept() != "one", "nothing was kept while the changes went on");
        w.Type("last");
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("last"), 1000);
    }

    // A full disk: the user hears once, in a box, that the work is not kept; the keeping goes on trying
    // and keeps the work once it can.
    void workThatCannotBeKeptIsToldOnce() {
        TextWindow w;
        ScriptedDesktop desktop;
        desktop.QueueMessage(MessageAnswer::Ok);
        w.recovery->TellFailuresTo(desktop, nullptr);
        wright::testing::SetWriteForTests([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        w.Type("one");
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown.size(), size_t(1), 2000);
        w.Type("two");
        QTest::qWait(400);
        w.recovery->WaitForWorker();
        QTest::qWait(50);
        wright::testing::SetWriteForTests(nullptr);
        QCOMPARE(desktop.shown.size(), size_t(1));
        QCOMPARE(desktop.shown.at(0).icon, MessageIcon::Warning);
        const std::string told = desktop.shown.at(0).text;
        QVERIFY2(told.find("cannot be kept") != std::string::npos &&
                     told.find("No space left on device") != std::string::npos,
                 told.c_str());
        w.Type("three");
        QTRY_COMPARE_WITH_TIMEOUT(w.Kept(), std::string("three"), 2000);
    }

    // A state folder holding what no editor makes (a pipe named as a lock, links to a file and to a
    // folder outside it, an entry that cannot be read, one of 100 MB) lets the editor start at once:
    // only the good entry is offered, the unreadable ones are moved aside with one message, and nothing
    // outside the folder changes.
    void aStrangeStateFolderNeitherBlocksNorIsFollowed() {
        QTemporaryDir outside;
        const QString secret = outside.path() + "/secret";
        {
            QFile f(secret);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("outside\n");
        }
        const std::string outsideEntry = (outside.path() + "/entry").toStdString();
        WriteRecoveryEntry(outsideEntry, RecoveryDocument{{{"doc.txt", "outside"}}, {}, 1});
        const auto outsideBefore = Tree(outside.path());

        {
            TextWindow crashed;
            crashed.Type("good");
            QTRY_COMPARE_WITH_TIMEOUT(crashed.Kept(), std::string("good"), 2000);
        }
        namespace fs = std::filesystem;
        const std::string folder = CrashRecovery::Folder().toStdString();
        fs::create_directory(folder + "/1-1"); // an entry whose lock is a pipe
        QCOMPARE(::mkfifo((folder + "/1-1.lock").c_str(), 0600), 0);
        fs::create_symlink(secret.toStdString(), folder + "/2-2.lock");
        fs::create_symlink(secret.toStdString(), folder + "/current");
        fs::create_directory_symlink(outsideEntry, folder + "/3-3");
        WriteRecoveryEntry(folder + "/4-4", RecoveryDocument{{{"doc.txt", "x"}}, {}, 4});
        fs::remove(folder + "/4-4/g1/index"); // kept, but no generation reads
        WriteRecoveryEntry(folder + "/5-5", RecoveryDocument{{{"doc.txt", "x"}}, {}, 5});
        fs::resize_file(folder + "/5-5/g1/doc.txt", 100 << 20);
        // Unreadable entries: one that can be moved, one that cannot even be moved (a folder moves to
        // another only with leave to write in it); root too is kept out of them.
        WriteRecoveryEntry(folder + "/6-6", RecoveryDocument{{{"doc.txt", "x"}}, {}, 6});
        fs::permissions(folder + "/6-6", fs::perms::owner_write | fs::perms::owner_exec);
        WriteRecoveryEntry(folder + "/7-7", RecoveryDocument{{{"doc.txt", "x"}}, {}, 7});
        fs::permissions(folder + "/7-7", fs::perms::none);
        wright::testing::PermissionBitsBind bind;

        TextWindow starting;
        ScriptedDesktop desktop;
        desktop.QueueMessage(MessageAnswer::Ok);
        desktop.QueueMessage(MessageAnswer::Recover);
        std::string taken; // a pipe opened as a lock would hang here for ever
        QVERIFY(starting.recovery->Offer(desktop, nullptr, [&](const RecoveryDocument& doc) {
            taken = *doc.File("doc.txt");
            return true;
        }));
        QCOMPARE(taken, std::string("good"));
        QCOMPARE(desktop.shown.size(), size_t(2));
        const std::string moved = desktop.shown.at(0).text;
        QVERIFY2(moved.find(CrashRecovery::AsideFolder().toStdString()) != std::string::npos, moved.c_str());
        QVERIFY(QDir(CrashRecovery::AsideFolder()).exists("4-4"));
        QVERIFY(QDir(CrashRecovery::AsideFolder()).exists("5-5"));
        QVERIFY(QDir(CrashRecovery::AsideFolder()).exists("6-6"));
        QVERIFY(fs::exists(folder + "/7-7"));
        QCOMPARE(Tree(outside.path()), outsideBefore);
        // What no editor made stays as it was; the next start has nothing more to say.
        QVERIFY(fs::is_fifo(folder + "/1-1.lock"));
        QVERIFY(fs::is_symlink(folder + "/2-2.lock") && fs::is_symlink(folder + "/3-3"));
        TextWindow third;
        ScriptedDesktop quiet;
        QVERIFY(!third.recovery->Offer(quiet, nullptr, [](const RecoveryDocument&) { return true; }));
        QVERIFY(quiet.shown.empty());
        fs::permissions(CrashRecovery::AsideFolder().toStdString() + "/6-6", fs::perms::owner_all);
        fs::permissions(folder + "/7-7", fs::perms::owner_all);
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
