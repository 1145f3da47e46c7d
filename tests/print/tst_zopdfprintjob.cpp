// Printing for real on PDF-file printers: the pages arrive in the order the copies ask for,
// each on a sheet turned its way, in grey on a grey printer, without annotations when they
// are left out; a failed run says why and a cancelled one leaves nothing behind. Printed
// pages are read back with pdfinfo and pdftoppm.
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintpagelayout.h"
#include "print/zopdfprintsettings.h"
#include "print/zoprintercatalog.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/print/zotestprinting.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfdocumentview.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using ZoTest::near;
using ZoTestPrinting::colouredPagesPdf;
using ZoTestPrinting::printedColour;
using ZoTestPrinting::printedSizes;
using ZoTestPrinting::Run;

// Builds small PDFs in memory, saves and opens them as document views, and runs print jobs whose
// printer writes another PDF. A test then checks the job's outcome (state, error, counts of pages
// and signals), the printed file, or both; the last test skips the job and calls the layout and
// rendering functions directly. Pages are filled with plain colours, so that one colour read from
// a printed sheet tells which page it is. The tests share the engine, a temporary folder, a
// command manager and a file counter, and initTestCase() has to succeed before they run.
const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);

// A white A4 page with a green square annotation over its middle, drawn by its appearance.
QByteArray annotatedPdf()
{
    // The objects are added from the inside out, because each one refers to the number of the one
    // before: appearance stream, annotation, page. The page has no content stream of its own, so
    // whatever is not white comes from the annotation.
    ZoTestPdfBuilder builder;
    const int look =
        builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "0 1 0 rg 0 0 200 200 re f");
    // The rectangle is 200 by 200 like the appearance's BBox, so the square is drawn unscaled,
    // from 197 to 397 across the 595 wide page and from 321 to 521 up its 842. F 4 is the PDF
    // standard's Print flag, without which an annotation is not meant for paper.
    const int annot = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [197 321 397 521] /F 4 /AP << /N " +
                                        ZoTestPdfBuilder::ref(look) + " >> >>");
    builder.addPage("/MediaBox [0 0 595 842] /Annots [" + ZoTestPdfBuilder::ref(annot) + "]");
    return builder.build();
}

} // namespace

// Qt Test calls all the slots on one object, so the members last through the whole run, and a slot
// with a _data partner runs once for each of its rows.
class TstZoPDFPrintJob : public QObject
{
    Q_OBJECT

private:
    // Declared first and therefore destroyed last: the engine outlives the other members. The
    // views are locals of the tests and are gone before it too.
    ZoPdfTest::EngineScope engine;
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    // Counted up by both viewOf() and outputPath(), so no two files in the folder share a name:
    // after in1.pdf the next output is out2.pdf.
    int fileNumber = 0;

    // Goes through a real file, since the document is opened by its path. Returns null when the
    // file can't be written, so callers check the view before they use it.
    std::unique_ptr<ZoPDFDocumentView> viewOf(const QByteArray &p_pdf)
    {
        const QString path = dir.filePath(QStringLiteral("in%1.pdf").arg(++fileNumber));
        if (!ZoTest::writeFile(path, p_pdf))
            return nullptr;
        return std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
    }

    QString outputPath() { return dir.filePath(QStringLiteral("out%1.pdf").arg(++fileNumber)); }

    // At 72 DPI a pixel is one PDF point, which keeps an A4 sheet at about 595 x 842 pixels and
    // the runs short. The entry is returned by value, so a test may change its margins or path
    // before printing.
    static ZoPrinterEntry pdfPrinter(const QString &p_path, QPrinter::ColorMode p_mode = QPrinter::Color)
    {
        ZoPrinterEntry entry = ZoPrinterCatalog::pdfFilePrinter(QStringLiteral("PDF test printer"), p_path);
        entry.defaultResolution = 72;
        entry.defaultColorMode = p_mode;
        return entry;
    }

