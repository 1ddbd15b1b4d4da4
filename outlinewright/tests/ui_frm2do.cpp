// The 2do editor's window driven as a designer would: real clicks on the canvas and the list, the
// list's right-button menu, the buttons, and the dialogs answered through the scripted desktop.
#include "canvas.h"
#include "frm2do.h"
#include "safefile.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <fstream>

using namespace outline;
using wright::FileChoice;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

namespace {

// Pixel colours read back from the canvas and preview: blue marks the current mesh's vertices,
// yellow an outline, olive a shown mesh that is not current, dark red the origin band.
const QRgb Black = qRgb(0, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Olive = qRgb(176, 176, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb DarkRed = qRgb(128, 0, 0);
const QRgb GridGrey = qRgb(96, 96, 96);

// The canvas pixel in the middle of a unit cell.
int At(int unit) {
    // Five pixels per unit with unit 0 centred on pixel 253, so its cell spans pixels 251 to 255;
    // At(-8) is 213 and At(6) is 283.
    return 5 * unit + 253;
}

} // namespace

class Frm2doTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Frm2do> form;
    std::unique_ptr<TempFolder> tmp;

    // qFatal stops the run at once when a named control is missing, rather than going on with a
    // null pointer.
    template <typename T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    void ClickCanvas(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(form->BigPic(), button, {}, QPoint(x, y));
    }
    void ClickUnit(int x, int y) { ClickCanvas(At(x), At(y)); }
    void ClickEntry(int row) {
        QListWidget* list = form->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // A real right click on an entry opens the menu; the entry is then picked from it.
    void Menu(int row, const char* entry) {
        QListWidget* list = form->List1();
        const int before = list->currentRow();
        QMenu* menu = form->MnuPop();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->item(row)).center());
        QVERIFY(menu->isVisible());
        QCOMPARE(list->currentRow(), before); // the right button leaves the selection alone
        QAction* action = menu->findChild<QAction*>(entry);
        QVERIFY(action);
        // The entry is clicked at the centre of its action's rectangle inside the open menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // at() checks CurrentMesh against the mesh list, so a current index outside the list throws.
    const MeshRecord& Current() { return form->Meshes().at(static_cast<size_t>(form->CurrentMesh())); }
    QString Caption() { return form->windowTitle(); }
    QString Entry(int row) { return form->List1()->item(row)->text(); }
    bool Checked(int row) { return form->List1()->item(row)->checkState() == Qt::Checked; }
    QRgb Canvas(int x, int y) { return form->BigPic()->Pixel(x, y); }
    QRgb Preview(int x, int y) { return form->LittlePic()->Pixel(x, y); }
    // Vertices (0, -10), (8, 6) and (-8, 6), in that order.
    void Triangle() {
        ClickUnit(0, -10);
        ClickUnit(8, 6);
        ClickUnit(-8, 6);
    }
    void New(const std::string& answer) {
        // The answer is queued before the menu entry, since New prompts for a name at once.
        desktop->QueueInput(answer);
        Menu(form->List1()->currentRow(), "mnuNew");
    }

private slots:
    void init() {
        tmp = std::make_unique<TempFolder>("outline-ui");
        desktop = std::make_unique<ScriptedDesktop>();
        form = std::make_unique<Frm2do>(*desktop);
        desktop->QueueInput("Ship");
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        tmp.reset();
    }

    void startsByNamingAFirstMesh() {
        QCOMPARE(desktop->shown.front().text, std::string("Enter a name for this mesh"));
        QCOMPARE(desktop->shown.front().defaultAnswer, std::string("Untitled"));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Ship"));
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(Entry(0), QString("Ship"));
        QVERIFY(Checked(0));
        QCOMPARE(form->List1()->currentRow(), 0);
        QCOMPARE(form->CurrentMesh(), int16_t(0));
        // A LastIndex of -1 means no vertices yet; the vertex box and the clipboard show the same
        // "-1".
        QCOMPARE(Current().LastIndex, -1.0f);
        QVERIFY(Current().Closed);
        QVERIFY(Find<QRadioButton>("opt1_1")->isChecked());
        QVERIFY(Find<QCheckBox>("Check1")->isChecked());
        QVERIFY(!Find<QCheckBox>("Check2")->isChecked());
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("0,0"));
        QCOMPARE(Find<QPlainTextEdit>("Text1")->toPlainText(), QString("-1"));
        QCOMPARE(desktop->clipboard, std::string("-1"));
        // 250.5 is half of the canvas's 501 pixels and 62.5 half of the preview's 125.
        QCOMPARE(form->View().CanvasCentreX, 250.5f);
        QCOMPARE(form->View().PreviewCentreY, 62.5f);

        QCOMPARE(form->size(), QSize(785, 502));
        struct Place {
            const char* name;
            QRect rect;
            const char* caption;
        } places[] = {
            {"BigPic", {0, 0, 501, 501}, nullptr},
            {"LittlePic", {504, 0, 125, 125}, nullptr},
            {"Frame1", {504, 128, 81, 49}, "Drawing Type"},
            {"opt1_0", {4, 16, 73, 13}, "Open"},
            {"opt1_1", {4, 32, 73, 13}, "Closed"},
            {"Check1", {508, 180, 73, 13}, "Show Grid"},
            {"Command4", {504, 200, 81, 17}, "Clear Lines"},
            {"Command7", {588, 208, 41, 29}, "Place Center"},
            {"Command5", {504, 220, 81, 17}, "Delete Vertex"},
            {"List1", {504, 244, 125, 184}, nullptr},
            {"Label1", {508, 432, 49, 13}, "0,0"},
            {"Command1", {512, 460, 65, 17}, "Load"},
            {"Command2", {512, 484, 65, 17}, "Save"},
            {"Text1", {632, 0, 153, 477}, nullptr},
            {"Check2", {632, 484, 149, 13}, "Ignore First Line"},
        };
        // Geometry is compared for every control; the caption is read as button text, group title
        // or label text, whichever the widget is.
        for (const Place& p : places) {
            QWidget* w = Find<QWidget>(p.name);
            QCOMPARE(w->geometry(), p.rect);
            if (!p.caption)
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                QCOMPARE(b->text(), QString(p.caption));
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                QCOMPARE(g->title(), QString(p.caption));
            else
                QCOMPARE(qobject_cast<QLabel*>(w)->text(), QString(p.caption));
        }
        const QString typeTip("Determines whether a line is drawn from the last vertex to the first");
        QCOMPARE(Find<QWidget>("Frame1")->toolTip(), typeTip);
        QCOMPARE(Find<QWidget>("opt1_0")->toolTip(), typeTip);
        QCOMPARE(Find<QWidget>("Command5")->toolTip(), QString("Deletes last vertex on this object"));
        QStringList entries;
        for (QAction* a : form->MnuPop()->actions())
            entries << a->objectName() + "=" + a->text();
        QCOMPARE(entries, QStringList({"mnuRename=Rename", "mnuNew=New", "mnuRemove=Remove"}));

        // The grid: a line at the first pixel of each cell, brighter every fifth, the origin band dark red.
        QCOMPARE(Canvas(0, 3), GridGrey);
        QCOMPARE(Canvas(1, 3), Grey);
        QCOMPARE(Canvas(6, 3), GridGrey);
        QCOMPARE(Canvas(3, 3), Black);
        // Pixels 252 to 255 are dark red along both axes, the band through the origin.
        for (int p = 252; p <= 255; ++p) {
            QCOMPARE(Canvas(p, 3), DarkRed);
            QCOMPARE(Canvas(3, p), DarkRed);
        }
        QCOMPARE(Canvas(251, 3), Grey);
        QCOMPARE(Canvas(257, 3), Black);
    }

