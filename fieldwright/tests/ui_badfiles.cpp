// Bad .grav files and saves that cannot be written, through the real window on the real desktop: the
// file dialog is answered with the file's path and every box with a real key. A file that reads (other
// line ends) reads as its CR LF twin; every other one gives one message naming the file, and the line
// where there is one, and leaves the points, the drawing and the caption as they were.
#include "badfiles.h"
#include "canvas.h"
#include "form1.h"
#include "gravpoints.h"
#include "modalanswerer.h"
#include "permissionbits.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QtTest>

#include <cerrno>
#include <filesystem>

using field::Form1;
using wright::testing::BadFile;
using wright::testing::Holding;
using wright::testing::Joined;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;
using wright::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Two points; the lines are numbered as the messages number them.
const std::vector<std::string> GoodLines = {" 1 ",   " 0.5 ", " 0.25 ", " 1 ", " 2 ",  "-----",
                                            " 0.1 ", " 0.9 ", "-3 ",    " 0 ", "-----"};

std::string WithLine(int line, const std::string& text) {
    return wright::testing::WithLine(GoodLines, line, text);
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> rows = wright::testing::CommonBadFiles(GoodLines);
    std::vector<BadFile> own = {
        Holding("text where a number belongs", WithLine(3, "strong"), 3, "\"strong\""),
        Holding("count beyond Integer", WithLine(1, " 40000 "), 1, "-32768 to 32767"),
        Holding("kind beyond Integer", WithLine(5, "-40000 "), 5, "-32768 to 32767"),
        Holding("NaN", WithLine(2, " NaN "), 2, "\"NaN\""),
        Holding("infinity", WithLine(7, "-inf "), 7, "\"-inf\""),
        Holding("beyond a Single", WithLine(9, " 1E+39 "), 9, "\"1E+39\""),
        Holding("count beyond the table", WithLine(1, " 256 "), 1, "-1 to 255"),
        Holding("negative count", WithLine(1, "-2 "), 1, "-1 to 255"),
        Holding("NUL byte", WithLine(4, std::string(" 1\0 ", 4)), 4, "<NUL>"),
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

std::string FileName(const std::string& row) {
    return wright::testing::RowFileName(row, "", ".grav");
}

} // namespace

class FieldBadFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Form1> form;
    std::unique_ptr<TempFolder> folder;

    QAction* Action(const char* name) { return form->findChild<QAction*>(name); }

    // Opens path through the real dialog; gives what the boxes showed after it.
    QStringList Open(const std::string& path, int boxesAfter) {
        return wright::testing::BoxesAfterChoosing(path, boxesAfter,
                                                   [this] { Action("mnuFileOpen")->trigger(); });
    }

private slots:
    void initTestCase() { QApplication::setApplicationName("fieldwright"); }

    void init() {
        folder = std::make_unique<TempFolder>("fieldwright-bad");
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!form->Document().Append({0.25f, 0.75f, 1, field::KindFlat}).Refused());
        QVERIFY(!form->Document().Append({0.5f, 0.5f, -2, field::KindDist2}).Refused());
        Action("mnuGravRender")->trigger();
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        folder.reset();
    }

    void badFilesGiveOneMessageAndChangeNothing() {
        wright::testing::PermissionBitsBind bind;
        QVERIFY(bind.Binding());
        const auto before = form->Document().GravPoints();
        const int countBefore = form->Document().Count();
        const QString captionBefore = form->windowTitle();
        const QImage imageBefore = form->DrawingArea()->Image();
        for (const BadFile& row : BadFiles()) {
            const std::string path = folder->File(FileName(row.row));
            row.make(path);
            const QStringList seen = Open(path, 1);
            const QString why = QString::fromStdString(row.row) + ": " + seen.join(" | ");
            const QString fault = wright::testing::BadFileMessageFault(row, FileName(row.row), seen);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QVERIFY2(form->Document().Count() == countBefore && form->Document().GravPoints() == before,
                     qPrintable(why));
            QVERIFY2(form->windowTitle() == captionBefore, qPrintable(why));
            QVERIFY2(form->DrawingArea()->Image() == imageBefore, qPrintable(why));
            QVERIFY2(form->isEnabled(), qPrintable(why));
        }
        // The window goes on as before: a good file opens.
        const std::string good = folder->File("good.grav");
        WriteBytes(good, Joined(GoodLines));
        QCOMPARE(Open(good, 0), QStringList());
        QCOMPARE(form->Document().Count(), 2);
        QCOMPARE(form->Document().GravPoints()[1].Strength, -3.0f);
    }

    // CR alone and LF alone end lines as CR LF does.
    void otherLineEndsReadAsCrLf() {
        const std::string crlf = folder->File("crlf.grav");
        WriteBytes(crlf, Joined(GoodLines));
        QCOMPARE(Open(crlf, 0), QStringList());
        const auto expected = form->Document().GravPoints();
        for (const char* end : {"\r", "\n"}) {
            form->Document() = {};
            const std::string path = folder->File(end[0] == '\r' ? "cr.grav" : "lf.grav");
            WriteBytes(path, Joined(GoodLines, end));
            QCOMPARE(Open(path, 0), QStringList());
            QCOMPARE(form->Document().Count(), 2);
            QVERIFY(form->Document().GravPoints() == expected);
        }
    }

    // A full disk or a read-only folder: one message naming the file and why, the former file whole,
    // and no caption or path that would read as saved.
    void savesThatCannotBeWrittenSaySoAndKeepTheFormerFile() {
        for (const auto& c : wright::testing::UnwritableSaves) {
            const std::string path = folder->File("field.grav");
            WriteBytes(path, " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");
            const std::string former = wright::ReadWholeFile(path);
            const QString captionBefore = form->windowTitle();
            const std::string pathBefore = form->GravPath();
            // The save fails while this lives.
            auto failing = std::make_unique<wright::testing::SaveCannotBeWritten>(c, folder->Path());
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)))
                .Then(ModalAnswerer::Key(Qt::Key_Return));
            Action("mnuFileSave")->trigger();
            failing.reset();
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QVERIFY2(answerer.seen[1].contains("field.grav") && answerer.seen[1].contains(c.because),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(path), former);
            QCOMPARE(form->windowTitle(), captionBefore);
            QCOMPARE(form->GravPath(), pathBefore);
            QCOMPARE(wright::testing::FileNamesIn(folder->str()), QStringList{"field.grav"});
        }
    }
};

QTEST_MAIN(FieldBadFilesTest)
#include "ui_badfiles.moc"
