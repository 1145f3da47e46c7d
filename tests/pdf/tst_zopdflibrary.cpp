// The engine library: start and stop with the engine lock, the suspension guards and their
// counters, the script pump's bound, suspension and try-lock, and unsupported features
// reported from the engine as a signal with their texts.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "tests/pdf/pdftesthelpers.h"

#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

// Drives the one shared library object through its life: each test starts with the engine stopped,
// calls initialize() if it needs the engine, and ends in cleanup(), which takes the script source
// away and stops the engine again. The pump tests install a small function as the source of script
// work and count how often a tick calls it, either by pumping directly or by letting the event
// loop run the timer. The reporting tests listen to the library's signal, first with codes passed
// by hand and then with a report that comes from loading a document.
class TstZoPDFLibrary : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // The same instance serves all the tests, so whatever one of them leaves in it, such as a
    // raised suspension counter, would be seen by the next.
    ZoPDFLibrary *library = ZoPDFLibrary::instance();

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Runs after each test and each data row, also after a failed one. The source goes first
    // because the functions installed below capture locals of their test by reference, and those
    // locals are gone by now.
    void cleanup()
    {
        library->setScriptTaskRunner(nullptr);
        library->shutdown();
    }

    void startAndStop()
    {
        // There is no engine lock while the engine is stopped, so a caller has to check the
        // pointer before locking. This first check relies on nothing having started the engine
        // yet.
        QVERIFY(!library->engineMutex());
        QVERIFY(library->initialize());
        QVERIFY(library->engineMutex());
        const QString path = dir.filePath("one.pdf");
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::letterPagesPdf(1)));
        {
            // The inner scope closes the document before the engine is shut down below.
            ZoPDFDocument document(path, QString(), nullptr);
            QCOMPARE(document.loadStatus(), 0);
        }
        library->shutdown();
        QVERIFY(!library->engineMutex());
        // A document opened with the engine stopped fails cleanly.
        ZoPDFDocument late(path, QString(), nullptr);
        // The file is the one that loaded with status 0 above, so the 9 comes from the stopped
        // engine and not from the file.
        QCOMPARE(late.loadStatus(), 9);
        // Starting again works: tests and a restarted engine rely on it.
        QVERIFY(library->initialize());
        ZoPDFDocument again(path, QString(), nullptr);
        QCOMPARE(again.loadStatus(), 0);
    }

    // The suspensions are counters and not flags. With two guards each counter goes 0, 1, 2, 1, 0,
    // and only the last step ends the suspension. The engine is never started here, so the
    // counters have to work without it.
    void nestedGuards()
    {
        QCOMPARE(library->isRenderingSuspended(), false);
        QCOMPARE(library->isScriptPumpSuspended(), false);
        {
            ZoPDFRenderSuspender outerRender;
            ZoPDFScriptPumpSuspender outerScript;
            {
                // Guards raise the counter when made and lower it when destroyed, so leaving this
                // block takes each counter from 2 to 1.
                ZoPDFRenderSuspender innerRender;
                ZoPDFScriptPumpSuspender innerScript;
                QVERIFY(library->isRenderingSuspended());
                QVERIFY(library->isScriptPumpSuspended());
            }
            // One guard still lives.
            QVERIFY(library->isRenderingSuspended());
            QVERIFY(library->isScriptPumpSuspended());
        }
        QVERIFY(!library->isRenderingSuspended());
        QVERIFY(!library->isScriptPumpSuspended());

        // Lowering at 0 stays at 0: the next raise suspends again, and one lowering ends it.
        library->resumeRendering();
        library->resumeScriptPump();
        // If the lowering above had gone to -1, this raise would only bring the counter back to 0
        // and nothing would be suspended.
        library->suspendRendering();
        library->suspendScriptPump();
        QVERIFY(library->isRenderingSuspended());
        QVERIFY(library->isScriptPumpSuspended());
        library->resumeRendering();
        library->resumeScriptPump();
        QVERIFY(!library->isRenderingSuspended());
        QVERIFY(!library->isScriptPumpSuspended());
    }

    // Each row gives the queued tasks and what successive ticks should run. A tick stops at 10001
    // tasks or when the source has nothing left, so 25000 tasks take 10001, then 10001, then the
    // remaining 4998, and a fourth tick finds nothing.
    void pumpBoundPerTick_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<QList<int>>("perTick");
        QTest::newRow("nothing pending") << 0 << QList<int>{0};
        QTest::newRow("a few") << 5 << QList<int>{5, 0};
        QTest::newRow("exactly the bound") << 10001 << QList<int>{10001, 0};
        QTest::newRow("one more than the bound") << 10002 << QList<int>{10001, 1, 0};
        QTest::newRow("a flood") << 25000 << QList<int>{10001, 10001, 4998, 0};
    }

    void pumpBoundPerTick()
    {
        QFETCH(int, pending);
        QFETCH(QList<int>, perTick);
        QVERIFY(library->initialize());
        int left = pending;
        // The source runs one task per call and returns true for it; false means that nothing was
        // left and ends the tick. The call that returns false is not counted, so 5 pending tasks
        // give 5 and not 6.
        library->setScriptTaskRunner([&left]() {
            if (left == 0)
                return false;
            --left;
            return true;
        });
        // The ticks are called directly and no events are processed in between, so the pump's own
        // timer cannot take tasks away from the counts.
        QList<int> ran;
        for (int i = 0; i < perTick.size(); ++i)
            ran << library->pumpScriptMessageLoop();
        QCOMPARE(ran, perTick);
    }

    void pumpRunsUnderTheEngineLock()
    {
        QVERIFY(library->initialize());
        // Another thread can take the lock only when the pump does not hold it.
        bool otherThreadGotLock = true;
        // The lock is tried from a second thread because a recursive mutex would let the thread
        // that holds it in again. It has to be tryLock(): with lock(), the pump would wait for the
        // thread while the thread waited for the pump. The flag starts as true, so the test also
        // fails if the pump never calls this function.
        library->setScriptTaskRunner([&]() {
            std::unique_ptr<QThread> other(QThread::create([&] {
                otherThreadGotLock = library->engineMutex()->tryLock();
                if (otherThreadGotLock)
                    library->engineMutex()->unlock();
            }));
            other->start();
            // Waiting here keeps the attempt inside the tick and makes the result visible before
            // it is read.
            other->wait();
            return false;
        });
        library->pumpScriptMessageLoop();
        QVERIFY(!otherThreadGotLock);
    }

    void pumpSkipsWhileSuspendedOrLocked()
    {
        QVERIFY(library->initialize());
        int calls = 0;
        library->setScriptTaskRunner([&calls]() {
            ++calls;
            return false;
        });
        {
            ZoPDFScriptPumpSuspender suspended;
            QCOMPARE(library->pumpScriptMessageLoop(), 0);
            QCOMPARE(calls, 0);
        }

        // A render thread inside the engine: the tick returns at once instead of waiting.
        QSemaphore locked, release;
        std::unique_ptr<QThread> renderer(QThread::create([&] {
            QMutexLocker locker(library->engineMutex());
            locked.release();
            release.acquire();
        }));
        renderer->start();
        // Without this wait the tick could come before the thread has the lock, and would then run
        // the source.
        locked.acquire();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(library->pumpScriptMessageLoop(), 0);
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(calls, 0);
        release.release();
        // The lock is free for certain only once the thread has ended, and the last tick needs it.
        renderer->wait();

        library->pumpScriptMessageLoop();
        // The same source is called now, so the zeros above came from the suspension and the lock
        // and not from a missing source. One false answer ends the tick, hence a single call.
        QCOMPARE(calls, 1);
    }

    // Follows the timer through its states: stopped without a source, running once one is
    // installed, at rest after an empty tick, started again by a wake, and stopped when the source
    // is removed or the engine shuts down.
    void pumpTimerRunsOnlyWithWorkSource()
    {
        QVERIFY(library->initialize());
        // Nothing to pump: no timer that keeps the event loop spinning.
        QVERIFY(!library->isPumpRunning());
        int left = 3;
        library->setScriptTaskRunner([&left]() {
            if (left == 0)
                return false;
            --left;
            return true;
        });
        QVERIFY(library->isPumpRunning());
        // The QTRY macros process events while they wait, which is what lets the timer fire. A
        // plain QCOMPARE would see the count before any tick.
        QTRY_COMPARE(left, 0);
        // An installed source with nothing pending must not wake a processor: the pump rests
        // after a tick that ran nothing, until work is queued.
        QTRY_VERIFY(!library->isPumpRunning());
        left = 2;
        // Queued work does not restart a resting pump by itself; whoever queues it has to call the
        // wake.
        library->wakeScriptPump();
        QVERIFY(library->isPumpRunning());
        QTRY_COMPARE(left, 0);
        QTRY_VERIFY(!library->isPumpRunning());

        // Work that waits behind a suspension is retried at the idle period, and runs once
        // the suspension ends.
        left = 1;
        library->suspendScriptPump();
        library->wakeScriptPump();
        // The interval changes only after a tick has met the suspension, so this waits for it. The
        // pump must keep running meanwhile, since nothing wakes it again when the suspension ends.
        QTRY_COMPARE(library->pumpInterval(), int(ZoPDFLibrary::IdlePumpIntervalMs));
        QVERIFY(library->isPumpRunning());
        QCOMPARE(left, 1);
        library->resumeScriptPump();
        QTRY_COMPARE(left, 0);
        QTRY_VERIFY(!library->isPumpRunning());
        library->setScriptTaskRunner(nullptr);
        QVERIFY(!library->isPumpRunning());

        // Shutting down has to stop the pump even with a source still installed.
        library->setScriptTaskRunner([]() { return false; });
        library->shutdown();
        QVERIFY(!library->isPumpRunning());
    }

    void unsupportedFeatureTexts_data()
    {
        QTest::addColumn<int>("code");
        // The plain literals in the rows are stored as QString by the test library, so they match
        // this column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("1") << 1 << "XFA form" << true;
        QTest::newRow("2") << 2 << "Portfolios packages / Portable collection" << true;
        QTest::newRow("3") << 3 << "Document attachment" << true;
        QTest::newRow("4") << 4 << "Rights management / Security" << true;
        QTest::newRow("5") << 5 << "Shared review" << true;
        QTest::newRow("6") << 6 << "Shared form (Acrobat)" << true;
        QTest::newRow("7") << 7 << "Shared form (Filesystem)" << true;
        QTest::newRow("8") << 8 << "Shared form (Email)" << true;
        QTest::newRow("9 is not a feature") << 9 << "Unknown" << false;
        QTest::newRow("10 is not a feature") << 10 << "Unknown" << false;
        QTest::newRow("11") << 11 << "3D annotation" << true;
        QTest::newRow("12") << 12 << "Movie annotation" << true;
        QTest::newRow("13") << 13 << "Sound annotation" << true;
        QTest::newRow("14") << 14 << "Screen media annotation" << true;
        QTest::newRow("15") << 15 << "Screen rich media annotation" << true;
        QTest::newRow("16") << 16 << "Annotation attachment" << true;
        QTest::newRow("17") << 17 << "Digital signature annotation" << true;
        QTest::newRow("18") << 18 << "Unknown" << false;
        QTest::newRow("negative") << -1 << "Unknown" << false;
    }

    // The engine is not started for these rows: turning a code into its text and emitting the
    // signal works without it. A code that is no known feature is still reported once, with its
    // number unchanged, the text "Unknown" and false as the last argument.
    void unsupportedFeatureTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, known);
        QSignalSpy spy(library, &ZoPDFLibrary::sUnsupportedFeatureReported);
        library->reportUnsupportedFeature(code);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), code);
        QCOMPARE(spy.at(0).at(1).toString(), text);
        QCOMPARE(spy.at(0).at(2).toBool(), known);
    }

    void unsupportedFeaturesFromLoading()
    {
        QVERIFY(library->initialize());
        ZoTestPdfBuilder builder;
        builder.addPage();
        // The form dictionary below refers to this stream by its object number, so the stream has
        // to be added first.
        const int xfa = builder.addStream(QByteArray(), "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"/>");
        builder.setCatalogEntries("/AcroForm << /Fields [] /XFA " + ZoTestPdfBuilder::ref(xfa) + " >>");
        const QString path = dir.filePath("xfa.pdf");
        QVERIFY(builder.writeTo(path));

        QSignalSpy spy(library, &ZoPDFLibrary::sUnsupportedFeatureReported);
        ZoPDFDocument document(path, QString(), nullptr);
        // An unsupported feature is a notice and not a failure: the document still loads.
        QCOMPARE(document.loadStatus(), 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("XFA form"));

        // After shut-down the engine reports nothing to a library that is gone.
        library->shutdown();
        spy.clear();
        ZoPDFDocument late(path, QString(), nullptr);
        QCOMPARE(spy.count(), 0);
    }
};

// Gives the tests an event loop, which the pump timer needs, without requiring a display.
QTEST_GUILESS_MAIN(TstZoPDFLibrary)

#include "tst_zopdflibrary.moc"
