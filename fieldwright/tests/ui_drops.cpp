// Files dropped onto the gravity window, and its Ctrl+S and Ctrl+O; dialogs and boxes answered through
// the scripted desktop.
#include "canvas.h"
#include "filedrops.h"
#include "form1.h"
#include "samples.h"
#include "scripteddesktop.h"
#include "tempfolder.h"

#include <QAction>
#include <QtTest>

#include <fstream>

using field::Form1;
using wright::FileChoice;
using wright::MessageAnswer;
using wright::testing::DropFiles;
using wright::testing::SampleFile;
using wright::testing::ScriptedDesktop;
using wright::testing::TempFolder;

class FieldDropsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    std::unique_ptr<ScriptedDesktop> desktop;
    std::unique_ptr<Form1> form;

    std::unique_ptr<Form1> Started(ScriptedDesktop& on) {
        auto f = std::make_unique<Form1>(on);
        f->Start();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qFatal("the gravity window did not come up");
        return f;
    }
    // A point placed with a click, its strength answered: unsaved work, and the focus on the area.
    void PlacePoint(int x, int y) {
        desktop->QueueInput("3");
        QTest::mouseClick(form->DrawingArea(), Qt::LeftButton, {}, QPoint(x, y));
    }

private slots:
    void init() {
        dir = std::make_unique<TempFolder>("field-drops");
        desktop = std::make_unique<ScriptedDesktop>();
        form = Started(*desktop);
    }
    void cleanup() {
        QVERIFY2(desktop->Problems().empty(), desktop->Problems().c_str());
        form.reset();
        desktop.reset();
        dir.reset();
    }

    // A dropped field replaces the points as Open would, after the question about unsaved points: Cancel
    // leaves them; Discard opens the file, rendered as Open renders it.
    void aDroppedFieldOpensAsOpenOpensItAfterTheUnsavedQuestion() {
        const std::string sample = SampleFile("Gravity/sample.grav");
        PlacePoint(200, 200);
        const QImage placed = form->DrawingArea()->Image();

        desktop->QueueMessage(MessageAnswer::Cancel);
        QVERIFY(DropFiles(form.get(), {sample}));
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Save changes before closing?"}));
        QCOMPARE(form->Document().LastPoint(), int16_t(0));
        QCOMPARE(form->DrawingArea()->Image(), placed);
        QVERIFY(form->GravPath().empty());

        desktop->QueueMessage(MessageAnswer::Discard);
        QVERIFY(DropFiles(form.get(), {sample}));
        QCOMPARE(form->GravPath(), sample);
        QVERIFY(!form->Session().IsModified());
        QCOMPARE(form->Session().History().UndoText(), QString("Open"));

        ScriptedDesktop openerDesktop;
        std::unique_ptr<Form1> opener = Started(openerDesktop);
        openerDesktop.QueueOpen(FileChoice::Chosen(sample, "sample.grav"));
        opener->findChild<QAction*>("mnuFileOpen")->trigger();
        QVERIFY(form->Document().Snapshot() == opener->Document().Snapshot());
        QCOMPARE(form->DrawingArea()->Image(), opener->DrawingArea()->Image());
        QCOMPARE(form->windowTitle(), opener->windowTitle());
    }

    // A file that does not read gives Open's message and leaves the points, the drawing and the caption;
    // another editor's file is refused with the name of the editor that opens it.
    void aBadFileOrAnotherKindLeavesThePoints() {
        PlacePoint(200, 200);
        const QImage placed = form->DrawingArea()->Image();
        const QString caption = form->windowTitle();
        const std::string bad = dir->File("bad.grav");
        std::ofstream(bad, std::ios::binary) << " 300 \r\n";
        desktop->QueueMessage(MessageAnswer::Discard);
        desktop->QueueMessage();
        QVERIFY(DropFiles(form.get(), {bad}));
        QCOMPARE(desktop->Messages().size(), size_t(2));
        QVERIFY2(desktop->Messages()[1].find("line 1") != std::string::npos, desktop->Messages()[1].c_str());
        QCOMPARE(desktop->shown.back().icon, wright::MessageIcon::Warning);
        QCOMPARE(form->Document().LastPoint(), int16_t(0));
        QCOMPARE(form->DrawingArea()->Image(), placed);
        QCOMPARE(form->windowTitle(), caption);
        QVERIFY(form->GravPath().empty());

        desktop->QueueMessage();
        QVERIFY(!DropFiles(form.get(), {SampleFile("Rally/Oval.Track")}));
        QCOMPARE(
            desktop->Messages().back(),
            std::string("\"Oval.Track\" is a rally track: open it in coursewright, the rally track editor."));
        QCOMPARE(form->Document().LastPoint(), int16_t(0));
    }

    // With the focus on the drawing area the user clicked, Ctrl+S saves through the save dialog and
    // Ctrl+O opens through the open dialog; Ctrl+N does nothing, as the gravity editor has no New.
    void documentKeysRunSaveAndOpen() {
        PlacePoint(320, 240);
        QCOMPARE(QApplication::focusWidget(), form->DrawingArea());
        const std::string saved = dir->File("keys");
        desktop->QueueSave(FileChoice::Chosen(saved, "keys"));
        QTest::keyClick(form->DrawingArea(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desktop->shown.size(), size_t(2));
        QCOMPARE(desktop->shown.back().request.title, std::string("Save Qurzo Gravity file"));
        QVERIFY(std::filesystem::exists(saved + ".grav"));
        QVERIFY(!form->Session().IsModified());

        desktop->QueueOpen(FileChoice::Cancel());
        desktop->QueueMessage();
        QTest::keyClick(form->DrawingArea(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(desktop->Messages(), std::vector<std::string>({"Load cancelled."}));

        QTest::keyClick(form->DrawingArea(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(desktop->shown.size(), size_t(4)); // nothing more shown
        QCOMPARE(form->Document().LastPoint(), int16_t(0));
    }
};

QTEST_MAIN(FieldDropsTest)
#include "ui_drops.moc"
