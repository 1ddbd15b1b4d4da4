// Bad .Track files and saves that cannot be written, through the real window on the real desktop: the
// file dialog is answered with the file's path and every box with a real key. A file that reads (other
// line ends) reads as its CR LF twin; every other one gives one message naming the file and the line,
// or why where no line applies, and leaves the track, its boxes, the drawing and the captions as they
// were.
#include "badfiles.h"
#include "canvas.h"
#include "frmeditormain.h"
#include "modalanswerer.h"
#include "paths.h"
#include "permissionbits.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "style.h"
#include "tempfolder.h"
#include "trackfile.h"
#include "trackshown.h"
#include "valueline.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <filesystem>

using course::FrmEditorMain;
using course::TrackDocument;
using course::testing::Differences;
using course::testing::Now;
using course::testing::Shown;
using wright::testing::BadFile;
using wright::testing::Holding;
using wright::testing::Joined;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;
using wright::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// One checkpoint, one fence of two points, one path slot; the lines are numbered as the messages
// number them.
const std::vector<std::string> GoodLines = {" 1 ",
                                            " 0.5 ",
                                            " 0.25 ",
                                            " 0.75 ",
                                            " 0.5 ",
                                            "---EndOfCheckpoints---",
                                            " 0 ",
                                            " 1 ",
                                            " 0.1 ",
                                            " 0.2 ",
                                            " 0.3 ",
                                            " 0.4 ",
                                            "---EndOfFences---",
                                            "3",
                                            "1",
                                            "Hill",
                                            "True",
                                            "---AI Path Points---",
                                            " 0 ",
                                            " 0.1 ",
                                            " 0.2 ",
                                            " 0.3 ",
                                            " 0.4 ",
                                            " 0.5 ",
                                            " 0.6 "};

std::string WithLine(int line, const std::string& text) {
    return wright::testing::WithLine(GoodLines, line, text);
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> rows = wright::testing::CommonBadFiles(GoodLines);
    std::vector<BadFile> own = {
        Holding("text where a number belongs", WithLine(3, "quarter"), 3, "\"quarter\""),
        Holding("count beyond Integer", WithLine(1, " 40000 "), 1, "-32768 to 32767"),
        Holding("NaN", WithLine(2, " NaN "), 2, "\"NaN\""),
        Holding("infinity", WithLine(9, " inf "), 9, "\"inf\""),
        Holding("beyond a Single", WithLine(10, " 1E+39 "), 10, "\"1E+39\""),
        Holding("position beyond a Single", WithLine(4, " 1E+37 "), 4, "beyond any position"),
        Holding("checkpoints beyond the table", WithLine(1, " 101 "), 1, "0 to 100"),
        Holding("fences beyond the table", WithLine(7, " 100 "), 7, "-1 to 99"),
        Holding("fence points beyond the table", WithLine(8, " 101 "), 8, "-1 to 100"),
        Holding("path count beyond the table", WithLine(19, " 100 "), 19, "0 to 99"),
        Holding("negative checkpoint count", WithLine(1, "-1 "), 1, "0 to 100"),
        Holding("negative fence index", WithLine(7, "-2 "), 7, "-1 to 99"),
        Holding("NUL byte", WithLine(11, std::string(" 0.3\0 ", 6)), 11, "<NUL>"),
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

std::string FileName(const std::string& row) {
    return wright::testing::RowFileName(row, "", ".Track");
}

} // namespace

class TrackBadFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<FrmEditorMain> form;

    void Press(const char* button) {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Loads path through the real dialog; gives what the boxes showed after it.
    QStringList Load(const std::string& path, int boxesAfter) {
        return wright::testing::BoxesAfterChoosing(path, boxesAfter, [this] { Press("Command3"); });
    }

private slots:
    void initTestCase() { wright::ApplyEditorStyle(*qApp); }

    void init() {
        dir = std::make_unique<TempFolder>("course-bad");
        fs::create_directory(dir->File("Rally"));
        wright::SetProgramFolder(dir->str());
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<FrmEditorMain>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const std::string good = dir->File("Rally/good.Track");
        WriteBytes(good, Joined(GoodLines));
        QCOMPARE(Load(good, 0), QStringList());
        QCOMPARE(form->Document().LastFence(), int16_t(0));
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        dir.reset();
    }

    void badFilesGiveOneMessageAndChangeNothing() {
        wright::testing::PermissionBitsBind bind;
        QVERIFY(bind.Binding());
        const Shown before = Now(*form);
        for (const BadFile& row : BadFiles()) {
            const std::string path = dir->File(FileName(row.row));
            row.make(path);
            const QStringList seen = Load(path, 1);
            const QString why = QString::fromStdString(row.row) + ": " + seen.join(" | ");
            const QString fault = wright::testing::BadFileMessageFault(row, FileName(row.row), seen);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QVERIFY2(Now(*form) == before, qPrintable(why + ": " + Differences(Now(*form), before)));
            QVERIFY2(form->isEnabled(), qPrintable(why));
        }
        // The window goes on as before: a good file loads.
        const std::string other = dir->File("Rally/other.Track");
        WriteBytes(other, WithLine(16, "Valley"));
        QCOMPARE(Load(other, 0), QStringList());
        QCOMPARE(form->windowTitle(), QString("Qurzo Track Editor - Valley"));
    }

    // CR alone and LF alone end lines as CR LF does.
    void otherLineEndsReadAsCrLf() {
        const Shown expected = Now(*form);
        for (const char* end : {"\r", "\n"}) {
            const std::string path =
                dir->File("Rally/good.Track"); // the same name: Label1 and the path agree
            WriteBytes(path, Joined(GoodLines, end));
            form->Document() = TrackDocument{};
            QCOMPARE(Load(path, 0), QStringList());
            QVERIFY2(Now(*form) == expected, qPrintable(Differences(Now(*form), expected)));
        }
    }

    // A full disk or a read-only folder: one message naming the file and why, the former file whole,
    // and no caption, label or path that would read as saved.
    void savesThatCannotBeWrittenSaySoAndKeepTheFormerFile() {
        const std::string folder = dir->File("saved");
        fs::create_directory(folder);
        const std::string path = folder + "/lap.Track";
        WriteBytes(path, Joined(GoodLines));
        for (const auto& c : wright::testing::UnwritableSaves) {
            const Shown before = Now(*form);
            // The save fails while this lives.
            auto failing = std::make_unique<wright::testing::SaveCannotBeWritten>(c, folder);
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)))
                .Then(ModalAnswerer::Key(Qt::Key_Return));
            Press("Command4");
            failing.reset();
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QVERIFY2(answerer.seen[1].contains("lap.Track") && answerer.seen[1].contains(c.because),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(path), Joined(GoodLines));
            QVERIFY2(Now(*form) == before, qPrintable(Differences(Now(*form), before)));
            QCOMPARE(wright::testing::FileNamesIn(folder), (QStringList{"lap.Track"}));
        }
    }
};

QTEST_MAIN(TrackBadFilesTest)
#include "ui_badfiles.moc"
