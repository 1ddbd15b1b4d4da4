// Bad .2do files and saves that cannot be written, through the real window on the real desktop: the
// file dialog is answered with the file's path and every box with a real key. A file that reads (other
// line ends) reads as its CR LF twin; every other one gives one message naming the file and the line,
// or why where no line applies, and adds no mesh, changes none and leaves the drawing and caption be.
#include "badfiles.h"
#include "canvas.h"
#include "frm2do.h"
#include "meshfile.h"
#include "modalanswerer.h"
#include "paths.h"
#include "permissionbits.h"
#include "qtdesktop.h"
#include "safefile.h"
#include "tempfolder.h"
#include "windowshows.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <filesystem>

using namespace outline;
using wright::testing::BadFile;
using wright::testing::Holding;
using wright::testing::Joined;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;
using wright::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A closed triangle; the lines are numbered as the messages number them.
const std::vector<std::string> GoodLines = {" 2 ", "0,-10", "8,6", "-8,6"};

std::string WithLine(int line, const std::string& text) {
    return wright::testing::WithLine(GoodLines, line, text);
}

struct MeshBadFile {
    BadFile file;
    bool ignoreFirstLine = false;
};

std::vector<MeshBadFile> BadFiles() {
    std::vector<MeshBadFile> rows;
    for (BadFile& f : wright::testing::CommonBadFiles(GoodLines))
        rows.push_back({std::move(f)});
    const std::vector<BadFile> own = {
        Holding("text where a number belongs", WithLine(3, "8,six"), 3, "\"six\""),
        Holding("NaN", WithLine(2, "NaN,-10"), 2, "\"NaN\""),
        Holding("infinity", WithLine(4, "-8,inf"), 4, "\"inf\""),
        Holding("beyond a Single", WithLine(3, "1E+39,6"), 3, "\"1E+39\""),
        Holding("vertices beyond the table", WithLine(1, " 101 "), 1, "-1 to 100"),
        Holding("negative vertex index", WithLine(1, "-2 "), 1, "-1 to 100"),
        Holding("NUL byte", WithLine(2, std::string("0\0,-10", 6)), 2, "<NUL>"),
    };
    for (const BadFile& f : own)
        rows.push_back({f});
    // With "Ignore First Line" ticked the line numbers count the skipped line too.
    rows.push_back(
        {Holding("skipped line then text", "made elsewhere\r\n" + WithLine(4, "-8,x"), 5, "\"x\""), true});
    rows.push_back({Holding("only the line to skip", "made elsewhere\r\n", 2, "ends"), true});
    return rows;
}

std::string FileName(const std::string& row) {
    return wright::testing::RowFileName(row, "", ".2do");
}

} // namespace

class MeshBadFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> tmp;
    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Frm2do> form;

    void Click(const char* name) { QTest::mouseClick(form->findChild<QPushButton*>(name), Qt::LeftButton); }

    // Loads path through the real dialog; gives what the boxes showed after it.
    QStringList Load(const std::string& path, int boxesAfter) {
        return wright::testing::BoxesAfterChoosing(path, boxesAfter, [this] { Click("Command1"); });
    }

private slots:
    void init() {
        tmp = std::make_unique<TempFolder>("outline-bad");
        wright::SetProgramFolder(tmp->str());
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return)); // the first mesh's name, as offered
        form->Start();
        QVERIFY(answerer.Problems().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A second mesh, loaded as a user would, so that there is something to keep.
        const std::string ship = tmp->File("ship.2do");
        WriteBytes(ship, Joined(GoodLines));
        QCOMPARE(Load(ship, 0), QStringList());
        QCOMPARE(form->Meshes().size(), size_t(2));
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    void badFilesGiveOneMessageAndChangeNothing() {
        wright::testing::PermissionBitsBind bind;
        QVERIFY(bind.Binding());
        const outline::testing::WindowShows before = outline::testing::Shows(*form);
        const std::string fileBefore = form->FileName();
        QCheckBox* ignoreFirstLine = form->findChild<QCheckBox*>("Check2");
        QVERIFY(ignoreFirstLine);
        for (const MeshBadFile& row : BadFiles()) {
            ignoreFirstLine->setChecked(row.ignoreFirstLine);
            const std::string path = tmp->File(FileName(row.file.row));
            row.file.make(path);
            const QStringList seen = Load(path, 1);
            const QString why = QString::fromStdString(row.file.row) + ": " + seen.join(" | ");
            const QString fault =
                wright::testing::BadFileMessageFault(row.file, FileName(row.file.row), seen);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            const QString changed = outline::testing::Shows(*form).Differences(before);
            QVERIFY2(changed.isEmpty(), qPrintable(why + " changed " + changed));
            QVERIFY2(form->FileName() == fileBefore, qPrintable(why));
            QVERIFY2(form->isEnabled(), qPrintable(why));
        }
        // The window goes on as before: a good file loads.
        ignoreFirstLine->setChecked(false);
        const std::string good = tmp->File("good.2do");
        WriteBytes(good, Joined(GoodLines));
        QCOMPARE(Load(good, 0), QStringList());
        QCOMPARE(form->Meshes().size(), size_t(3));
    }

    // CR alone and LF alone end lines as CR LF does.
    void otherLineEndsReadAsCrLf() {
        for (const char* end : {"\r", "\n"}) {
            const std::string path = tmp->File(end[0] == '\r' ? "cr.2do" : "lf.2do");
            WriteBytes(path, Joined(GoodLines, end));
            QCOMPARE(Load(path, 0), QStringList());
            QCOMPARE(VertexDataText(form->Meshes().back()), VertexDataText(form->Meshes()[1]));
        }
    }

    // A full disk or a read-only folder: one message naming the file and why, the former file whole,
    // and no caption that would read as saved.
    void savesThatCannotBeWrittenSaySoAndKeepTheFormerFile() {
        const std::string dir = tmp->File("saved");
        fs::create_directory(dir);
        const std::string path = dir + "/mesh.2do";
        WriteBytes(path, " 0 \r\n1,1\r\n");
        for (const auto& c : wright::testing::UnwritableSaves) {
            const QString captionBefore = form->windowTitle();
            const std::string fileBefore = form->FileName();
            // The save fails while this lives.
            auto failing = std::make_unique<wright::testing::SaveCannotBeWritten>(c, dir);
            ModalAnswerer answerer;
            answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)))
                .Then(ModalAnswerer::Key(Qt::Key_Return));
            Click("Command2");
            failing.reset();
            QCOMPARE(answerer.Problems(), QString());
            QCOMPARE(answerer.seen.size(), 2);
            QVERIFY2(answerer.seen[1].contains("mesh.2do") && answerer.seen[1].contains(c.because),
                     qPrintable(answerer.seen[1]));
            QCOMPARE(wright::ReadWholeFile(path), std::string(" 0 \r\n1,1\r\n"));
            QCOMPARE(form->windowTitle(), captionBefore);
            QCOMPARE(form->FileName(), fileBefore);
            QCOMPARE(wright::testing::FileNamesIn(dir), (QStringList{"mesh.2do"}));
        }
    }
};

QTEST_MAIN(MeshBadFilesTest)
#include "ui_badfiles.moc"
