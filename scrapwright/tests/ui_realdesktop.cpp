// The junk window on the real desktop: real file dialogs, message boxes and the save folder window,
// answered with real keys and clicks as a designer would. A box that nobody can close (say, because
// something eats the keys application-wide) fails these tests instead of hanging them.
#include "canvas.h"
#include "crashrecovery.h"
#include "documentsession.h"
#include "filedrops.h"
#include "form1.h"
#include "junkpiece.h"
#include "junktree.h"
#include "junkwindowview.h"
#include "modalanswerer.h"
#include "paths.h"
#include "piecetext.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "tempfolder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>

using namespace scrap;
using scrap::testing::FilesIn;
using scrap::testing::PieceText;
using wright::testing::ModalAnswerer;
namespace fs = std::filesystem;

namespace {} // namespace

class RealDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<wright::testing::TempFolder> tmp;
    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Form1> form;
    fs::path junk;

    void Press(const char* name) {
        auto* button = form->findChild<QPushButton*>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Rename(const QString& name) {
        auto* text1 = form->findChild<QLineEdit*>("Text1");
        text1->selectAll();
        QTest::keyClicks(text1, name);
        Press("cmdRename");
    }
    QString RootText() const { return form->TreeView1()->topLevelItem(0)->text(0); }

private slots:
    void init() {
        tmp = std::make_unique<wright::testing::TempFolder>("scrap-real");
        junk = tmp->Path() / "Junk";
        fs::create_directories(junk);
        for (const auto& entry : fs::directory_iterator(fs::path(WRIGHT_SOURCE_DIR) / "data" / "Junk"))
            fs::copy_file(entry.path(), junk / entry.path().filename());
        wright::WriteFileSafely((junk / "_Self.Junk").string(), PieceText("_Self.Junk", 0));
        wright::WriteFileSafely((junk / "_Loop.Junk").string(), PieceText("Loop2.Junk", 0));
        wright::WriteFileSafely((junk / "Loop2.Junk").string(), PieceText("-none-", 1)); // piece 2: itself
        wright::WriteFileSafely((junk / "_Ping.Junk").string(), PieceText("Pong.Junk", 0));
        wright::WriteFileSafely((junk / "Pong.Junk").string(), PieceText("_Ping.Junk", 0));
        wright::SetProgramFolder(tmp->str());
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    // A drop answered in real boxes: a file of another editor is refused in a box a real Return closes;
    // a tree dropped over unsaved work asks first, where Escape leaves everything and Discard loads it.
    // Then Ctrl+S, typed in a box the user clicked into, opens Select Save Folder and saves.
    void dropsAndCtrlSAnsweredInRealBoxes() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Rename("Keep"); // unsaved work
        auto drop = [&](const fs::path& file, ModalAnswerer::Step answer) {
            ModalAnswerer answerer;
            answerer.Then(answer);
            wright::testing::DropFiles(form.get(), {file.string()});
            if (!answerer.Problems().isEmpty())
                qWarning("%s", qPrintable(answerer.Problems()));
            return answerer.Problems().isEmpty() ? answerer.seen : QStringList{};
        };
        QCOMPARE(
            drop(tmp->Path() / "orbit.grav", ModalAnswerer::Key(Qt::Key_Return)),
            QStringList{"\"orbit.grav\" is a gravity field: open it in fieldwright, the gravity editor."});
        QCOMPARE(RootText(), QString("Keep"));
        QCOMPARE(drop(junk / "_Rock.Junk", ModalAnswerer::Key(Qt::Key_Escape)),
                 QStringList{"Save changes before closing?"});
        QCOMPARE(RootText(), QString("Keep"));
        QVERIFY(form->Session().IsModified());
        QCOMPARE(drop(junk / "_Rock.Junk", ModalAnswerer::Click("Discard")),
                 QStringList{"Save changes before closing?"});
        QCOMPARE(form->Document().PieceCount(), 4);
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Rock"));

        // The offscreen platform leaves the last box the active window, as a desktop would not.
        QApplication::setActiveWindow(form.get());
        auto* hits = form->findChild<QLineEdit*>("Text4");
        QTest::mouseClick(hits, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), hits);
        QTest::keyClicks(hits, "5");
        QVERIFY(form->Session().IsModified());
        ModalAnswerer answerer;
        // The folder window opens on the folder the tree came from, where its root's file is.
        answerer.Then(ModalAnswerer::Click("OK")).Then(ModalAnswerer::Click("Yes"));
        QTest::keyClick(hits, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(answerer.Problems().isEmpty(), qPrintable(answerer.Problems()));
        QCOMPARE(answerer.seen, (QStringList{"Select Save Folder", "This Junk already exists, overwrite?"}));
        QVERIFY(!form->Session().IsModified());
    }

    void aLoadEndsInABoxThatARealReturnCloses_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("pieces"); // 0: the load failed and the tree in hand stays
        QTest::newRow("opened in the middle of a chain") << "Rock_01_02.Junk"
                                                         << "begins with \"_\"" << 0;
        QTest::newRow("a piece hung below itself") << "_Loop.Junk"
                                                   << "names itself as its parent" << 0;
        QTest::newRow("a missing file") << "_Nothing.Junk"
                                        << "_Nothing.Junk" << 0;
        QTest::newRow("a file naming itself next") << "_Self.Junk"
                                                   << "Junk file references itself." << 1;
        QTest::newRow("two files naming each other") << "_Ping.Junk"
                                                     << "Over 300 Junk pieces" << 301;
        QTest::newRow("the end mark typed as a name") << "-none-"
                                                      << "names no file" << 0;
    }
    void aLoadEndsInABoxThatARealReturnCloses() {
        QFETCH(QString, first);
        QFETCH(QString, says);
        QFETCH(int, pieces);
        Rename("Keep");
        bool enabledAtTheBox = false;
        ModalAnswerer answerer;
        // The renamed tree is unsaved work: the load asks first, and Discard lets it go on.
        answerer.Then(ModalAnswerer::Click("Discard"))
            .Then(ModalAnswerer::Type(first))
            .Then([&](QWidget* box) {
                enabledAtTheBox = form->isEnabled();
                ModalAnswerer::Key(Qt::Key_Return)(box);
            });
        Press("cmdLoad");
        QVERIFY2(answerer.Problems().isEmpty(), qPrintable(answerer.Problems()));
        QCOMPARE(answerer.seen.size(), 3);
        QCOMPARE(answerer.seen[0], QString("Save changes before closing?"));
        QVERIFY2(answerer.seen[2].contains(says), qPrintable(answerer.seen[2]));
        // The box could be answered because nothing held the window's input while it was up.
        QVERIFY(enabledAtTheBox);
        QVERIFY(form->isEnabled());
        if (pieces == 0) {
            QCOMPARE(RootText(), QString("Keep"));
            QCOMPARE(form->Document().PieceCount(), 1);
        } else {
            QCOMPARE(form->Document().PieceCount(), pieces);
            QCOMPARE(form->windowTitle(), "Qurzo Junk Editor - " + first.mid(1, first.size() - 6));
        }
        // And the window still answers the user: a click on the root selects it.
        QTreeWidget* tree = form->TreeView1();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(0)).center());
        QCOMPARE(form->Document().CurrentPiece(), 1);
    }

    void aCancelledLoadDialogSaysSo() {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("cmdLoad");
        QVERIFY2(answerer.Problems().isEmpty(), qPrintable(answerer.Problems()));
        QCOMPARE(answerer.seen, (QStringList{"Open Qurzo Junk file", "Load cancelled, junk not loaded."}));
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk - Untitled"));
        QCOMPARE(RootText(), QString("My Junk"));
    }

    void saveAsksBeforeReplacingTheRootsFileAndRefusesWhatCannotBeAFileName() {
        auto answer = [&](const char* command, std::vector<ModalAnswerer::Step> steps) {
            ModalAnswerer answerer;
            for (auto& step : steps)
                answerer.Then(step);
            Press(command);
            if (!answerer.Problems().isEmpty())
                qWarning("%s", qPrintable(answerer.Problems()));
            return answerer.Problems().isEmpty() ? answerer.seen : QStringList{};
        };
        QCOMPARE(answer("cmdLoad", {ModalAnswerer::Type("_Rock.Junk")}).size(), 1);
        QCOMPARE(form->Document().PieceCount(), 4);
        const auto before = FilesIn(junk);
        fs::remove(junk / "Rock_01_01.Junk");

        // The folder window starts on the data folder; No to the question writes nothing.
        QCOMPARE(answer("cmdSave", {ModalAnswerer::Click("OK"), ModalAnswerer::Click("No")}),
                 (QStringList{"Select Save Folder", "This Junk already exists, overwrite?"}));
        QVERIFY(!fs::exists(junk / "Rock_01_01.Junk"));
        // Cancel in the folder window: no question at all.
        QCOMPARE(answer("cmdSave", {ModalAnswerer::Click("Cancel")}), QStringList{"Select Save Folder"});
        QVERIFY(!fs::exists(junk / "Rock_01_01.Junk"));
        // Yes writes the tree as it was read.
        QCOMPARE(answer("cmdSave", {ModalAnswerer::Click("OK"), ModalAnswerer::Click("Yes")}).size(), 2);
        QCOMPARE(FilesIn(junk), before);
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - _Rock"));

        // A name a file cannot carry is refused before the folder window opens, and nothing is written.
        for (const char* name : {"Rock:2", "\"Rock"}) {
            Rename(name);
            QStringList seen = answer("cmdSave", {ModalAnswerer::Key(Qt::Key_Return)});
            QCOMPARE(seen.size(), 1);
            QVERIFY2(seen[0].contains("cannot be saved"), qPrintable(seen[0]));
            QCOMPARE(FilesIn(junk), before);
        }
    }

    void anEighteenCharacterTreeNameComesBackUnderTheSameFileNames() {
        // A tree as the editor writes it: a root, two children and a grandchild.
        JunkDocument tree;
        QVERIFY(!tree.AddChunk(1, "SpaceStationDebris").refusal.Refused());
        QVERIFY(!tree.AddChunk(1, "SpaceStationDebris").refusal.Refused());
        QVERIFY(!tree.AddChunk(3, "SpaceStationDebris").refusal.Refused());
        for (const PlannedFile& f : PlanTreeSave(tree).files)
            WriteJunkFile((junk / (f.baseName + ".Junk")).string(), tree.Piece(f.node), f.children,
                          f.nextFile);
        const auto before = FilesIn(junk);

        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type("_SpaceStationDebris.Junk"));
        Press("cmdLoad");
        QCOMPARE(form->findChild<QLineEdit*>("Text1")->text(), QString("SpaceStationDebris"));
        QCOMPARE(form->NodeItem(4)->text(0), QString("SpaceStationDebris_02_01"));
        QVERIFY(form->NodeItem(3)->isExpanded()); // every node read was made visible

        ModalAnswerer saving;
        saving.Then(ModalAnswerer::Click("OK")).Then(ModalAnswerer::Click("Yes"));
        Press("cmdSave");
        QVERIFY2(saving.Problems().isEmpty(), qPrintable(saving.Problems()));
        QCOMPARE(saving.seen.last(), QString("This Junk already exists, overwrite?"));
        QCOMPARE(FilesIn(junk), before); // no chain under a cut name beside it
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - _SpaceStationDebris"));
    }
    // A chunk deleted and the tree saved back: a real Yes moves the files it no longer uses to the
    // desktop's trash, and leaves every other file of the folder.
    void aRealYesMovesTheFilesTheTreeNoLongerUsesToTheTrash() {
        QTemporaryDir dataHome;
        const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        {
            ModalAnswerer loading;
            loading.Then(ModalAnswerer::Type("_Rock.Junk"));
            Press("cmdLoad");
            QCOMPARE(loading.Problems(), QString());
        }
        const auto before = FilesIn(junk);
        const int pieces = form->Document().PieceCount();
        QTreeWidget* tree = form->TreeView1();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(form->NodeItem(2)).center());
        form->findChild<QAction*>("mnuDeleteRock")->trigger();
        const int gone = pieces - form->Document().PieceCount();
        QVERIFY(gone >= 1);

        ModalAnswerer saving;
        saving.Then(ModalAnswerer::Click("OK"))
            .Then(ModalAnswerer::Click("Yes"))
            .Then(ModalAnswerer::Click("Yes"));
        Press("cmdSave");
        QCOMPARE(saving.Problems(), QString());
        QCOMPARE(saving.seen.size(), 3);
        QVERIFY2(saving.seen[2].startsWith("Remove the " + QString::number(gone) + " file"),
                 qPrintable(saving.seen[2]));
        const auto after = FilesIn(junk);
        QCOMPARE(after.size() + gone, before.size());
        const fs::path trash = fs::path(dataHome.path().toStdString()) / "Trash" / "files";
        for (const auto& [name, content] : before) {
            if (after.count(name))
                continue;
            QVERIFY2(saving.seen[2].contains(QString::fromStdString(name)), name.c_str());
            QVERIFY2(fs::exists(trash / name), name.c_str()); // in the trash, not deleted
        }
        QVERIFY(after.count("_Self.Junk") && after.count("Pong.Junk")); // other trees' files stay
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    }

    // Closing over an unsaved rename: the question in a real box, each answer with a real key or click,
    // and Save through the real save folder window.
    void closeAsksBeforeAnUnsavedTreeIsLost_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("save") << "save" << true;
        QTest::newRow("save refused") << "save refused" << false;
        QTest::newRow("discard") << "discard" << true;
        QTest::newRow("cancel") << "cancel" << false;
    }
    void closeAsksBeforeAnUnsavedTreeIsLost() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        {
            ModalAnswerer loading; // gone before the question comes, or it would take that box too
            loading.Then(ModalAnswerer::Type("_Rock.Junk"));
            Press("cmdLoad");
            QCOMPARE(loading.Problems(), QString());
        }
        QVERIFY(!form->Session().IsModified());
        Rename(answer == "save refused" ? "Rock:2" : "Pebble");
        ModalAnswerer answerer;
        if (answer == "save") // the renamed tree no longer uses the files it was loaded from: kept
            answerer.Then(ModalAnswerer::Key(Qt::Key_Return))
                .Then(ModalAnswerer::Click("OK"))
                .Then(ModalAnswerer::Click("No"));
        else if (answer == "save refused") // the name is refused before the folder window
            answerer.Then(ModalAnswerer::Key(Qt::Key_Return)).Then(ModalAnswerer::Key(Qt::Key_Return));
        else if (answer == "discard")
            answerer.Then(ModalAnswerer::Click("Discard"));
        else
            answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
        form->close();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.at(0), QString("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(fs::exists(junk / "_Pebble.Junk"), answer == "save");
        if (closes)
            return;
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->findChild<QPushButton*>("cmdRefresh"),
                          Qt::LeftButton); // the keys to the window
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); // the rename taken back
        QCOMPARE(RootText(), QString("Rock"));
        form->close(); // as loaded: no question
        QVERIFY(!form->isVisible());
    }

    // Work kept by an editor that went without closing is offered in a real box: Escape decides
    // nothing (the work stays for the next start), a real click on "Recover" takes it up.
    void theRecoveryQuestionTakesARealEscapeAndARealClick() {
        QTemporaryDir dataHome;
        const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        wright::CrashRecovery::SetTimingForTests(50, 500);
        {
            wright::QtDesktop crashedDesktop;
            Form1 crashed(crashedDesktop);
            crashed.Start();
            QTest::mouseClick(crashed.findChild<QPushButton*>("Command4"), Qt::LeftButton); // +x
            QTRY_VERIFY(!crashed.Session().Recovery().EntryFolder().isEmpty());
            crashed.Session().Recovery().WaitForWorker();
            QVERIFY(wright::HasRecoveryEntry(crashed.Session().Recovery().EntryFolder().toStdString()));
        } // gone without a close, as a crash leaves it
        auto entries = [] {
            return QDir(wright::CrashRecovery::Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        QCOMPARE(entries(), 1);

        ModalAnswerer escaping;
        escaping.Then(ModalAnswerer::Key(Qt::Key_Escape));
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(escaping.Problems(), QString());
        QVERIFY2(escaping.seen.at(0).startsWith("Recover unsaved work from "),
                 qPrintable(escaping.seen.at(0)));
        QCOMPARE(entries(), 1);
        QVERIFY(!form->Session().IsModified());

        ModalAnswerer recovering;
        recovering.Then(ModalAnswerer::Click("Recover"));
        QVERIFY(form->OfferRecovery());
        QCOMPARE(recovering.Problems(), QString());
        QCOMPARE(form->Document().Current().OffsetX, 1.0f);
        QCOMPARE(form->findChild<QLabel*>("Label3")->text(), QString("1,0"));
        QVERIFY(form->Session().IsModified());

        form->Session().Recovery().Forget();
        form->Session().Recovery().WaitForWorker();
        wright::CrashRecovery::SetTimingForTests(2000, 10000); // the program's own
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    }

    // The two boxes crash recovery adds come up on the real desktop and close with a real key: an entry
    // that cannot be read is moved aside and said so once, at start; work that cannot be kept (a full
    // disk) is said once, however many keepings fail.
    void recoveryTroubleIsToldInRealBoxesOnce() {
        QTemporaryDir dataHome;
        const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        const std::string damaged = (wright::CrashRecovery::Folder() + "/1-1").toStdString();
        wright::WriteRecoveryEntry(damaged, wright::RecoveryDocument{{{"_Recovered.Junk", "x"}}, {}, 1});
        fs::remove(damaged + "/g1/index");

        ModalAnswerer told;
        told.Then(ModalAnswerer::Key(Qt::Key_Return));
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(told.Problems(), QString());
        QCOMPARE(told.seen.size(), 1);
        QVERIFY2(told.seen.at(0).contains("moved out of the way") &&
                     told.seen.at(0).contains(wright::CrashRecovery::AsideFolder()),
                 qPrintable(told.seen.at(0)));
        QVERIFY(!fs::exists(damaged));

        wright::CrashRecovery::SetTimingForTests(50, 500);
        wright::testing::SetWriteForTests([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        ModalAnswerer full;
        full.Then(ModalAnswerer::Key(Qt::Key_Return));
        Press("Command4"); // +x
        QTRY_COMPARE_WITH_TIMEOUT(full.seen.size(), 1, 3000);
        Press("Command4");
        QTest::qWait(300);
        form->Session().Recovery().WaitForWorker();
        QTest::qWait(100);
        wright::testing::SetWriteForTests(nullptr);
        QCOMPARE(full.Problems(), QString());
        QCOMPARE(full.seen.size(), 1);
        QVERIFY2(full.seen.at(0).contains("cannot be kept") &&
                     full.seen.at(0).contains("No space left on device"),
                 qPrintable(full.seen.at(0)));

        form->Session().Recovery().Forget();
        form->Session().Recovery().WaitForWorker();
        wright::CrashRecovery::SetTimingForTests(2000, 10000); // the program's own
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    }

    // The sample tree loaded, a chunk added, and a file of its chain rewritten by another program: the
    // question, Return reloads the chain; then a file of the chain removed: the chain's message, closed
    // by Return, and the tree kept as unsaved work.
    void filesChangedOnDiskAreAskedAboutInBoxesClosedByKeys() {
        ModalAnswerer loading;
        loading.Then(ModalAnswerer::Type("_Rock.Junk"));
        Press("cmdLoad");
        QVERIFY2(loading.Problems().isEmpty(), qPrintable(loading.Problems()));
        QCOMPARE(form->Document().PieceCount(), 4);
        form->findChild<QAction*>("mnuNewRock")->trigger();
        QCOMPARE(form->Document().PieceCount(), 5);

        const std::string piece = (junk / "Rock_01_01.Junk").string();
        std::string bytes = wright::ReadWholeFile(piece);
        bytes.replace(bytes.rfind(" 20 "), 4, " 21 "); // its score
        ModalAnswerer question;
        question.Then(ModalAnswerer::Key(Qt::Key_Return));
        wright::WriteFileSafely(piece, bytes);
        QTRY_COMPARE(form->Document().PieceCount(), 4);
        QVERIFY2(question.Problems().isEmpty(), qPrintable(question.Problems()));
        QCOMPARE(question.seen, QStringList{QString::fromStdString(wright::ChangedOnDiskQuestion(piece))});
        QVERIFY(!form->Session().IsModified());

        ModalAnswerer gone;
        gone.Then(ModalAnswerer::Key(Qt::Key_Return));
        fs::remove(junk / "Rock_01_02.Junk");
        QTRY_COMPARE(gone.seen.size(), 1);
        QVERIFY2(gone.seen[0].contains("Rock_01_02.Junk"), qPrintable(gone.seen[0]));
        QTRY_VERIFY(gone.Problems().isEmpty());
        QCOMPARE(form->Document().PieceCount(), 4);
        QVERIFY(form->Session().IsModified());
    }
};

QTEST_MAIN(RealDesktopTest)
#include "ui_realdesktop.moc"
