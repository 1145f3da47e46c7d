// The progress sink and the delayed progress window: values stay within 0..maximum, the
// throttle lets through at most one report per interval, and the window appears only
// once an operation has outlasted its delay.
#include "app/zopdfgeneralprogressreporter.h"
#include "app/zoprogressreportinterface.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTime>
#include <QWidget>
#include <QtTest>

#include <limits>

namespace {

// Counts what the base class calls and when the reports come.
class CountingSink : public ZoProgressReportInterface
{
public:
    explicit CountingSink(int p_maximum) : ZoProgressReportInterface(p_maximum) {}

    int changes = 0;
    QList<qint64> reportTimesNs;
    // Has to be started before a report arrives, since an unstarted timer gives no usable time. A
    // test that expects reports copies in a running clock.
    QElapsedTimer clock;

protected:
    void progressChanged() override
    {
        ++changes;
        // The call is passed on so that the base class still does its own part after the counting.
        ZoProgressReportInterface::progressChanged();
    }
    // Keeps the time of the report instead of displaying anything.
    void report() override { reportTimesNs.append(clock.nsecsElapsed()); }
};

// Records whether a widget was ever shown.
class ShowWatcher : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *p_watched, QEvent *p_event) override
    {
        // Counting Show events also catches a window that appears and vanishes between two
        // isVisible() checks.
        if (p_event->type() == QEvent::Show)
            ++shows;
        // The base implementation returns false, so the watched widget still receives the event.
        return QObject::eventFilter(p_watched, p_event);
    }
};

// Steps are "s<n>" (set the value) or "i<n>" (increase it by n).
void applySteps(ZoProgressReportInterface &p_sink, const QStringList &p_steps, QList<int> *p_values)
{
    for (const QString &step : p_steps) {
        // The sign belongs to the number: "s-3" sets -3 and "i-20" lowers the value by 20.
        const int number = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('s')))
            p_sink.setValue(number);
        else
            p_sink.increaseValue(number);
        // Stored after each step, so the clamped value in between is compared too, not just the
        // last one.
        p_values->append(p_sink.value());
    }
}

QLabel *labelOf(const ZoPDFGeneralProgressReporter &p_reporter)
{
    // The window must still exist here; progressWindow() is null once the parent has been deleted.
    return p_reporter.progressWindow()->findChild<QLabel *>();
}

QProgressBar *barOf(const ZoPDFGeneralProgressReporter &p_reporter)
{
    return p_reporter.progressWindow()->findChild<QProgressBar *>();
}

} // namespace

// Tests the sink first through CountingSink, without any window, and then the reporter through the
// label and bar inside its window. Delays and intervals are real time: a test that must see
// nothing uses a delay or interval far longer than its own run, and a test that waits measures
// with its own clock.
class TstZoProgressReport : public QObject
{
    Q_OBJECT

private slots:
    void clamping_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("changes");

