// The "Select Save Folder" window over a real folder tree: where it looks, and that it lets the user
// browse once it has shown the chosen folder.
#include "form2.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using scrap::Form2;

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    void controlsStandWhereTheyBelong() {
        QWidget owner;
        Form2 form2(&owner);
        QCOMPARE(form2.windowTitle(), QString("Select Save Folder"));
        QCOMPARE(form2.size(), QSize(385, 385));
        const struct {
            const char* name;
            QRect place;
            const char* caption; // nullptr: none to show
        } controls[] = {
            {"picFolder", {0, 0, 385, 385}, nullptr},
            {"Drive1", {4, 4, 373, 21}, nullptr},
            {"Dir1", {4, 32, 373, 321}, nullptr},
            {"Command9", {4, 356, 69, 21}, "Cancel"},
            {"Label6", {80, 360, 221, 13}, "Select the directory to save this rock"},
            {"Command8", {308, 356, 69, 21}, "OK"},
        };
        for (const auto& c : controls) {
            auto* widget = form2.findChild<QWidget*>(c.name);
            QVERIFY2(widget, c.name);
            QCOMPARE(widget->geometry(), c.place);
            if (auto* button = qobject_cast<QPushButton*>(widget))
                QCOMPARE(button->text(), QString(c.caption));
            else if (auto* label = qobject_cast<QLabel*>(widget))
                QCOMPARE(label->text(), QString(c.caption));
        }
        QVERIFY(form2.findChild<QPushButton*>("Command8")->isDefault());
        QCOMPARE(form2.findChild<QLabel*>("Label6")->alignment(), Qt::AlignCenter);
    }

    void theChosenFolderIsBroughtIntoViewOncePerShowing() {
        // Eighty folders side by side, the chosen one amid them, the last one holding more.
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/Qurzo";
        for (int i = 0; i < 80; ++i)
            QVERIFY(QDir().mkpath(root + QString("/f%1").arg(i, 2, 10, QChar('0'))));
        for (int i = 0; i < 30; ++i)
            QVERIFY(QDir().mkpath(root + QString("/f79/sub%1").arg(i)));
        const QString chosen = root + "/f40";

        QWidget owner;
        Form2 form2(&owner);
        form2.SetFolder(chosen);
        form2.show();
        auto* dir1 = form2.findChild<QTreeView*>("Dir1");
        auto* model = qobject_cast<QFileSystemModel*>(dir1->model());
        auto inView = [&](const QString& folder) {
            QRect r = dir1->visualRect(model->index(folder));
            return r.isValid() && dir1->viewport()->rect().contains(r);
        };
        QTRY_VERIFY(model->rowCount(model->index(root)) == 80 && inView(chosen));
        QCOMPARE(form2.Folder(), chosen);

        // The user scrolls down and opens the last folder: listing it moves nothing back.
        dir1->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QVERIFY(!inView(chosen));
        QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
        dir1->expand(model->index(root + "/f79"));
        QTRY_VERIFY(model->rowCount(model->index(root + "/f79")) == 30);
        QTRY_VERIFY(!listed.isEmpty());
        QTest::qWait(50);
        QVERIFY(!inView(chosen));

        // Shown again, it starts at the chosen folder once more.
        form2.hide();
        form2.show();
        QTRY_VERIFY(inView(chosen));
    }
};

QTEST_MAIN(Form2Test)
#include "ui_form2_test.moc"
