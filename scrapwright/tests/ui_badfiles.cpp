// Bad .Junk files and trees, and saves that cannot be written, through the real window on the real
// desktop: the open dialog is answered with the file's path and every box with a real key. A file that
// reads (other line ends) reads as its CR LF twin; every other one gives one message naming the file,
// and the line where there is one, and leaves the tree, the drawing, the name box and the caption as
// they were.
#include "canvas.h"
#include "form1.h"
#include "junktree.h"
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
#include <fstream>
#include <functional>
#include <sys/stat.h>

using scrap::Form1;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A triangle, the root of a tree of one piece; the lines are numbered as the messages number them.
const std::vector<std::string> GoodLines = {" 2 ", "0, -10", "8, 6",   "-8, 6", "-----", " 0 ", "0.5, -3",
                                            " 0 ", " 1 ",    "-none-", " 0 ",   " 10 ",  " 1 ", " 10 "};

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string s;
    for (const auto& l : lines)
        s += l + end;
    return s;
}

std::string WithLine(int line, const std::string& text) {
    auto lines = GoodLines;
    lines[line - 1] = text;
    return Joined(lines);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct BadFile {
    std::string row;
    std::function<void(const std::string& path)> make;
    int line;            // the line the message must name; 0 where no line applies
    std::string because; // what else the message must say
    std::string names;   // the file the message must name, when not the one opened
};

BadFile Holding(std::string row, std::string bytes, int line, std::string because = "") {
    return {std::move(row), [bytes](const std::string& p) { WriteFile(p, bytes); }, line, std::move(because),
            ""};
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> rows = {
        Holding("empty", "", 1, "ends"),
        Holding("text where a number belongs", WithLine(3, "8, six"), 3, "\"six\""),
        Holding("children beyond Integer", WithLine(8, " 40000 "), 8, "-32768 to 32767"),
        Holding("score beyond Long", WithLine(12, " 2147483648 "), 12, "-2147483648 to 2147483647"),
        Holding("vertex beyond Long", WithLine(3, "-3000000000, 6"), 3, "-2147483648 to 2147483647"),
        Holding("NaN", WithLine(6, " NaN "), 6, "\"NaN\""),
        Holding("infinity", WithLine(7, "inf, 0"), 7, "\"inf\""),
        Holding("beyond a Single", WithLine(13, " 1E+39 "), 13, "\"1E+39\""),
        Holding("vertex count beyond the table", WithLine(1, " 100 "), 1, "-2 to 99"),
        Holding("negative vertex count", WithLine(1, "-3 "), 1, "-2 to 99"),
        Holding("UTF-8 byte-order mark", "\xEF\xBB\xBF" + Joined(GoodLines), 1, ""),
        Holding("NUL byte", WithLine(9, std::string(" 1\0 ", 4)), 9, "<NUL>"),
        {"2 GB sparse file",
         [](const std::string& p) {
             WriteFile(p, Joined(GoodLines));
             fs::resize_file(p, 2ull << 30);
         },
         0, "too large", ""},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, 0, "not an ordinary file", ""},
        {"no read permission",
         [](const std::string& p) {
             WriteFile(p, Joined(GoodLines));
             fs::permissions(p, fs::perms::none);
         },
         0, "Permission denied", ""},
        // The next file of the chain is a folder, or is not there.
        {"next is a folder",
         [](const std::string& p) {
             WriteFile(p, WithLine(10, "Folder.Junk"));
             fs::create_directory(fs::path(p).parent_path() / "Folder.Junk");
         },
         0, "it is a folder", "Folder.Junk"},
        {"next is missing", [](const std::string& p) { WriteFile(p, WithLine(10, "Gone.Junk")); }, 0,
         "No such file", "Gone.Junk"},
    };
    // Truncated at every line: the file ends where the next line should begin.
    for (int kept = 1; kept < static_cast<int>(GoodLines.size()); ++kept)
        rows.push_back(Holding("truncated after line " + std::to_string(kept),
                               Joined({GoodLines.begin(), GoodLines.begin() + kept}), kept + 1, "ends"));
    return rows;
}

std::string FileName(const std::string& row) {
    std::string name = "_";
    for (char c : row)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + ".Junk";
}

// The whole tree as its files would hold it, and the names of its nodes.
std::string TreeBytes(const scrap::JunkDocument& doc, bool withNames = true) {
    std::string all;
    for (int n = 1; n <= doc.PieceCount; ++n)
        all += (withNames ? doc.Nodes[n].Text : "") + "\n" +
               scrap::JunkFileContent(doc.Pieces[n], doc.Pieces[n].Children, "-") +
               std::to_string(doc.Pieces[n].Parent) + "\n";
    return all;
}

ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

} // namespace

class JunkBadFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Form1> form;
    std::unique_ptr<TempFolder> folder;

    QString NameBox() { return form->findChild<QLineEdit*>("Text1")->text(); }

    // Loads path through the real dialog; gives what the boxes showed after it.
    QStringList Load(const std::string& path, int boxesAfter) {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)));
        for (int i = 0; i < boxesAfter; ++i)
            answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        QTest::mouseClick(form->findChild<QPushButton*>("cmdLoad"), Qt::LeftButton);
        QTest::qWait(20); // a box that came up late would be seen
        // A box that had to be closed by force fails the row as a box of its own.
        QStringList seen = answerer.seen.mid(1);
        if (!answerer.Problems().isEmpty())
            seen << "problem: " + answerer.Problems();
        return seen;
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
        WriteFile(folder->File("_Tree.Junk"), WithLine(10, "Tree_01_01.Junk"));
        auto child = GoodLines;
        child[0] = " 1 ";
        child.erase(child.begin() + 3);
        WriteFile(folder->File("Tree_01_01.Junk"), Joined(child));
        QCOMPARE(Load(folder->File("_Tree.Junk"), 0), QStringList());
        QCOMPARE(form->Document().PieceCount, 2);
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        folder.reset();
    }

    void badFilesGiveOneMessageAndChangeNothing() {
        wright::testing::PermissionBitsBind bind;
        QVERIFY(bind.Binding());
        const std::string treeBefore = TreeBytes(form->Document());
        const QString captionBefore = form->windowTitle();
        const QString nameBefore = NameBox();
        const QImage imageBefore = form->Pic1()->Image();
        for (const BadFile& row : BadFiles()) {
            const std::string path = folder->File(FileName(row.row));
            row.make(path);
            const QStringList seen = Load(path, 1);
            const QString why = QString::fromStdString(row.row) + ": " + seen.join(" | ");
            QVERIFY2(seen.size() == 1, qPrintable(why));
            const std::string message = seen[0].toStdString();
            const std::string named = row.names.empty() ? FileName(row.row) : row.names;
            QVERIFY2(message.find(named) != std::string::npos, qPrintable(why));
            if (row.line > 0)
                QVERIFY2(message.find("line " + std::to_string(row.line) + " ") != std::string::npos,
                         qPrintable(why));
            QVERIFY2(message.find(row.because) != std::string::npos, qPrintable(why));
            QVERIFY2(TreeBytes(form->Document()) == treeBefore, qPrintable(why));
            QVERIFY2(form->TreeView1()->topLevelItemCount() == 1 &&
                         form->TreeView1()->topLevelItem(0)->childCount() == 1,
                     qPrintable(why));
            QVERIFY2(form->windowTitle() == captionBefore, qPrintable(why));
            QVERIFY2(NameBox() == nameBefore, qPrintable(why));
            QVERIFY2(form->Pic1()->Image() == imageBefore, qPrintable(why));
            QVERIFY2(form->isEnabled() && !form->IsLoading(), qPrintable(why));
        }
        // The window goes on as before: a good file loads.
        const std::string good = folder->File("_Good.Junk");
        WriteFile(good, Joined(GoodLines));
        QCOMPARE(Load(good, 0), QStringList());
        QCOMPARE(form->Document().PieceCount, 1);
        QCOMPARE(form->windowTitle(), QString("Qurzo Junk Editor - Good"));
    }

    // CR alone and LF alone end lines as CR LF does.
    void otherLineEndsReadAsCrLf() {
        const std::string crlf = folder->File("_Crlf.Junk");
        WriteFile(crlf, Joined(GoodLines));
        QCOMPARE(Load(crlf, 0), QStringList());
        const std::string expected = TreeBytes(form->Document(), false);
        for (const char* end : {"\r", "\n"}) {
            const std::string path = folder->File(end[0] == '\r' ? "_Crlf_cr.Junk" : "_Crlf_lf.Junk");
            WriteFile(path, Joined(GoodLines, end));
            // The tree takes its name from the file's; the pieces must be alike.
            QCOMPARE(Load(path, 0), QStringList());
            QCOMPARE(TreeBytes(form->Document(), false), expected);
        }
    }

    // A full disk or a read-only folder: one message naming the file and why, the former files whole,
    // and no caption that would read as saved.
    void savesThatCannotBeWrittenSaySoAndKeepTheFormerFiles() {
        struct Case {
            const char* row;
            const char* because;
        } cases[] = {{"full disk", "No space left on device"}, {"read-only folder", "Permission denied"}};
        const std::string dir = folder->File("saved");
        fs::create_directory(dir);
        QVERIFY(form->SaveJunkTree(dir + "/"));
        const std::string formerRoot = wright::ReadWholeFile(dir + "/_Tree.Junk");
        const std::string formerChild = wright::ReadWholeFile(dir + "/Tree_01_01.Junk");
        form->Document().Pieces[1].Score = 99;
        form->Document().Pieces[2].Score = 98;
        for (const Case& c : cases) {
            form->setWindowTitle("before");
            wright::testing::PermissionBitsBind bind;
            const bool full = std::string(c.row) == "full disk";
            if (full)
                wright::testing::SetWriteForTests(DiskFull);
            else
                fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Click("Yes")).Then(ModalAnswerer::Key(Qt::Key_Return));
            const bool saved = form->SaveJunkTree(dir + "/");
            wright::testing::SetWriteForTests(nullptr);
            fs::permissions(dir, fs::perms::owner_all);
            QVERIFY(!saved);
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QCOMPARE(answerer.seen[0], QString("This Junk already exists, overwrite?"));
            QVERIFY2(answerer.seen[1].contains("_Tree.Junk") && answerer.seen[1].contains(c.because),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(dir + "/_Tree.Junk"), formerRoot);
            QCOMPARE(wright::ReadWholeFile(dir + "/Tree_01_01.Junk"), formerChild);
            QCOMPARE(form->windowTitle(), QString("before"));
            int files = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
                ++files;
            QCOMPARE(files, 2);
        }
    }
};

QTEST_MAIN(JunkBadFilesTest)
#include "ui_badfiles.moc"
