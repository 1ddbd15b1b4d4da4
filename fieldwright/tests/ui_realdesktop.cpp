// The gravity editor on the real desktop: real file dialogs, message boxes and the strength box, each
// answered with real keys as a user would, so a box that nobody can close, or a key that reaches the
// wrong window, fails here. Every failure path a user can reach, and the Escapes that close a box or a
// menu while a render runs.
#include "canvas.h"
#include "closequestion.h"
#include "crashrecovery.h"
#include "documentsession.h"
#include "fieldpicture.h"
#include "filedrops.h"
#include "form1.h"
#include "modalanswerer.h"
#include "qtdesktop.h"
#include "tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>

using field::Form1;
using field::GravPoint;
using wright::testing::ModalAnswerer;
using wright::testing::TempFolder;

namespace {

const QString Prompt = "Enter a Value for the strength of this gravpoint";

// Presses Escape in the box and lets it go only later, in whatever then has the focus, as a user's key
// does: the box closes on the press, and the release comes after it is gone.
ModalAnswerer::Step PressEscapeOnly() {
    return [](QWidget* modal) {
        QWidget* focus = modal->focusWidget();
        QTest::keyPress(focus && modal->isAncestorOf(focus) ? focus : modal, Qt::Key_Escape);
    };
}

// Puts a whole path into a file dialog's name field and presses Return there. Typing it key by key
// at test speed races the dialog's completion of folder names (it ends in a folder of its choosing),
// so the field is filled as a paste would fill it; the dialog is still answered with a real key.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

class FieldRealDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<wright::QtDesktop> desktop;
    std::unique_ptr<Form1> form;
    std::unique_ptr<TempFolder> folder;

    wright::Canvas* Area() { return form->DrawingArea(); }
    QAction* Action(const char* name) { return form->findChild<QAction*>(name); }
    QRgb Background() { return qRgb(0, 0, 0); }
    QImage Expected() {
        return field::testing::ExpectedField(form->Document().InUse(), Area()->width(), Area()->height(),
                                             Qt::black);
    }
    bool IsRed(int x, int y) { return Area()->Pixel(x, y) == qRgb(255, 0, 0); }
    // Runs the action once the render that follows has begun letting events run.
    void DuringRender(std::function<void()> action) { QTimer::singleShot(0, form.get(), std::move(action)); }
    void ClickArea(int x, int y) { QTest::mouseClick(Area(), Qt::LeftButton, {}, QPoint(x, y)); }

private slots:
    void initTestCase() { QApplication::setApplicationName("fieldwright"); }

