// `wright render` draws what the editors' windows draw for the same file, pixel for pixel.
#include "canvas.h"
#include "filedialogs.h"
#include "samples.h"
#include "scripteddesktop.h"
#include "style.h"
#include "tempfolder.h"
#include "wrightprocess.h"

#include "../../coursewright/ui/frmeditormain.h"
#include "../../fieldwright/ui/form1.h"
#include "../../outlinewright/ui/frm2do.h"
#include "../../scrapwright/ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;
using wright::FileChoice;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

// Each private slot loads a sample file into one editor's window through a scripted desktop. It
// takes the window canvas's image and requires the picture from "wright render" at that same size
// to match it pixel for pixel.
class RenderMatchesWindow : public QObject {
    Q_OBJECT

    // The picture the program writes for a file, at the given size.
    static QImage Rendered(const TempFolder& tmp, const std::string& file, const QSize& size) {
        // --force lets the render write over rendered.png if it is already there.
        const std::string png = tmp.File("rendered.png");
        auto r =
            wright::testing::RunWright({"render", file, "-o", png, "--force", "--size",
                                        std::to_string(size.width()) + "x" + std::to_string(size.height())},
                                       tmp.str());
        // A failed render is only logged. The image loaded below is then null, and the size check
        // in CompareImages fails.
        if (r.status != 0)
            qWarning("wright render failed: %s", r.err.c_str());
        // Converting to RGB32 puts both images in one format, so pixel() values compare directly.
        return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    }

    // The sizes must match first. A failed QCOMPARE returns from this helper, so the pixel loops
    // never read outside the rendered image. The window must also show more than 500 non-black
    // pixels before differing pixels are counted, so a blank window cannot pass.
    static void CompareImages(const QImage& window, const QImage& rendered) {
        QCOMPARE(rendered.size(), window.size());
        int drawn = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                drawn += window.pixel(x, y) != qRgb(0, 0, 0);
        QVERIFY2(drawn > 500, "the window shows next to nothing: the comparison would prove little");
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                differing += window.pixel(x, y) != rendered.pixel(x, y);
        QCOMPARE(differing, 0);
    }

private slots:
    // The programs run with the suite's style, which gives the windows their colour.
    void initTestCase() { wright::ApplyEditorStyle(*qApp); }

    // The whole Junk sample folder is copied because a tree's chain spans several files in one
    // folder.
    void junkTree() {
        TempFolder tmp("wright-render");
        for (const auto& entry : fs::directory_iterator(wright::testing::SampleFile("Junk")))
            fs::copy_file(entry.path(), tmp.Path() / entry.path().filename());
        ScriptedDesktop desktop;
        scrap::Form1 form(desktop);
        form.Start();
        // The file choice is queued before the load button is clicked, so the open dialog that the
        // click asks for gets this answer.
        desktop.QueueOpen(FileChoice::Chosen(tmp.File("_Rock.Junk"), "_Rock.Junk"));
        form.findChild<QPushButton*>("cmdLoad")->click();
        // Any problem recorded by the scripted desktop fails the test and is printed as the
        // message.
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
        auto* canvas = form.findChild<wright::Canvas*>("pic1");
        QImage window = canvas->Image().convertToFormat(QImage::Format_RGB32);
        CompareImages(window, Rendered(tmp, tmp.File("_Rock.Junk"), window.size()));
    }

    void trackWithItsLayers() {
        TempFolder tmp("wright-render");
        const std::string file = tmp.File("straight.Track");
        fs::copy_file(WRIGHT_SOURCE_DIR "/wright/tests/data/straight.Track", file);
        ScriptedDesktop desktop;
        course::FrmEditorMain form(desktop);
        form.Start();
        desktop.QueueOpen(FileChoice::Chosen(file, "straight.Track"));
        form.Command3_Click();
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
        QImage window =
            form.findChild<wright::Canvas*>("Pic1")->Image().convertToFormat(QImage::Format_RGB32);
        // The track window's canvas is expected at 640 x 480.
        QCOMPARE(window.size(), QSize(640, 480));
        CompareImages(window, Rendered(tmp, file, window.size()));
    }

    void meshOnItsGrid() {
        TempFolder tmp("wright-render");
        const std::string file = tmp.File("arrow.2do");
        fs::copy_file(WRIGHT_SOURCE_DIR "/wright/tests/data/arrow.2do", file);
        ScriptedDesktop desktop;
        // This is queued before Start so that the name prompt the window raises on starting gets
        // its answer.
        desktop.QueueInput("First"); // the name of the mesh the window starts with
        outline::Frm2do form(desktop);
        form.Start();
        desktop.QueueOpen(FileChoice::Chosen(file, "arrow.2do"));
        form.Command1_Click();
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
        QImage window = form.BigPic()->Image().convertToFormat(QImage::Format_RGB32);
        CompareImages(window, Rendered(tmp, file, window.size()));
    }

    // The gravity field is opened through the File menu action rather than a button.
    void gravityField() {
        TempFolder tmp("wright-render");
        const std::string file = tmp.File("sample.grav");
        fs::copy_file(wright::testing::SampleFile("Gravity/sample.grav"), file);
        ScriptedDesktop desktop;
        field::Form1 form(desktop);
        form.Start();
        desktop.QueueOpen(FileChoice::Chosen(file, "sample.grav"));
        form.findChild<QAction*>("mnuFileOpen")->trigger();
        QVERIFY2(desktop.Problems().empty(), desktop.Problems().c_str());
        QImage window = form.DrawingArea()->Image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(window.size(), QSize(640, 480));
        CompareImages(window, Rendered(tmp, file, window.size()));
    }
};

QTEST_MAIN(RenderMatchesWindow)
#include "ui_render.moc"
