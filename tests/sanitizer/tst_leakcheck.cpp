// Runs only in sanitizer builds, under the same LeakSanitizer suppressions as every test:
// with Qt's offscreen screen set up, a block lost by our own code must still be reported
// (the test expects the report), and no leak of Qt's screen set-up may be (it fails on one).
#include <QWidget>
#include <QtTest>

// Not static and not inlined, so that the report names it.
Q_DECL_EXPORT __attribute__((noinline)) void zoLeakingAllocation()
{
    static char *volatile block = nullptr;
    block = new char[64];
    block[0] = 1;
    block = nullptr;
}

class TstLeakCheck : public QObject
{
    Q_OBJECT

private slots:
    void leakOnPurpose()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        zoLeakingAllocation();
    }
};

QTEST_MAIN(TstLeakCheck)
#include "tst_leakcheck.moc"