    void clicksPlaceVerticesWithAnyButton() {
        ClickCanvas(253, 253, Qt::RightButton);
        QCOMPARE(Current().LastIndex, 0.0f);
        QCOMPARE(Current().X[0], 0.0f);
        QCOMPARE(Current().Y[0], 0.0f);
        // The blue dot, five pixels across, is centred on the clicked pixel.
        QCOMPARE(Canvas(253, 253), Blue);
        QCOMPARE(Canvas(251, 251), Blue);
        QCOMPARE(Canvas(255, 255), Blue);
        // (250, 253) lies just outside the five-pixel dot, in the origin band; (256, 256) is the
        // first pixel of the next cell, a grid line.
        QCOMPARE(Canvas(250, 253), DarkRed);
        QCOMPARE(Canvas(256, 256), GridGrey);
        QTest::mouseMove(form->BigPic(), QPoint(253, 253));
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("0,0"));
        // 237 is 16 pixels left of 253 and 313 is 60 below, so -3.2 units shows as -3 and 12 stays
        // 12.
        QTest::mouseMove(form->BigPic(), QPoint(237, 313));
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("-3,12"));

        // (0 - 253) / 5 = -50.6 and (500 - 253) / 5 = 49.4, stored as -51 and 49, so the pixel is
        // rounded to the nearest unit.
        ClickCanvas(0, 500, Qt::MiddleButton);
        QCOMPARE(Current().X[1], -51.0f);
        QCOMPARE(Current().Y[1], 49.0f);
        // The clipboard holds the last index, then one x,y per vertex, joined by CR LF with no
        // line end after the last.
        QCOMPARE(desktop->clipboard, std::string("1\r\n0,0\r\n-51,49"));

        Click("Command4"); // Clear Lines
        QCOMPARE(Current().LastIndex, -1.0f);
        Triangle();
        const std::string triangle = "2\r\n0,-10\r\n8,6\r\n-8,6";
        QCOMPARE(desktop->clipboard, triangle);
        // The vertex box holds the same text with LF line ends.
        QCOMPARE(Find<QPlainTextEdit>("Text1")->toPlainText(), QString("2\n0,-10\n8,6\n-8,6"));
        // The closed outline in yellow, its closing segment from (-8, 6) to (0, -10) included; the
        // preview likewise.
        QCOMPARE(Canvas(At(0), At(6)), Yellow);
        // (-4, -2) is the midpoint of the closing segment from (-8, 6) to (0, -10); the preview
        // draws one pixel per unit around pixel 62, so it shows at (58, 60) while (62, 60) lies
        // inside the triangle and stays black.
        QCOMPARE(Canvas(At(-4), At(-2)), Yellow);
        QCOMPARE(Preview(62, 68), Yellow);
        QCOMPARE(Preview(58, 60), Yellow);
        QCOMPARE(Preview(62, 60), Black);

        // Open: the closing segment goes.
        Click("opt1_0");
        QVERIFY(!Current().Closed);
        QCOMPARE(Canvas(At(-4), At(-2)), Black);
        QCOMPARE(Canvas(At(0), At(6)), Yellow);
        QCOMPARE(Preview(58, 60), Black);
        // The clipboard is unchanged because the drawing type is not part of the vertex text.
        QCOMPARE(desktop->clipboard, triangle);
    }

    void placeCenterMovesTheOriginToTheClickedCell() {
        Triangle();
        Click("Command7");
        QVERIFY(form->PlaceCentreArmed());
        // (268 - 253) / 5 = 3 and (243 - 253) / 5 = -2; each vertex is moved by minus that cell,
        // so (0, -10) becomes (-3, -8).
        ClickCanvas(268, 243); // cell (3, -2)
        QVERIFY(!form->PlaceCentreArmed());
        QCOMPARE(Current().LastIndex, 2.0f);
        const float expected[3][2] = {{-3, -8}, {5, 8}, {-11, 8}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Current().X[i], expected[i][0]);
            QCOMPARE(Current().Y[i], expected[i][1]);
        }
        QCOMPARE(desktop->clipboard, std::string("2\r\n-3,-8\r\n5,8\r\n-11,8"));
        ClickUnit(1, 1); // the next click adds a vertex again
        QCOMPARE(Current().LastIndex, 3.0f);

        // On an empty mesh it changes nothing but uses up the next click.
        Click("Command4");
        // Armed on an empty mesh, the first click places nothing; only the second adds a vertex.
        Click("Command7");
        ClickUnit(2, 2);
        QCOMPARE(Current().LastIndex, -1.0f);
        ClickUnit(2, 2);
        QCOMPARE(Current().LastIndex, 0.0f);
    }

    void deleteVertexEmptiesAndClosesButLeavesTheButtons() {
        ClickUnit(1, 1);
        Click("opt1_0");
        QVERIFY(!Current().Closed);
        // Deleting the only vertex also makes the mesh closed again.
        Click("Command5");
        QCOMPARE(Current().LastIndex, -1.0f);
        QVERIFY(Current().Closed);
        QVERIFY(Find<QRadioButton>("opt1_0")->isChecked()); // the buttons still say Open
        QCOMPARE(Canvas(At(1), At(1)), Black);
        QCOMPARE(desktop->clipboard, std::string("-1"));
    }

    void theHundredAndSecondVertexIsRefused() {
        // The first vertex (20, 2) plus MaxVertices - 1 more fills the mesh to LastIndex 100, that
        // is 101 vertices.
        ClickUnit(20, 2);
        for (int j = 0; j < MaxVertices - 1; ++j)
            ClickUnit(j % 20 - 10, j / 20 * 3 - 10); // five rows; the last vertex is (9, 2)
        QCOMPARE(Current().LastIndex, 100.0f);
        QVERIFY(desktop->Messages().empty());
        // The refusal shows a message, so an answer is queued before the extra click.
        desktop->QueueMessage();
        ClickUnit(30, 30);
        QCOMPARE(desktop->Messages().size(), size_t(1));
        QVERIFY(desktop->Messages().front().find("101 vertices") != std::string::npos);
        QCOMPARE(Current().LastIndex, 100.0f);
        QCOMPARE(Canvas(At(30), At(30)), Black);
        // The full mesh still closes: from the last vertex (9, 2) back to the first (20, 2).
        QCOMPARE(Canvas(At(15), At(2)), Yellow);
    }

    void newRenameAndTheCaption() {
        // An empty answer to the new-mesh prompt gives the default name "Untitled".
        New("");
        QCOMPARE(form->List1()->count(), 2);
        QCOMPARE(Entry(1), QString("Untitled"));
        QVERIFY(Checked(1));
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        QCOMPARE(form->List1()->currentRow(), 1);
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Untitled"));
        QCOMPARE(desktop->shown.back().defaultAnswer, std::string("Untitled"));

        desktop->QueueInput("Hull");
        Menu(1, "mnuRename");
        QCOMPARE(desktop->shown.back().text, std::string("Enter the new name for this object"));
        QCOMPARE(desktop->shown.back().defaultAnswer, std::string("Untitled"));
        QCOMPARE(Entry(1), QString("Hull"));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Untitled")); // until selected again
        ClickEntry(1);
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Hull"));

        // An empty answer to Rename leaves the name as it was.
        desktop->QueueInput("");
        Menu(1, "mnuRename");
        QCOMPARE(Entry(1), QString("Hull"));
    }

    void theListPicksTheCurrentMeshAndItsBoxesShowMeshes() {
        ClickUnit(-5, -5);
        Click("opt1_0");
        New("Wing");
        ClickUnit(5, 5);
        // Ship, shown and not current, is drawn in olive; Wing starts closed whatever Ship's type
        // was.
        QCOMPARE(Canvas(At(-5), At(-5)), Olive); // checked, not current
        QVERIFY(Find<QRadioButton>("opt1_1")->isChecked());

        ClickEntry(0);
        QCOMPARE(form->CurrentMesh(), int16_t(0));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Ship"));
        QVERIFY(Find<QRadioButton>("opt1_0")->isChecked());
        QVERIFY(!Current().Closed);
        QCOMPARE(Canvas(At(-5), At(-5)), Blue);
        QCOMPARE(Canvas(At(5), At(5)), Olive);
        QCOMPARE(desktop->clipboard, std::string("0\r\n-5,-5"));

        // A click on Wing's box unchecks it and, as any click on an entry, makes it current.
        QListWidget* list = form->List1();
        const QRect wing = list->visualItemRect(list->item(1));
        // Eight pixels from the entry's left edge lands on its check box rather than its text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(wing.left() + 8, wing.center().y()));
        QVERIFY(!Checked(1));
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        QCOMPARE(Canvas(At(5), At(5)), Blue); // the current mesh is drawn whatever its box says
        ClickEntry(0);
        // Unchecked and no longer current, Wing vanishes from both the canvas and the preview,
        // whose (5, 5) is pixel (67, 67).
        QCOMPARE(Canvas(At(5), At(5)), Black); // hidden
        QCOMPARE(Preview(62 + 5, 62 + 5), Black);
        QCOMPARE(Canvas(At(-5), At(-5)), Blue);

        // Pressed on one entry and let go on another: the mesh follows the selection.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                            list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        ClickEntry(0);

        // The keyboard moves the selection as a click does.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Wing"));

        // Grid off: only the meshes on black.
        Click("Check1");
        QCOMPARE(Canvas(253, 3), Black);
        QCOMPARE(Canvas(At(5), At(5)), Blue);
        Click("Check1");
        QCOMPARE(Canvas(253, 3), DarkRed);
    }

    void removeSelectsTheEntryThatMovedUp() {
        // Ship gets (1, 1); B gets (2, 2) and (3, 2) and is made open; C gets (3, 3); then Ship is
        // selected.
        ClickUnit(1, 1);
        New("B");
        ClickUnit(2, 2);
        ClickUnit(3, 2);
        Click("opt1_0");
        New("C");
        ClickUnit(3, 3);
        ClickEntry(0);

        Menu(0, "mnuRemove");
        QCOMPARE(form->List1()->count(), 2);
        QCOMPARE(form->Meshes().size(), size_t(2));
        QCOMPARE(form->List1()->currentRow(), 0);
        QCOMPARE(form->CurrentMesh(), int16_t(0));
        QCOMPARE(Entry(0), QString("B"));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - B"));
        QVERIFY(Find<QRadioButton>("opt1_0")->isChecked()); // B is open
        // 3 is the x of B's second vertex (3, 2), so B's own data moved up to row 0.
        QCOMPARE(Current().X[1], 3.0f);
        QCOMPARE(Canvas(At(1), At(1)), Black); // the removed mesh is drawn no more

        ClickEntry(1);
        Menu(1, "mnuRemove"); // the last entry: the one before it follows
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(form->CurrentMesh(), int16_t(0));
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - B"));

        desktop->QueueInput("Fresh");
        Menu(0, "mnuRemove"); // the only mesh: the window starts afresh
        QCOMPARE(desktop->shown.back().text, std::string("Enter a name for this mesh"));
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(Entry(0), QString("Fresh"));
        QVERIFY(Checked(0));
        QCOMPARE(Current().LastIndex, -1.0f);
        QVERIFY(Current().Closed);
        QVERIFY(Find<QRadioButton>("opt1_1")->isChecked());
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Fresh"));
    }

    void saveAndLoad() {
        Triangle();
        Click("opt1_0");
        // The path has no extension; the save adds ".2do" to it.
        const std::string path = tmp->File("tri");
        desktop->QueueSave(FileChoice::Chosen(path, "tri"));
        Click("Command2");
        // The file pads the last index with spaces and ends every line in CR LF, unlike the
        // clipboard text.
        QCOMPARE(wright::ReadWholeFile(path + ".2do"), std::string(" 2 \r\n0,-10\r\n8,6\r\n-8,6\r\n"));
        QCOMPARE(form->FileName(), path + ".2do");
        // After a save the caption takes the file's title, in this exact casing.
        QCOMPARE(Caption(), QString("Qurzo 2do editor - tri"));
        QCOMPARE(Entry(0), QString("Ship"));
        const auto& save = desktop->shown.back();
        QCOMPARE(save.request.title, std::string("Save 2do file"));
        QCOMPARE(save.request.filters.front().first, std::string("2do files (*.2do)"));

        form->List1()->item(0)->setCheckState(Qt::Unchecked);
        desktop->QueueOpen(FileChoice::Chosen(path + ".2do", "tri.2do"));
        Click("Command1");
        QCOMPARE(form->List1()->count(), 2);
        QVERIFY(!Checked(0)); // the others keep their boxes
        QVERIFY(Checked(1));
        // A loaded mesh is named by the chosen path without its ".2do".
        QCOMPARE(Entry(1), QString::fromStdString(path));
        QCOMPARE(Caption(), QString::fromStdString("Qurzo 2do Editor - " + path));
        QCOMPARE(form->CurrentMesh(), int16_t(1));
        QVERIFY(Current().Closed); // saved open, loaded closed
        QVERIFY(Find<QRadioButton>("opt1_1")->isChecked());
        QCOMPARE(desktop->clipboard, std::string("2\r\n0,-10\r\n8,6\r\n-8,6"));
        QCOMPARE(Canvas(At(0), At(6)), Yellow);

        // Ignore First Line: the triangle comes back as the one vertex (-10, 8).
        Click("Check2");
        desktop->QueueOpen(FileChoice::Chosen(path + ".2do", "tri.2do"));
        Click("Command1");
        QCOMPARE(form->List1()->count(), 3);
        // The box is ticked before the second load of the same file, which now yields one vertex.
        QCOMPARE(desktop->clipboard, std::string("0\r\n-10,8"));
    }

    void farAwayVerticesAreDrawnWithoutHarm() {
        // A file made elsewhere may hold coordinates far beyond the canvas; they are kept and drawn clipped.
        const std::string far = tmp->File("far.2do");
        // Coordinates far outside the canvas, up to 4000000000 and 1E+30, must load and draw
        // without failing.
        wright::WriteFileSafely(far, " 2 \r\n-3E+38,0\r\n0,0\r\n4000000000,1E+30\r\n");
        desktop->QueueOpen(FileChoice::Chosen(far, "far.2do"));
        Click("Command1");
        QCOMPARE(form->List1()->count(), 2);
        // Large values are written in exponent form in the vertex text, so 4000000000 becomes
        // 4E+09.
        QCOMPARE(desktop->clipboard, std::string("2\r\n-3E+38,0\r\n0,0\r\n4E+09,1E+30"));
        QCOMPARE(Canvas(At(0), At(0)), Yellow); // the outline passes through the one vertex in sight
        QCOMPARE(Canvas(At(-20), At(0)), Yellow);
        // Placing the centre on (1, 1) moves the vertex (0, 0) to (-1, -1), even beside the far
        // coordinates.
        Click("Command7");
        ClickUnit(1, 1);
        QCOMPARE(Current().X[1], -1.0f);
    }

    void failedAndCancelledFilesChangeNothing() {
        // One vertex is placed first so that a failed load or save can be seen to leave it in
        // place.
        ClickUnit(1, 1);
        const std::string bad = tmp->File("bad.2do");
        { std::ofstream(bad, std::ios::binary) << " 3 \r\n1,1\r\n2,x\r\n"; }
        desktop->QueueOpen(FileChoice::Chosen(bad, "bad.2do"));
        desktop->QueueMessage();
        Click("Command1");
        QCOMPARE(form->List1()->count(), 1);
        QCOMPARE(form->Meshes().size(), size_t(1));
        const std::string message = desktop->Messages().back();
        QVERIFY2(message.find(bad) != std::string::npos && message.find("line 3") != std::string::npos,
                 message.c_str());
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Warning);
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Ship"));
        QVERIFY(form->FileName().empty());

        // A cancelled open gives an information box, not a warning, and adds no entry.
        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        Click("Command1");
        QCOMPARE(desktop->Messages().back(), std::string("Cancelled, no file loaded"));
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Information);
        QCOMPARE(form->List1()->count(), 1);

        desktop->QueueSave(FileChoice::Cancel());
        desktop->QueueMessage();
        Click("Command2");
        QCOMPARE(desktop->Messages().back(), std::string("Save cancelled, file not saved."));

        // A save that cannot be written says so and keeps the caption.
        desktop->QueueSave(FileChoice::Chosen(tmp->File("no-such-folder/ship"), "ship"));
        desktop->QueueMessage();
        Click("Command2");
        QVERIFY(desktop->Messages().back().find("no-such-folder") != std::string::npos);
        QCOMPARE(Caption(), QString("Qurzo 2do Editor - Ship"));
        QVERIFY(form->FileName().empty());
        QCOMPARE(Current().LastIndex, 0.0f);
    }
};

QTEST_MAIN(Frm2doTest)
#include "ui_frm2do.moc"
