// Bad .Junk files and trees, and saves that cannot be written, through the real window on the real
// desktop: the open dialog is answered with the file's path and every box with a real key. A file that
// reads (other line ends) reads as its CR LF twin; every other one gives one message naming the file,
// and the line where there is one, and leaves the tree, the drawing, the name box and the caption as
// they were.
#include "badfiles.h"
#include "canvas.h"
#include "form1.h"
#include "junktree.h"
#include "junkwindowview.h"
#include "modalanswerer.h"
#include "permissionbits.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "tempfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <filesystem>

using scrap::Form1;
using wright::testing::BadFile;
using wright::testing::Holding;
using wright::testing::Joined;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;
using wright::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A triangle, the root of a tree of one piece; the lines are numbered as the messages number them.
const std::vector<std::string> GoodLines = {" 2 ", "0, -10", "8, 6",   "-8, 6", "-----", " 0 ", "0.5, -3",
                                            " 0 ", " 1 ",    "-none-", " 0 ",   " 10 ",  " 1 ", " 10 "};

std::string WithLine(int line, const std::string& text) {
    return wright::testing::WithLine(GoodLines, line, text);
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> rows = wright::testing::CommonBadFiles(GoodLines);
    std::vector<BadFile> own = {
        Holding("text where a number belongs", WithLine(3, "8, six"), 3, "\"six\""),
        Holding("children beyond Integer", WithLine(8, " 40000 "), 8, "-32768 to 32767"),
        Holding("score beyond Long", WithLine(12, " 2147483648 "), 12, "-2147483648 to 2147483647"),
        Holding("vertex beyond Long", WithLine(3, "-3000000000, 6"), 3, "-2147483648 to 2147483647"),
        Holding("NaN", WithLine(6, " NaN "), 6, "\"NaN\""),
        Holding("infinity", WithLine(7, "inf, 0"), 7, "\"inf\""),
        Holding("beyond a Single", WithLine(13, " 1E+39 "), 13, "\"1E+39\""),
        Holding("vertex count beyond the table", WithLine(1, " 100 "), 1, "-2 to 99"),
        Holding("negative vertex count", WithLine(1, "-3 "), 1, "-2 to 99"),
        Holding("NUL byte", WithLine(9, std::string(" 1\0 ", 4)), 9, "<NUL>"),
        // The next file of the chain is a folder, or is not there.
        {"next is a folder",
         [](const std::string& p) {
             WriteBytes(p, WithLine(10, "Folder.Junk"));
             fs::create_directory(fs::path(p).parent_path() / "Folder.Junk");
         },
         0, "it is a folder", "Folder.Junk"},
        {"next is missing", [](const std::string& p) { WriteBytes(p, WithLine(10, "Gone.Junk")); }, 0,
         "No such file", "Gone.Junk"},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

std::string FileName(const std::string& row) {
    return wright::testing::RowFileName(row, "_", ".Junk");
}

// The whole tree as its files would hold it, and the names of its nodes.
std::string TreeBytes(const scrap::JunkDocument& doc, bool withNames) {
    std::string all;
    for (int n = 1; n <= doc.PieceCount(); ++n)
        all += (withNames ? doc.Node(n).Text : "") + "\n" +
               scrap::JunkFileContent(doc.Piece(n), doc.Piece(n).Children, "-") +
               std::to_string(doc.Piece(n).Parent) + "\n";
    return all;
}

} // namespace

class JunkBadFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Form1> form;
    std::unique_ptr<TempFolder> folder;

    // Loads path through the real dialog; gives what the boxes showed after it.
    QStringList Load(const std::string& path, int boxesAfter) {
        return wright::testing::BoxesAfterChoosing(path, boxesAfter, [this] {
            QTest::mouseClick(form->findChild<QPushButton*>("cmdLoad"), Qt::LeftButton);
        });
    }

private slots:
    void initTestCase() { QApplication::setApplicationName("scrapwright"); }

    void init() {
        folder = std::make_unique<TempFolder>("scrapwright-bad");
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A tree of two pieces to begin with, loaded as a user would.
        WriteBytes(folder->File("_Tree.Junk"), WithLine(10, "Tree_01_01.Junk"));
        auto child = GoodLines;
        child[0] = " 1 ";
        child.erase(child.begin() + 3);
        WriteBytes(folder->File("Tree_01_01.Junk"), Joined(child));
        QCOMPARE(Load(folder->File("_Tree.Junk"), 0), QStringList());
        QCOMPARE(form->Document().PieceCount(), 2);
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        folder.reset();
    }

    void badFilesGiveOneMessageAndChangeNothing() {
        wright::testing::PermissionBitsBind bind;
        QVERIFY(bind.Binding());
        const scrap::testing::Shown before = scrap::testing::ShownIn(*form);
        const QString captionBefore = form->windowTitle();
        for (const BadFile& row : BadFiles()) {
            const std::string path = folder->File(FileName(row.row));
            row.make(path);
            const QStringList seen = Load(path, 1);
            const QString why = QString::fromStdString(row.row) + ": " + seen.join(" | ");
            const QString fault = wright::testing::BadFileMessageFault(row, FileName(row.row), seen);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            // The tree, its nodes, the boxes (the name box too) and the drawing, as they were.
            QVERIFY2(scrap::testing::ShownIn(*form) == before, qPrintable(why));
            QVERIFY2(form->windowTitle() == captionBefore, qPrintable(why));
            QVERIFY2(form->isEnabled() && !form->IsLoading(), qPrintable(why));
        }
        // The window goes on as before: a good file loads.
        const std::string good = folder->File("_Good.Junk");
        WriteBytes(good, Joined(GoodLines));
        QCOMPARE(Load(good, 0), QStringList());
        QCOMPARE(form->Document().PieceCount(), 1);
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Good"));
    }

    // CR alone and LF alone end lines as CR LF does.
    void otherLineEndsReadAsCrLf() {
        const std::string crlf = folder->File("_Crlf.Junk");
        WriteBytes(crlf, Joined(GoodLines));
        QCOMPARE(Load(crlf, 0), QStringList());
        const std::string expected = TreeBytes(form->Document(), false);
        for (const char* end : {"\r", "\n"}) {
            const std::string path = folder->File(end[0] == '\r' ? "_Crlf_cr.Junk" : "_Crlf_lf.Junk");
            WriteBytes(path, Joined(GoodLines, end));
            // The tree takes its name from the file's; the pieces must be alike.
            QCOMPARE(Load(path, 0), QStringList());
            QCOMPARE(TreeBytes(form->Document(), false), expected);
        }
    }

    // A full disk or a read-only folder: one message naming the file and why, the former files whole,
    // and no caption that would read as saved.
    void savesThatCannotBeWrittenSaySoAndKeepTheFormerFiles() {
        const std::string dir = folder->File("saved");
        fs::create_directory(dir);
        QVERIFY(form->SaveJunkTree(dir + "/"));
        const std::string formerRoot = wright::ReadWholeFile(dir + "/_Tree.Junk");
        const std::string formerChild = wright::ReadWholeFile(dir + "/Tree_01_01.Junk");
        form->Document().Piece(1).Score = 99;
        form->Document().Piece(2).Score = 98;
        for (const auto& c : wright::testing::UnwritableSaves) {
            form->setWindowTitle("before");
            // The save fails while this lives.
            auto failing = std::make_unique<wright::testing::SaveCannotBeWritten>(c, dir);
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Click("Yes")).Then(ModalAnswerer::Key(Qt::Key_Return));
            const bool saved = form->SaveJunkTree(dir + "/");
            failing.reset();
            QVERIFY(!saved);
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QCOMPARE(answerer.seen[0], QString("This Junk already exists, overwrite?"));
            QVERIFY2(answerer.seen[1].contains("_Tree.Junk") && answerer.seen[1].contains(c.because) &&
                         answerer.seen[1].contains("Nothing was replaced"),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(dir + "/_Tree.Junk"), formerRoot);
            QCOMPARE(wright::ReadWholeFile(dir + "/Tree_01_01.Junk"), formerChild);
            QCOMPARE(form->windowTitle(), QString("before"));
            QCOMPARE(wright::testing::FileNamesIn(dir), (QStringList{"Tree_01_01.Junk", "_Tree.Junk"}));
        }

        // A read-only piece file, or a folder in a piece file's place, refuses the save before any
        // file is replaced, with a message naming it.
        const std::string child = dir + "/Tree_01_01.Junk";
        for (const char* row : {"read-only", "folder"}) {
            if (std::string(row) == "read-only") {
                fs::permissions(child,
                                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            } else {
                fs::remove(child);
                fs::create_directory(child);
            }
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Click("Yes")).Then(ModalAnswerer::Key(Qt::Key_Return));
            QVERIFY(!form->SaveJunkTree(dir + "/"));
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QVERIFY2(answerer.seen[1].contains("Tree_01_01.Junk\"") &&
                         answerer.seen[1].contains(std::string(row) == "folder" ? "folder" : "read-only") &&
                         answerer.seen[1].contains("Nothing was replaced"),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(dir + "/_Tree.Junk"), formerRoot);
        }
        QVERIFY(fs::is_directory(child));
    }
};

QTEST_MAIN(JunkBadFilesTest)
#include "ui_badfiles.moc"
