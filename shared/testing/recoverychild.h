#pragma once
// The kill-and-restart test of crash recovery: the test program starts itself again as a child, in
// which a window makes unsaved changes and waits until its work is kept; the child is then killed
// with SIGKILL, as a crash or a power cut would end it, and the test starts the window afresh.
//
// A test program that uses it has its own main:
//     int main(int argc, char** argv) {
//         QApplication app(argc, argv);
//         if (wright::testing::IsRecoveryChild())
//             return ChildEdits(); // makes the changes, then returns WaitToBeKilled(window.Recovery())
//         MyTest test;
//         return QTest::qExec(&test, argc, argv);
//     }
#include "crashrecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QThread>

#include <cstdio>

namespace wright::testing {

// How many entries of this program's work are kept (each a folder of its own).
inline int RecoveryEntryCount() {
    return static_cast<int>(
        QDir(CrashRecovery::Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

inline bool IsRecoveryChild() {
    return qEnvironmentVariableIsSet("WRIGHT_RECOVERY_CHILD");
}

// Which edits the parent asked the child for (one program may kill its child more than one way).
inline QString RecoveryChildRole() {
    return qEnvironmentVariable("WRIGHT_RECOVERY_CHILD");
}

// The child's side, once its edits are made: waits, letting events run, until the work is kept as it
// stands (a keeping made while the edits went on is not enough), says "kept" on its output and then
// waits to be killed. Returns only when the work was never kept.
inline int WaitToBeKilled(CrashRecovery& recovery) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString entry = recovery.EntryFolder();
        if (!entry.isEmpty() && !recovery.KeepingPending()) {
            recovery.WaitForWorker();
            if (HasRecoveryEntry(entry.toStdString())) {
                std::fputs("kept\n", stdout);
                std::fflush(stdout);
                for (;;)
                    QThread::msleep(1000);
            }
        }
        QThread::msleep(10);
    }
    std::fputs("never kept\n", stdout);
    return 1;
}

// The parent's side: runs this program as a child doing `role` with its state folder in dataHome, and
// kills it with SIGKILL once it has kept its work. Empty when it went so; otherwise what went wrong.
inline QString RunChildAndKillIt(const QString& dataHome, const QString& role = "edit") {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WRIGHT_RECOVERY_CHILD", role);
    env.insert("XDG_DATA_HOME", dataHome);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted(10000))
        return "the child did not start: " + child.errorString();
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("kept\n") && waited.elapsed() < 90000) {
        if (!child.waitForReadyRead(1000) && child.state() == QProcess::NotRunning)
            break;
        said += child.readAllStandardOutput();
    }
    if (!said.contains("kept\n") || said.contains("never kept")) {
        child.kill();
        child.waitForFinished(10000);
        return "the child did not keep its work; it said: " + QString::fromUtf8(said);
    }
    child.kill(); // SIGKILL: nothing of the child runs after this
    if (!child.waitForFinished(10000))
        return "the killed child did not end";
    if (child.exitStatus() != QProcess::CrashExit)
        return "the child ended by itself";
    return {};
}

} // namespace wright::testing