    void init() {
        folder = std::make_unique<TempFolder>("fieldwright-real");
        desktop = std::make_unique<wright::QtDesktop>();
        form = std::make_unique<Form1>(*desktop);
        form->Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!form->Document().Append({0.25f, 0.25f, 1, field::KindFlat}).Refused());
        QVERIFY(!form->Document().Append({0.75f, 0.5f, -2, field::KindFalloff}).Refused());
    }
    void cleanup() {
        form.reset();
        desktop.reset();
        folder.reset();
    }

    // A drop answered in real boxes: a file of another editor is refused in a box a real Return closes;
    // a field dropped over an unsaved point asks first, where Escape leaves everything and Discard opens
    // it. Then Ctrl+S, typed with the focus on the drawing area the user clicked, saves through the save
    // dialog.
    void dropsAndCtrlSAnsweredInRealBoxes() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto answered = [](std::vector<ModalAnswerer::Step> steps, const std::function<void()>& act) {
            ModalAnswerer answerer;
            for (auto& step : steps)
                answerer.Then(step);
            act();
            if (!answerer.Problems().isEmpty())
                qWarning("%s", qPrintable(answerer.Problems()));
            return answerer.Problems().isEmpty() ? answerer.seen : QStringList{};
        };
        QCOMPARE(answered({ModalAnswerer::Type("5")}, [&] { ClickArea(320, 240); }), QStringList{Prompt});
        QCOMPARE(form->Document().Count(), 3);
        const std::string field = folder->File("one.grav");
        WriteFile(field, " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");
        auto drop = [&](const std::string& file) { wright::testing::DropFiles(form.get(), {file}); };

        QCOMPARE(
            answered({ModalAnswerer::Key(Qt::Key_Return)}, [&] { drop(folder->File("Oval.Track")); }),
            QStringList{"\"Oval.Track\" is a rally track: open it in coursewright, the rally track editor."});
        QCOMPARE(answered({ModalAnswerer::Key(Qt::Key_Escape)}, [&] { drop(field); }),
                 QStringList{"Save changes before closing?"});
        QCOMPARE(form->Document().Count(), 3);
        QCOMPARE(answered({ModalAnswerer::Click("Discard")}, [&] { drop(field); }),
                 QStringList{"Save changes before closing?"});
        QCOMPARE(form->Document().Count(), 1);
        QCOMPARE(form->GravPath(), field);
        QCOMPARE(Area()->Image(), Expected());

        QCOMPARE(answered({ModalAnswerer::Type("-1")}, [&] { ClickArea(100, 100); }), QStringList{Prompt});
        // The offscreen platform leaves the last box the active window, as a desktop would not.
        QApplication::setActiveWindow(form.get());
        QCOMPARE(QApplication::focusWidget(), Area());
        const std::string saved = folder->File("saved");
        QCOMPARE(answered({ModalAnswerer::Type(QString::fromStdString(saved))},
                          [&] { QTest::keyClick(Area(), Qt::Key_S, Qt::ControlModifier); }),
                 QStringList{"Save Qurzo Gravity file"});
        QCOMPARE(field::ReadGravFile(saved + ".grav").Count(), 2);
        QVERIFY(!form->Session().IsModified());
    }

    void damagedFileIsReportedInOneBoxThatCloses() {
        const std::string path = folder->File("damaged.grav");
        WriteFile(path, " 1 \r\n 0.5 \r\n 0.5 \r\nstrong\r\n 2 \r\n-----\r\n");
        const QImage before = Area()->Image();
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)))
            .Then(ModalAnswerer::Key(Qt::Key_Return));
        Action("mnuFileOpen")->trigger();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[0], QString("Open Qurzo Grav"));
        QVERIFY2(answerer.seen[1].contains("damaged.grav") && answerer.seen[1].contains("line 4"),
                 qPrintable(answerer.seen[1]));
        QCOMPARE(form->Document().Count(), 2);
        QCOMPARE(form->Document().GravPoints()[1].Strength, -2.0f);
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity"));
        QCOMPARE(Area()->Image(), before);
    }

    void cancelledOpenSaysSoAndKeepsThePoints() {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape)).Then(ModalAnswerer::Key(Qt::Key_Return));
        Action("mnuFileOpen")->trigger();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen, (QStringList{"Open Qurzo Grav", "Load cancelled."}));
        QCOMPARE(form->windowTitle(), QString("Qurzo Grav - Untitled"));
        QCOMPARE(form->Document().Count(), 2);
    }

    // A good file shows no box at all after the dialog: it is read and rendered.
    void goodOpenRendersWithoutAnotherBox() {
        const std::string path = folder->File("orbit.grav");
        WriteFile(path, " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)));
        Action("mnuFileOpen")->trigger();
        QTest::qWait(50); // a box that came up late would be seen
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen, QStringList{"Open Qurzo Grav"});
        QCOMPARE(form->Document().Count(), 1);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(Area()->Image(), Expected());
    }

    void strengthBoxTypedAndCancelled() {
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type("-2.5")).Then(ModalAnswerer::Key(Qt::Key_Escape));
        ClickArea(320, 240);
        ClickArea(64, 48);
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen, (QStringList{Prompt, Prompt}));
        QCOMPARE(form->Document().Count(), 4);
        QCOMPARE(form->Document().GravPoints()[2], (GravPoint{0.5f, 0.5f, -2.5f, field::KindFlat}));
        QCOMPARE(form->Document().GravPoints()[3], (GravPoint{0.1f, 0.1f, 1.0f, field::KindFlat}));
        QVERIFY(IsRed(324, 240) && IsRed(68, 48));
    }

    void fullSetRefusesTheClickInABoxThatCloses() {
        while (!form->Document().Append({0.5f, 0.5f, 1, field::KindFlat}).Refused()) {
        }
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
        ClickArea(10, 10);
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].contains("256"));
        QCOMPARE(form->Document().Count(), 256);
    }

    void refusedAndCancelledSaves() {
        // orbit.grav is a folder there: no file can take its place.
        std::filesystem::create_directory(folder->File("orbit.grav"));
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(folder->File("orbit"))))
            .Then(ModalAnswerer::Key(Qt::Key_Return))
            .Then(ModalAnswerer::Key(Qt::Key_Escape))
            .Then(ModalAnswerer::Key(Qt::Key_Return));
        Action("mnuFileSave")->trigger();
        QCOMPARE(form->windowTitle(), QString("Qurzo Gravity")); // no caption naming a file not written
        Action("mnuFileSave")->trigger();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.size(), 4);
        QVERIFY2(answerer.seen[1].contains("orbit.grav"), qPrintable(answerer.seen[1]));
        QCOMPARE(answerer.seen[3], QString("Save cancelled, file not saved."));
        QVERIFY(form->GravPath().empty());
    }

    // Escapes that close the strength box, a message or a menu while a render runs are the box's or
    // the menu's: the render goes on to its end and draws the whole field.
    void escapeThatClosesTheStrengthBoxLeavesTheRenderRunning() {
        ModalAnswerer answerer;
        answerer.Then(PressEscapeOnly());
        DuringRender([this] { ClickArea(500, 300); });
        Action("mnuGravRender")->trigger();
        QTest::keyRelease(form.get(), Qt::Key_Escape);
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen, QStringList{Prompt});
        QCOMPARE(form->Document().Count(), 3);
        QCOMPARE(form->Document().GravPoints()[2].Strength, 1.0f);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(Area()->Image(), Expected());
    }

    void escapeThatClosesAMessageLeavesTheRenderRunning() {
        const std::string path = folder->File("short.grav");
        WriteFile(path, " 3 \r\n");
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Type(QString::fromStdString(path))).Then(PressEscapeOnly());
        DuringRender([this] { Action("mnuFileOpen")->trigger(); });
        Action("mnuGravRender")->trigger();
        QTest::keyRelease(form.get(), Qt::Key_Escape);
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.size(), 2);
        QVERIFY(answerer.seen[1].contains("short.grav"));
        QCOMPARE(form->Document().Count(), 2);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(Area()->Image(), Expected());
    }

    void escapeThatClosesAMenuLeavesTheRenderRunning() {
        QMenu* grav = form->findChild<QMenu*>("mnuGrav");
        bool menuWasUp = false, menuClosed = false;
        DuringRender([&] {
            grav->popup(form->mapToGlobal(QPoint(60, 40)));
            menuWasUp = grav->isVisible() && QApplication::activePopupWidget() == grav;
            QTest::keyPress(grav, Qt::Key_Escape);
            menuClosed = !grav->isVisible();
        });
        Action("mnuGravRender")->trigger();
        QTest::keyRelease(form.get(), Qt::Key_Escape);
        QVERIFY(menuWasUp && menuClosed);
        QCOMPARE(form->windowTitle(), QString("fieldwright"));
        QCOMPARE(Area()->Image(), Expected());
    }

    // Escape pressed in the window itself stops the render, leaving the points' circles alone; once
    // it is let go, the next render runs through.
    void escapeInTheWindowStopsTheRender() {
        DuringRender([this] { QTest::keyPress(Area(), Qt::Key_Escape); });
        Action("mnuGravRender")->trigger();
        QVERIFY(IsRed(164, 120) && IsRed(484, 240));
        QCOMPARE(Area()->Pixel(0, 10), Background());
        QCOMPARE(form->windowTitle(), QString("fieldwright"));

        QTest::keyRelease(Area(), Qt::Key_Escape);
        Action("mnuGravRender")->trigger();
        QCOMPARE(Area()->Image(), Expected());
    }
    // Work a killed editor left: Escape in the real box decides nothing, a click on Recover takes it up.
    void recoveryQuestionEscapedThenAnsweredRecover() {
        const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder->File("state")));
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHomeBefore); });
        wright::RecoveryDocument left;
        left.files = {{"field.grav", " 0 \r\n 0.5 \r\n 0.5 \r\n 7 \r\n 1 \r\n-----\r\n"}};
        left.keptAt = 1796000000;
        const std::string entry = (wright::CrashRecovery::Folder() + "/1796000000000-1").toStdString();
        wright::WriteRecoveryEntry(entry, left);

        ModalAnswerer escape;
        escape.Then(ModalAnswerer::Key(Qt::Key_Escape));
        QVERIFY(!form->OfferRecovery());
        QCOMPARE(escape.Problems(), QString());
        QCOMPARE(escape.seen, QStringList{wright::CrashRecovery::Question(left.keptAt)});
        QCOMPARE(form->Document().Count(), 2);
        QVERIFY(wright::HasRecoveryEntry(entry));

        ModalAnswerer recover;
        recover.Then(ModalAnswerer::Click("Recover"));
        QVERIFY(form->OfferRecovery());
        QCOMPARE(recover.Problems(), QString());
        QCOMPARE(form->Document().Count(), 1);
        QCOMPARE(form->Document().GravPoints()[0].Strength, 7.0f);
        QVERIFY(form->Session().IsModified());
    }

    // Open over an unsaved point asks in a real box: Escape cancels and leaves the points, the drawing
    // and the caption (no open dialog comes); Discard opens the file.
    void openOverAnUnsavedPointAsksFirst() {
        const std::string path = folder->File("orbit.grav");
        WriteFile(path, " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return)); // the strength box
        ClickArea(320, 240);
        const QImage before = Area()->Image();
        const QString caption = form->windowTitle();
        answerer.Then(ModalAnswerer::Key(Qt::Key_Escape));
        Action("mnuFileOpen")->trigger();
        QTest::qWait(50); // a dialog that came up late would be seen
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen, (QStringList{Prompt, "Save changes before closing?"}));
        QCOMPARE(form->Document().Count(), 3);
        QCOMPARE(Area()->Image(), before);
        QCOMPARE(form->windowTitle(), caption);

        answerer.Then(ModalAnswerer::Click("Discard"))
            .Then(ModalAnswerer::Type(QString::fromStdString(path)));
        Action("mnuFileOpen")->trigger();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.mid(2), (QStringList{"Save changes before closing?", "Open Qurzo Grav"}));
        QCOMPARE(form->Document().Count(), 1);
        QVERIFY(!form->Session().IsModified());
    }

    // Exit with an unsaved point: the question in a real box, each answer with a real key or click.
    void exitAsksBeforeUnsavedPointsAreLost_data() { wright::testing::AddCloseQuestionRows(); }
    void exitAsksBeforeUnsavedPointsAreLost() {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        std::filesystem::create_directory(folder->File("taken.grav")); // no file can take its place
        ModalAnswerer answerer;
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return)); // the strength box
        ClickArea(320, 240);
        QCOMPARE(form->Document().Count(), 3);
        wright::testing::AnswerCloseQuestion(answerer, answer, folder->File("kept"), folder->File("taken"));
        Action("mnuFileExit")->trigger();
        QCOMPARE(answerer.Problems(), QString());
        QCOMPARE(answerer.seen.at(1), QString("Save changes before closing?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(std::filesystem::exists(folder->File("kept.grav")), answer == "save");
        if (closes)
            return;
        // The window kept open still holds the point, and Ctrl+Z in it takes the point back.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Document().Count(), 2);
        form->close(); // back where it was opened: nothing unsaved, no question
        QVERIFY(!form->isVisible());
    }

    // The opened file rewritten by another program under an unsaved point: the question, Escape keeps
    // the work; then a rewrite that no longer reads, Return to reload it, and its message closed.
    void fileChangedOnDiskIsAskedAboutInBoxesClosedByKeys() {
        const std::string path = folder->File("watched.grav");
        WriteFile(path, " 0 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n");
        ModalAnswerer opening;
        opening.Then(ModalAnswerer::Type(QString::fromStdString(path)));
        Action("mnuFileOpen")->trigger();
        QTRY_VERIFY(!form->IsRendering());
        ModalAnswerer strength;
        strength.Then(ModalAnswerer::Type("3"));
        ClickArea(100, 100);
        QCOMPARE(form->Document().Count(), 2);

        ModalAnswerer question;
        question.Then(ModalAnswerer::Key(Qt::Key_Escape));
        WriteFile(path, " 1 \r\n 0.5 \r\n 0.5 \r\n 1 \r\n 2 \r\n-----\r\n"
                        " 0.1 \r\n 0.1 \r\n 1 \r\n 2 \r\n-----\r\n");
        QTRY_COMPARE(question.seen.size(), 1);
        QCOMPARE(question.seen[0], QString::fromStdString(wright::ChangedOnDiskQuestion(path)));
        QTRY_COMPARE(question.Problems(), QString());
        QCOMPARE(form->Document().Count(), 2);
        QCOMPARE(form->Document().GravPoints()[1].Strength, 3.0f);

        ModalAnswerer damaged;
        damaged.Then(ModalAnswerer::Key(Qt::Key_Return)).Then(ModalAnswerer::Key(Qt::Key_Return));
        WriteFile(path, " 0 \r\nfar\r\n");
        QTRY_COMPARE(damaged.seen.size(), 2);
        QVERIFY2(damaged.seen[1].contains("watched.grav") && damaged.seen[1].contains("line 2"),
                 qPrintable(damaged.seen[1]));
        QTRY_COMPARE(damaged.Problems(), QString());
        QCOMPARE(form->Document().Count(), 2);
        QVERIFY(form->Session().IsModified());
    }
};

QTEST_MAIN(FieldRealDesktopTest)
#include "ui_realdesktop.moc"
