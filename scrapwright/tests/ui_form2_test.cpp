// The "Select Save Folder" window over a real folder tree: where it looks, and that it lets the user
// browse once it has shown the chosen folder.
#include "form2.h"

#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using scrap::Form2;

class Form2Test : public QObject {
    Q_OBJECT

private slots:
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