    // Prints and waits for the end of the run; p_during runs at the first progress report.
    static Run print(const ZoPrinterEntry &p_printer, const ZoPDFPrintSettings &p_settings, ZoPDFDocumentView *p_view,
                     const std::function<void(ZoPDFPrintJob &)> &p_during = {})
    {
        return ZoTestPrinting::print(p_printer.makePrinter(), p_printer, p_settings, p_view, p_during);
    }

    // The PDF files a folder holds, spool files included.
    static QStringList pdfsIn(const QString &p_folder)
    {
        // QDir leaves out names that begin with a dot unless Hidden is given, and a leftover spool
        // file with such a name would go unseen.
        return QDir(p_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so none of them runs without the
        // engine, the folder or the application.
        QVERIFY(engine.started);
        QVERIFY(dir.isValid());
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
    }

    void copiesOrder_data()
    {
        QTest::addColumn<bool>("interleaved");
        QTest::addColumn<QList<QColor>>("expected");
        // Two copies of three pages: collated repeats the whole set, interleaved repeats each page
        // before going on to the next.
        QTest::newRow("collated") << false << QList<QColor>{red, green, blue, red, green, blue};
        QTest::newRow("interleaved") << true << QList<QColor>{red, red, green, green, blue, blue};
    }

    void copiesOrder()
    {
        QFETCH(bool, interleaved);
        QFETCH(QList<QColor>, expected);
        auto view = viewOf(colouredPagesPdf({red, green, blue}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setCopies(2);
        settings.setCopiesInterleaved(interleaved);
        const QString out = outputPath();
        const Run run = print(pdfPrinter(out), settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        // 3 pages times 2 copies are 6 sheets, each with its own progress report, while the start
        // is signalled once for the run and not once per copy.
        QCOMPARE(run.done, 6);
        QCOMPARE(run.total, 6);
        QCOMPARE(run.started, 1);
        QCOMPARE(run.progress, 6);
        QCOMPARE(printedSizes(out).size(), 6);
        // Expected colours are indexed from 0 but printed pages are counted from 1, hence page +
        // 1.
        for (int page = 0; page < expected.size(); ++page)
            QVERIFY2(near(printedColour(out, page + 1), expected.at(page), 23),
                     qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(printedColour(out, page + 1).name())));
        // Nothing but the printed file is left in the folder.
        QCOMPARE(pdfsIn(dir.path()).filter(QStringLiteral(".print-")), QStringList());
    }

    // A long run used to keep the text layer of every page it printed until the document
    // closed. A page loaded only to be printed holds none afterwards; a page someone had
    // loaded and read the text of before keeps it.
    void printedPagesGiveTheirTextBack()
    {
        auto view = viewOf(colouredPagesPdf({red, green, blue}, {}));
        QVERIFY(view);
        ZoPDFDocument *document = view->pdfDocument();
        // The strong reference keeps this page alive through the run, and the call to text() is
        // what makes it hold a text layer. It stands for a page in use elsewhere.
        const QSharedPointer<ZoPDFPage> shown = document->getPage(1, true).toStrongRef();
        QVERIFY(shown && shown->text());
        QVERIFY(shown->heldText());
        // With false, getPage() only looks a page up. Both pages must still be unloaded here, or
        // the run would not be the one that loads them and the checks below would prove nothing.
        QVERIFY(document->getPage(0, false).isNull());
        QVERIFY(document->getPage(2, false).isNull());

        const Run run = print(pdfPrinter(outputPath()), ZoPDFPrintSettings(), view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QCOMPARE(run.done, 3);
        for (int index : {0, 2}) {
            // The lookup must now find the page: printing leaves it loaded and gives up only its
            // text.
            const QSharedPointer<ZoPDFPage> printed = document->getPage(index, false).toStrongRef();
            QVERIFY(printed);
            QVERIFY2(!printed->heldText(), qPrintable(QString::number(index)));
        }
        QVERIFY(shown->heldText());
    }

    void sheetsTurnWithThePages_data()
    {
        QTest::addColumn<int>("orientationMode");
        QTest::addColumn<QStringList>("expected");
        // The first page is upright and the second lies on its side. Automatic gives each a sheet
        // of its own shape, while the two fixed modes below use one shape for both and turn the
        // page that doesn't match.
        QTest::newRow("automatic") << int(ZoPDFPrintSettings::OrientationAutomatic)
                                   << QStringList{QStringLiteral("595 x 842"), QStringLiteral("842 x 595")};
        QTest::newRow("portrait") << int(ZoPDFPrintSettings::OrientationPortrait)
                                  << QStringList{QStringLiteral("595 x 842"), QStringLiteral("595 x 842")};
        QTest::newRow("landscape") << int(ZoPDFPrintSettings::OrientationLandscape)
                                   << QStringList{QStringLiteral("842 x 595"), QStringLiteral("842 x 595")};
    }

    void sheetsTurnWithThePages()
    {
        QFETCH(int, orientationMode);
        QFETCH(QStringList, expected);
        auto view = viewOf(colouredPagesPdf({red, blue}, {QSizeF(595, 842), QSizeF(842, 595)}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setPageOrientationMode(orientationMode);
        const QString out = outputPath();
        const Run run = print(pdfPrinter(out), settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QCOMPARE(printedSizes(out), expected);
        // Each page fills its sheet, turned where it must be.
        QVERIFY(near(printedColour(out, 1), red, 23));
        QVERIFY(near(printedColour(out, 2), blue, 23));
    }

    void colourModeAndContents_data()
    {
        QTest::addColumn<bool>("annotated");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("contents");
        QTest::addColumn<QColor>("expected");
        // The contents are flags joined with |, so leaving out ContentAnnotations still prints the
        // page itself.
        const int pageOnly = ZoPDFPrintSettings::ContentPage;
        const int both = ZoPDFPrintSettings::ContentPage | ZoPDFPrintSettings::ContentAnnotations;
        QTest::newRow("colour printer") << false << false << both << red;
        // Red in grey levels: 0.299 of white.
        QTest::newRow("grey printer") << false << true << both << QColor(76, 76, 76);
        QTest::newRow("with annotations") << true << false << both << green;
        QTest::newRow("without annotations") << true << false << pageOnly << white;
    }

    void colourModeAndContents()
    {
        QFETCH(bool, annotated);
        QFETCH(bool, grey);
        QFETCH(int, contents);
        QFETCH(QColor, expected);
        auto view = viewOf(annotated ? annotatedPdf() : colouredPagesPdf({red}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setContents(contents);
        const QString out = outputPath();
        const Run run = print(pdfPrinter(out, grey ? QPrinter::GrayScale : QPrinter::Color), settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        const QColor printed = printedColour(out, 1);
        QVERIFY2(near(printed, expected, 23), qPrintable(printed.name()));
        // The comparison above has a tolerance that a slight tint could pass, so a grey printer's
        // three channels must also be exactly equal.
        if (grey)
            QVERIFY(printed.red() == printed.green() && printed.green() == printed.blue());
    }

    // A printer's least margins never move the page on the paper: with the entire paper as
    // the print area, an A4 page filled red is red from corner to corner.
    void printerMarginsDoNotMoveThePage()
    {
        auto view = viewOf(colouredPagesPdf({red}, {}));
        QVERIFY(view);
        const QString out = outputPath();
        ZoPrinterEntry printer = pdfPrinter(out);
        printer.minimumMarginsPts = QMarginsF(30, 30, 30, 30);
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaEntirePaper);
        const Run run = print(printer, settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        const QImage sheet = ZoTestPrinting::printedImage(out, 1, 20);
        QVERIFY(!sheet.isNull());
        // The points lie one pixel inside each edge: the last column is width() - 1, so width() -
        // 2 is the one before it. A page shifted by the 30 point margins would leave white in at
        // least one corner.
        for (const QPoint &corner : {QPoint(1, 1), QPoint(sheet.width() - 2, 1), QPoint(1, sheet.height() - 2),
                                     QPoint(sheet.width() - 2, sheet.height() - 2)})
            QVERIFY2(near(sheet.pixelColor(corner), red, 23), qPrintable(sheet.pixelColor(corner).name()));
    }

    // Margins that leave no room print a blank sheet, not the page in the paper's corner.
    void noRoomPrintsABlankSheet()
    {
        auto view = viewOf(colouredPagesPdf({red}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        // Left and right take 800 together and top and bottom 1000, more than the 595 x 842 points
        // of the sheet, so no area is left. The run still counts as done and gives one sheet.
        settings.setCustomMargins(QMarginsF(400, 500, 400, 500));
        const QString out = outputPath();
        const Run run = print(pdfPrinter(out), settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QCOMPARE(printedSizes(out).size(), 1);
        QVERIFY(near(printedColour(out, 1), white, 23));
        const QImage corner = ZoTestPrinting::printedImage(out, 1, 20);
        QVERIFY(near(corner.pixelColor(2, 2), white, 23));
    }

    // A failed run says why, starts nothing and writes nothing.
    void failuresAreReported_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("no printer") << 0;
        QTest::newRow("folder missing") << 1;
        QTest::newRow("no document") << 2;
    }

    void failuresAreReported()
    {
        QFETCH(int, failure);
        auto view = viewOf(colouredPagesPdf({red}, {}));
        QVERIFY(view);
        const QString out = outputPath();
        ZoPrinterEntry printer = pdfPrinter(out);
        // From here on the entry's path differs from out, which is why both are checked for a file
        // at the end. In the other two cases they are the same.
        if (failure == 1)
            printer.outputPath = dir.filePath(QStringLiteral("missing/out.pdf"));
        Run run;
        if (failure == 0) {
            // A default-constructed entry stands for having no printer.
            run = print(ZoPrinterEntry(), ZoPDFPrintSettings(), view.get());
        } else {
            run = print(printer, ZoPDFPrintSettings(), failure == 2 ? nullptr : view.get());
        }
        QCOMPARE(run.state, int(ZoPDFPrintJobError));
        QCOMPARE(run.started, 0);
        QVERIFY(!run.error.isEmpty());
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(printer.outputPath));
    }

    void nothingToPrintIsDone()
    {
        auto view = viewOf(colouredPagesPdf({red, green}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
        // The range lies wholly beyond the two pages, so no page is selected. That is a finished
        // run with a total of 0, not an error, and it neither signals a start nor creates a file.
        settings.setCustomPageRanges({{5, 7}});
        const QString out = outputPath();
        const Run run = print(pdfPrinter(out), settings, view.get());
        QCOMPARE(run.state, int(ZoPDFPrintJobDone));
        QCOMPARE(run.done, 0);
        QCOMPARE(run.total, 0);
        QCOMPARE(run.started, 0);
        QVERIFY(!QFile::exists(out));
    }

    // A cancel, before the start or while pages print, sends nothing and leaves no spool
    // file; a million copies are never listed up front.
    void cancelSendsNothing_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("before the start") << true;
        QTest::newRow("while printing") << false;
    }

    void cancelSendsNothing()
    {
        QFETCH(bool, beforeStart);
        // A folder of its own, because the shared one holds the input PDFs and the final check
        // expects no PDF at all.
        QTemporaryDir folder;
        auto view = viewOf(colouredPagesPdf({red, green, blue}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setCopies(1000000);
        const QString out = folder.filePath(QStringLiteral("out.pdf"));
        const ZoPrinterEntry printer = pdfPrinter(out);
        Run run;
        if (beforeStart) {
            ZoPDFPrintJob job(printer.makePrinter(), printer, settings, view.get());
            QSignalSpy done(&job, &ZoPDFPrintJob::sJobDone);
            QSignalSpy started(&job, &ZoPDFPrintJob::sJobStarted);
            job.cancel();
            QVERIFY(job.isCancelRequested());
            job.start();
            // wait() only notices a signal that arrives while it waits. The size check also
            // accepts one that was already sent during start().
            QVERIFY(done.wait(60000) || done.size() == 1);
            QCOMPARE(started.size(), 0);
            QCOMPARE(done.first(), (QList<QVariant>{int(ZoPDFPrintJobCancelled), 0, 0}));
        } else {
            run = print(printer, settings, view.get(), [](ZoPDFPrintJob &p_job) { p_job.cancel(); });
            QCOMPARE(run.state, int(ZoPDFPrintJobCancelled));
            QCOMPARE(run.total, 3000000);
            // The cancel is made at the first progress report, so at least one page is done. The
            // printing thread may finish a few more before it sees the request, but must stop far
            // short of the 3 pages times 1000000 copies.
            QVERIFY(run.done >= 1 && run.done < 100);
        }
        QCOMPARE(pdfsIn(folder.path()), QStringList());
    }

    // Destroying a job while it prints waits for its thread, which stops after its page.
    void destroyingWaitsForTheThread()
    {
        QTemporaryDir folder;
        auto view = viewOf(colouredPagesPdf({red}, {}));
        QVERIFY(view);
        ZoPDFPrintSettings settings;
        settings.setCopies(1000000);
        const ZoPrinterEntry printer = pdfPrinter(folder.filePath(QStringLiteral("out.pdf")));
        {
            // The inner block ends the job's life while the view, settings and folder it uses
            // still exist. Waiting for a progress report first makes sure that the destructor
            // meets a run in progress, with nearly all of its million copies to go.
            ZoPDFPrintJob job(printer.makePrinter(), printer, settings, view.get());
            QSignalSpy progress(&job, &ZoPDFPrintJob::sJobProgress);
            job.start();
            QVERIFY(progress.wait(60000));
        }
        QCOMPARE(pdfsIn(folder.path()), QStringList());
    }

    // Bands of a few rows, each drawn at its row, give exactly the whole cut-out.
    void bandsMakeTheWholePage()
    {
        auto view = viewOf(annotatedPdf());
        QVERIFY(view);
        const QSharedPointer<ZoPDFPage> page = view->pdfDocument()->getPage(0, true).toStrongRef();
        QVERIFY(page);
        const ZoPrinterEntry entry = pdfPrinter(outputPath());
        const QSharedPointer<QPrinter> printer = entry.makePrinter();
        ZoPDFPrintSettings settings;
        settings.setArea(ZoPDFPrintSettings::AreaCustomMargins);
        // Fractional margins put the edges of the cut-out between whole pixels, where bands
        // rounded differently from the whole page would show a seam.
        settings.setCustomMargins(QMarginsF(30.3, 41.7, 22.1, 55.5));
        const ZoPDFPrintPageLayout layout = computePrintPageLayout(printer.data(), settings, page.data(), 1.0);
        const QImage whole = renderPrintPageLayout(*page, layout, settings, false, nullptr);
        QVERIFY(!whole.isNull());
        const int rows = printPageLayoutRowCount(layout);
        QCOMPARE(rows, whole.height());
        QImage stitched(whole.size(), whole.format());
        // Black marks what no band covers: a gap between bands stays black and fails the
        // comparison, where an unfilled QImage would hold undefined pixels.
        stitched.fill(Qt::black);
        QPainter painter(&stitched);
        // The last band may ask for more rows than are left. With 100 rows the bands start at 0,
        // 37 and 74, and the third has only 26 to give.
        for (int first = 0; first < rows; first += 37)
            painter.drawImage(QPoint(0, first),
                              renderPrintPageLayoutRows(*page, layout, settings, false, nullptr, first, 37));
        // The painter has to let go of the image before its pixels are compared.
        painter.end();
        QCOMPARE(stitched, whole);
        // Rows count from 0, so a band that starts at rows lies just past the last one and gives a
        // null image.
        QVERIFY(renderPrintPageLayoutRows(*page, layout, settings, false, nullptr, rows, 10).isNull());
    }
};

ZO_TEST_MAIN(TstZoPDFPrintJob)

#include "tst_zopdfprintjob.moc"
