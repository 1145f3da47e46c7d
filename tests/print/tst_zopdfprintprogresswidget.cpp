// The print progress window follows the run's reports: the page being printed, the bar,
// the final word; the title bar cannot close it while pages print, and Cancel is pressed
// once. Run under Xvfb; ZO_PROGRESS_SHOT=<file.png> keeps a picture of it printing.
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintprogresswidget.h"
#include "print/zoprintercatalog.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfdocumentview.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Plays the job's part by hand: the tests build a ZoPDFPrintJob but never run it, emit its signals
// themselves and read the label, the bar and the title bar back after each one. The checks follow
// an emit directly, so the widget has to take a report before the emit returns; only the window's
// deletion waits for the event loop. The first number of a report is the state: 1 while pages
// print, then 2 done, 3 cancelled or 4 error. The view and the printer are made once and shared.
class TstZoPDFPrintProgressWidget : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the view and its document go first, then the
    // command manager they were given, the folder with their file and last this engine. Keep it at
    // the top.
    ZoPdfTest::EngineScope engine;
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    ZoPrinterEntry printer;

    struct Shown
    {
        // Turns null when the window is deleted, which is how the tests see that it is gone. The
        // widget pointer below is plain and isn't cleared, so read it only while this one is set.
        QPointer<ZoCustomTitlebarWindow> window;
        ZoPDFPrintProgressWidget *widget = nullptr;
    };

    static Shown show(ZoPDFPrintJob *p_job)
    {
        Shown shown;
        shown.window = new ZoCustomTitlebarWindow;
        // An accepted close() then hides the window at once but leaves the deletion to the event
        // loop, so the label can still be read right after sJobDone.
        shown.window->setAttribute(Qt::WA_DeleteOnClose, true);
        shown.widget = new ZoPDFPrintProgressWidget(nullptr, p_job);
        shown.window->setContentWidget(shown.widget);
        shown.window->setWindowTitle(QStringLiteral("Printing document ..."));
        shown.window->show();
        return shown;
    }

    // Looked up by object name, and the text is compared whole, trailing blank included: "Printing
    // page 1 / 3 " is not the same as the text without it.
    static QString status(ZoPDFPrintProgressWidget *p_widget)
    {
        return p_widget->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    }

    static QProgressBar *bar(ZoPDFPrintProgressWidget *p_widget)
    {
        return p_widget->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        const QString path = dir.filePath(QStringLiteral("three.pdf"));
        QVERIFY(ZoTest::writeFile(path, ZoPdfTest::letterPagesPdf(3)));
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        printer = ZoPrinterCatalog::pdfFilePrinter(QStringLiteral("PDF"), dir.filePath(QStringLiteral("out.pdf")));
        printer.defaultResolution = 72;
    }

    // The reports of a 3-page run, as the job would send them.
    void followsTheReports()
    {
        ZoPDFPrintJob job(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        Shown shown = show(&job);
        QVERIFY(QTest::qWaitForWindowExposed(shown.window));
        QCOMPARE(status(shown.widget), QStringLiteral("Initializing ... "));
        QCOMPARE(bar(shown.widget)->value(), 0);
        QVERIFY(shown.window->titleBar()->isCloseAvailable());

        // 0 of 3 pages are finished, so the page named is 1; one finished page names 2. With 3 of
        // 3 finished the text stays at 3 instead of counting on to 4.
        emit job.sJobStarted(1, 0, 3);
        QCOMPARE(status(shown.widget), QStringLiteral("Printing page 1 / 3 "));
        QVERIFY(!shown.window->titleBar()->isCloseAvailable());
        emit job.sJobProgress(1, 1, 3);
        QCOMPARE(status(shown.widget), QStringLiteral("Printing page 2 / 3 "));
        QCOMPARE(bar(shown.widget)->maximum(), 3);
        // The bar counts finished pages and the text names the one under way, so 1 here goes with
        // page 2 above.
        QCOMPARE(bar(shown.widget)->value(), 1);
        const QString shot = qEnvironmentVariable("ZO_PROGRESS_SHOT");
        if (!shot.isEmpty()) {
            QTest::qWait(200);
            shown.window->grab().save(shot);
        }
        // The title bar's close does nothing meanwhile.
        shown.window->close();
        QVERIFY(shown.window);
        // Had the close been accepted, the window would be hidden already but not yet deleted, so
        // this check tells sooner than the pointer does.
        QVERIFY(shown.window->isVisible());
        emit job.sJobProgress(1, 3, 3);
        QCOMPARE(status(shown.widget), QStringLiteral("Printing page 3 / 3 "));
        QCOMPARE(bar(shown.widget)->value(), 3);
        // Made after the refused close above, so the one signal it counts belongs to the final
        // report.
        QSignalSpy closing(shown.window.data(), &ZoResizeableTitlebarlessWindow::sClosing);
        emit job.sJobDone(2, 3, 3);
        QCOMPARE(status(shown.widget), QStringLiteral("Done"));
        QCOMPARE(closing.size(), 1);
        // The deletion is still pending here; the macro runs the event loop until the pointer
        // turns null or its time is up.
        QTRY_VERIFY(!shown.window);
    }

    void endsWithoutStarting_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing to print") << 2 << QStringLiteral("Done");
        QTest::newRow("error") << 4 << QStringLiteral("Error");
    }

    void endsWithoutStarting()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        ZoPDFPrintJob job(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        Shown shown = show(&job);
        QSignalSpy closing(shown.window.data(), &ZoResizeableTitlebarlessWindow::sClosing);
        // No sJobStarted came before: the final report alone has to set the word and close the
        // window, even with 0 of 0 pages.
        emit job.sJobDone(state, 0, 0);
        QCOMPARE(status(shown.widget), text);
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(!shown.window);
    }

    void cancelOnce()
    {
        ZoPDFPrintJob job(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        Shown shown = show(&job);
        emit job.sJobStarted(1, 0, 3);
        auto *cancel = shown.widget->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(job.isCancelRequested());
        QVERIFY(!cancel->isEnabled());
        QCOMPARE(status(shown.widget), QStringLiteral("Canceling ... "));
        // A page that was already under way still reports.
        emit job.sJobProgress(1, 1, 3);
        // The late report says 1 of 3 pages are finished, yet neither the text nor the bar may
        // follow it once Cancel is pressed.
        QCOMPARE(status(shown.widget), QStringLiteral("Canceling ... "));
        QCOMPARE(bar(shown.widget)->value(), 0);
        // Unlike progress, the final report is still taken after a cancel; otherwise the window
        // would stay open.
        emit job.sJobDone(3, 1, 3);
        QCOMPARE(status(shown.widget), QStringLiteral("Canceled"));
        QTRY_VERIFY(!shown.window);
    }

    // A window made for a job already cancelled says so from the start.
    void cancelledBeforeShown()
    {
        ZoPDFPrintJob job(printer.makePrinter(), printer, ZoPDFPrintSettings(), view.get());
        // No widget exists yet to hear of this, so its constructor has to ask the job whether a
        // cancel was requested.
        job.cancel();
        ZoPDFPrintProgressWidget widget(nullptr, &job);
        QCOMPARE(status(&widget), QStringLiteral("Canceling ... "));
    }
};

ZO_TEST_MAIN(TstZoPDFPrintProgressWidget)

#include "tst_zopdfprintprogresswidget.moc"