        const int intMax = std::numeric_limits<int>::max();
        QTest::newRow("within range") << 10 << QStringList{"s4", "s7"} << QList<int>{4, 7} << 2;
        // 15 is stored as 10, so setting 10 afterwards changes nothing and only one change is
        // counted.
        QTest::newRow("above maximum stores maximum") << 10 << QStringList{"s15", "s10"} << QList<int>{10, 10} << 1;
        QTest::newRow("negative stores 0") << 10 << QStringList{"s5", "s-3"} << QList<int>{5, 0} << 2;
        QTest::newRow("same value calls nothing") << 10 << QStringList{"s4", "s4", "s0"} << QList<int>{4, 4, 0} << 2;
        QTest::newRow("maximum 0 keeps 0") << 0 << QStringList{"s5", "i1"} << QList<int>{0, 0} << 0;
        QTest::newRow("negative maximum has no upper bound")
            << -1 << QStringList{"s1000000", "i1"} << QList<int>{1000000, 1000001} << 2;
        // The sums are 3, 6, 16 and -10, stored as 3, 6, 10 and 0. Each step alters the stored
        // value, hence four changes.
        QTest::newRow("increase clamps both ways")
            << 10 << QStringList{"i3", "i3", "i10", "i-20"} << QList<int>{3, 6, 10, 0} << 4;
        // Adding 5 to the largest int minus 1 would overflow, so the value must stop at the
        // largest int.
        QTest::newRow("increase does not wrap around")
            << -1 << QStringList{QStringLiteral("s%1").arg(intMax - 1), "i5"} << QList<int>{intMax - 1, intMax} << 2;
    }

    void clamping()
    {
        QFETCH(int, maximum);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, values);
        QFETCH(int, changes);

        CountingSink sink(maximum);
        QCOMPARE(sink.maximum(), maximum);
        QCOMPARE(sink.value(), 0);
        QList<int> seen;
        applySteps(sink, steps, &seen);
        QCOMPARE(seen, values);
        QCOMPARE(sink.changes, changes);
        // The throttle is off: the base reports nothing by itself.
        QVERIFY(sink.reportTimesNs.isEmpty());
    }

    void throttleHoldsReportsWithinInterval()
    {
        CountingSink sink(-1);
        // The QTime is used as a duration: ten seconds, far longer than the loop below takes.
        sink.setReportThrottle(true, QTime(0, 0, 10));
        QCOMPARE(sink.reportInterval(), 10000);
        for (int i = 1; i <= 1000; ++i)
            sink.setValue(i);
        // The throttle holds back report() only; progressChanged() still comes for each new value.
        QCOMPARE(sink.changes, 1000);
        QVERIFY(sink.reportTimesNs.isEmpty());
    }

    void throttleReportsAtMostOncePerInterval()
    {
        const qint64 intervalNs = 40 * 1000 * 1000;
        QElapsedTimer clock;
        // Started before the sink is constructed, so the times measured from it cannot make the
        // first report look earlier than it was.
        clock.start();
        CountingSink sink(-1);
        // The copy keeps the same starting point, so report times and the total below are on one
        // scale.
        sink.clock = clock;
        sink.setReportThrottle(true, QTime(0, 0, 0, 40));
        QCOMPARE(sink.reportInterval(), 40);
        int value = 0;
        while (clock.elapsed() < 400) {
            sink.setValue(++value);
            // Pauses far shorter than the interval offer the throttle many more values than it may
            // let through.
            QThread::usleep(200);
        }
        const qint64 total = clock.nsecsElapsed();

        const QList<qint64> &times = sink.reportTimesNs;
        QVERIFY(!times.isEmpty());
        // Integer division gives the number of whole intervals: a run of 410 ms allows at most 10
        // reports.
        QVERIFY2(times.size() <= total / intervalNs, qPrintable(QString::number(times.size())));
        // Not before one interval after construction, and never two within one interval.
        QVERIFY(times.first() >= intervalNs);
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times.at(i) - times.at(i - 1) >= intervalNs, qPrintable(QString::number(times.at(i) - times.at(i - 1))));
    }

    void display_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("barMaximum");
        QTest::addColumn<int>("barValue");

        // The bar runs to 100,000 whatever the maximum is, so 1 of 3 becomes 33333.
        QTest::newRow("a third") << 3 << 1 << "Counting" << 100'000 << 33333;
        QTest::newRow("all") << 3 << 3 << "Counting" << 100'000 << 100'000;
        QTest::newRow("clamped above") << 4 << 9 << "Counting" << 100'000 << 100'000;
        // Without a known amount the label shows the value plus one, so 2 reads "(3)". A bar
        // maximum of 0 is Qt's busy indicator, and the -1 is a filler that is not compared.
        QTest::newRow("undetermined amount counts steps") << -1 << 2 << "Counting (3)" << 0 << -1;
        QTest::newRow("undetermined, first step") << -1 << 1 << "Counting (2)" << 0 << -1;
    }

    void display()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(int, barMaximum);
        QFETCH(int, barValue);

        QWidget parent;
        parent.resize(400, 300);
        // The delay is in milliseconds; a minute keeps the window hidden, yet its label and bar
        // can already be read.
        ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Counting"), maximum, 60000.0, 0x84, false,
                                              QString());
        reporter.setValue(value);
        QCOMPARE(labelOf(reporter)->text(), label);
        QCOMPARE(barOf(reporter)->maximum(), barMaximum);
        // A busy bar has no value to show.
        if (barMaximum > 0)
            QCOMPARE(barOf(reporter)->value(), barValue);
        QVERIFY(!reporter.progressWindow()->isVisible());
    }

    void throttledDisplayWaitsForReport()
    {
        QWidget parent;
        ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Loading pages"), 1000, 60000.0, 0x21, false,
                                              QString());
        reporter.setReportThrottle(true, QTime(0, 0, 10));
        const int before = barOf(reporter)->value();
        for (int i = 1; i <= 1000; ++i)
            reporter.setValue(i);
        QCOMPARE(reporter.value(), 1000);
        // The value has reached its maximum while the bar stands where it was, because no report
        // was due within the ten seconds.
        QCOMPARE(barOf(reporter)->value(), before);
    }

    void noDelayShowsAtOnce_data()
    {
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("frameless content") << false;
        QTest::newRow("own window") << true;
    }

    void noDelayShowsAtOnce()
    {
        QFETCH(bool, ownWindow);
        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        // Becomes null by itself when the widget is destroyed, which makes the check after the
        // inner block possible.
        QPointer<QWidget> window;
        {
            ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Saving file ..."), 1, 0.0, 0x84, ownWindow,
                                                  QStringLiteral("Please wait"));
            window = reporter.progressWindow();
            // Must come first: a failed QVERIFY leaves the function before the null pointer would
            // be used.
            QVERIFY(window);
            QVERIFY(window->isVisible());
            // Holds in both variants: the frameless one is a top-level, application-modal window
            // as well.
            QVERIFY(window->isWindow());
            QCOMPARE(window->windowModality(), Qt::ApplicationModal);
            QCOMPARE(window->parentWidget(), &parent);
            QCOMPARE(window->width(), ZoPDFGeneralProgressReporter::windowWidth);
            reporter.increaseValue(1);
            QCOMPARE(barOf(reporter)->value(), 100'000);
        }
        // The reporter takes its window with it.
        QVERIFY(window.isNull());
    }

    // The window is a child of the parent's top-level window; when that goes first, the
    // reporter carries on without a window.
    void parentGoesFirst()
    {
        // Allocated on the heap because the test deletes it while the reporter is still alive.
        auto *parent = new QWidget;
        parent->show();
        ZoPDFGeneralProgressReporter reporter(parent, QStringLiteral("Saving file ..."), 4, 0.0, 0x84, true,
                                              QStringLiteral("Please wait"));
        QVERIFY(reporter.progressWindow());
        delete parent;
        QVERIFY(!reporter.progressWindow());
        // An update after the window is gone must still store the value and must not touch the
        // deleted widgets.
        reporter.setValue(2);
        QCOMPARE(reporter.value(), 2);
    }

    void shortOperationNeverShows()
    {
        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        // Declared outside the inner block, so it outlives the window it watches.
        ShowWatcher watcher;
        QElapsedTimer clock;
        clock.start();
        {
            ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Opening files ..."), 100, 500.0, 0x84,
                                                  true, QStringLiteral("Please wait"));
            // The filter only sees events from here on; a window shown during construction is
            // caught by the isVisible() check in the loop.
            reporter.progressWindow()->installEventFilter(&watcher);
            for (int i = 1; i <= 100; ++i) {
                reporter.setValue(i);
                QVERIFY(!reporter.progressWindow()->isVisible());
            }
        }
        // Read after the reporter is gone, so its whole lifetime is covered. On a slow run the
        // window may rightly have appeared, and the test is skipped, not failed.
        if (clock.elapsed() >= 500)
            QSKIP("the machine was too busy for an operation to stay shorter than the delay");
        QCOMPARE(watcher.shows, 0);
    }

    void longOperationShowsAfterDelay()
    {
        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        const qint64 delay = 150;
        QElapsedTimer clock;
        // Started before the reporter, so the time read at the end is never shorter than the
        // reporter's own wait.
        clock.start();
        // The maximum is far above the roughly 2000 steps that fit into ten seconds, so every step
        // is a new value and calls the reporter's update.
        ZoPDFGeneralProgressReporter reporter(&parent, QStringLiteral("Searching text on page"), 1000000,
                                              double(delay), 0x21, false, QString());
        QVERIFY(!reporter.progressWindow()->isVisible());
        // The GUI thread is busy: only the reporter's own updates can show the window.
        int value = 0;
        // The ten-second limit keeps a window that never appears from hanging the test; the check
        // after the loop then fails.
        while (!reporter.progressWindow()->isVisible() && clock.elapsed() < 10000) {
            reporter.setValue(++value);
            // Sleeping does not run the event loop, so a timer in this thread could not show the
            // window.
            QThread::msleep(5);
        }
        QVERIFY(reporter.progressWindow()->isVisible());
        QVERIFY(clock.elapsed() >= delay);
    }
};

// Widgets need a QApplication, which this macro creates, unlike the guiless one.
QTEST_MAIN(TstZoProgressReport)
#include "tst_zoprogressreport.moc"
