#include <QtTest>
class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void nothing() {}
};
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
