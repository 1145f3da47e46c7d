// The print thread.
#include "print/zopdfprintjobthread.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdfpage.h"
#include "print/zopdfprintjob.h"
#include "print/zopdfprintpagelayout.h"
#include "view/zopdfdocumentview.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <limits>

ZoPDFPrintJobThread::ZoPDFPrintJobThread(ZoPDFPrintJob *p_job, const QSharedPointer<QPrinter> &p_printer,
                                         const ZoPrinterEntry &p_printerEntry, const ZoPDFPrintSettings &p_settings,
                                         ZoPDFDocumentView *p_view)
    : job(p_job), printer(p_printer), printerEntry(p_printerEntry), settings(p_settings)
{
    document = p_view ? p_view->pdfDocument() : nullptr;
    if (document) {
        title = document->title();
        pages = settings.pageList(p_view);
        if (ZoPDFDocumentFormFieldInterface *form = p_view->viewFormField())
            formHandle = form->formHandle();
    }
}

ZoPDFPrintJobThread::~ZoPDFPrintJobThread()
{
    cleanUp();
}

void ZoPDFPrintJobThread::cleanUp()
{
    if (painter) {
        if (painter->isActive())
            painter->end();
        painter.reset();
    }
    paintPrinter.reset();
    if (!spoolPath.isEmpty()) {
        QFile::remove(spoolPath);
        spoolPath.clear();
    }
    position = queueLength;
}

void ZoPDFPrintJobThread::fail(const QString &p_reason)
{
    state = ZoPDFPrintJobError;
    if (reason.isEmpty())
        reason = p_reason;
}

int ZoPDFPrintJobThread::queuedPage(qint64 p_position) const
{
    const int copies = qMax(1, settings.copies());
    // Interleaved: every page its copies in a row (1, 1, 2, 2); else the whole list again.
    return settings.copiesInterleaved() ? pages.at(int(p_position / copies)) : pages.at(int(p_position % pages.size()));
}

void ZoPDFPrintJobThread::run()
{
    if (isStopRequested()) {
        state = ZoPDFPrintJobCancelled;
    } else if (initialise() && state == ZoPDFPrintJobPrinting) {
        emit sJobStarted(state, countPagesDone, countPagesTotal);
        while (state == ZoPDFPrintJobPrinting && position < queueLength) {
            printNext();
            if (state != ZoPDFPrintJobPrinting)
                break;
            emit sJobProgress(state, countPagesDone, countPagesTotal);
            QThread::yieldCurrentThread();
            if (isStopRequested())
                state = ZoPDFPrintJobCancelled;
        }
    }
    finish();
    if (state == ZoPDFPrintJobError)
        emit sJobError(reason);
    emit sJobDone(state, countPagesDone, countPagesTotal);
}

bool ZoPDFPrintJobThread::initialise()
{
    if (!printer || !printer->isValid()) {
        fail(tr("The printer cannot be used."));
        return false;
    }
    if (printerEntry.isNull()) {
        fail(tr("No printer was chosen."));
        return false;
    }
    if (!document || document->pageCount() < 1) {
        fail(tr("The document has no pages to print."));
        return false;
    }
    const qint64 copies = qMax(1, settings.copies());
    queueLength = pages.size() * copies;
    if (queueLength == 0) {
        state = ZoPDFPrintJobDone;
        return true;
    }
    if (queueLength > std::numeric_limits<int>::max()) {
        fail(tr("Too many pages to print at once."));
        return false;
    }

    // The pages go into a PDF file of our own: cancelling then sends nothing, and the file
    // reaches the printer only once every page is in it.
    QTemporaryFile spool(QDir(printerEntry.spoolFolder()).filePath(QStringLiteral(".print-XXXXXX.pdf")));
    spool.setAutoRemove(false);
    if (!spool.open()) {
        fail(tr("No room for the print job in \"%1\": %2").arg(printerEntry.spoolFolder(), spool.errorString()));
        return false;
    }
    spoolPath = spool.fileName();
    spool.close();

    paintPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    paintPrinter->setOutputFormat(QPrinter::PdfFormat);
    paintPrinter->setOutputFileName(spoolPath);
    paintPrinter->setCreator(QStringLiteral("Paperlynx Viewer"));
    paintPrinter->setDocName(title);
    paintPrinter->setResolution(printer->resolution());
    paintPrinter->setColorMode(printer->colorMode());
    paintPrinter->setPageLayout(printer->pageLayout());
    // After the layout, which brings a mode of its own: the layout puts every page at the
    // paper's corner.
    paintPrinter->setFullPage(true);
    paintPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // Asked before the orientation, which loads the page.
    firstPageLoadedBefore = !document->getPage(queuedPage(0), false).isNull();
    paintPrinter->setPageOrientation(settings.bestPaperOrientation(document, queuedPage(0)));

    painter = std::make_unique<QPainter>();
    if (!painter->begin(paintPrinter.get())) {
        fail(tr("The print job could not be started."));
        return false;
    }
    state = ZoPDFPrintJobPrinting;
    countPagesDone = 0;
    countPagesTotal = int(queueLength);
    return true;
}

void ZoPDFPrintJobThread::printNext()
{
    const int pageIndex = queuedPage(position);
    ++position;
    // Whether the view (or anyone else) had the page loaded before this run took it; the
    // orientation below may load it already.
    const bool loadedBefore = firstPage ? firstPageLoadedBefore : !document->getPage(pageIndex, false).isNull();
    if (!firstPage) {
        paintPrinter->setPageOrientation(settings.bestPaperOrientation(document, pageIndex));
        if (!paintPrinter->newPage()) {
            fail(tr("The printer did not take a new page."));
            return;
        }
    }
    firstPage = false;
    paintPage(pageIndex);
    // Hundreds of pages would otherwise fill the display-list budget for nothing; a page
    // printed again at once (interleaved copies) keeps them. The page stays loaded, as
    // pages do until the document closes, but a page loaded only to be printed gives its
    // text layer back: it was never read, and for a long run it was most of what each
    // printed page kept.
    if (position >= queueLength || queuedPage(position) != pageIndex) {
        if (const QSharedPointer<ZoPDFPage> page = document->getPage(pageIndex, false).toStrongRef()) {
            page->dropDisplayLists();
            if (!loadedBefore)
                page->releaseText();
        }
    }
    if (paintPrinter->printerState() == QPrinter::Error) {
        fail(tr("The printer reported an error."));
        return;
    }
    ++countPagesDone;
}

void ZoPDFPrintJobThread::paintPage(int p_pageIndex)
{
    // A page the document cannot give leaves its sheet blank.
    const QSharedPointer<ZoPDFPage> page = document->getPage(p_pageIndex, true).toStrongRef();
    if (!page)
        return;
    const ZoPDFPrintPageLayout layout = computePrintPageLayout(paintPrinter.get(), settings, page.data(), 1.0);
    const int rows = printPageLayoutRowCount(layout);
    if (rows <= 0)
        return;
    const bool grayscale = paintPrinter->colorMode() == QPrinter::GrayScale;
    const qint64 width = qMax<qint64>(1, layout.clippingScaledRotatedCutoutPx.toAlignedRect().width());
    const int band = int(qBound<qint64>(1, maxBandPixels / width, rows));
    for (int first = 0; first < rows; first += band) {
        const QImage image = renderPrintPageLayoutRows(*page, layout, settings, grayscale, formHandle, first, band);
        if (!image.isNull())
            painter->drawImage(layout.clippingDstPx + QPointF(0, first), image);
    }
}

void ZoPDFPrintJobThread::finish()
{
    // The file is complete only once the painter has ended.
    if (painter) {
        const bool ended = !painter->isActive() || painter->end();
        painter.reset();
        if (!ended && state == ZoPDFPrintJobPrinting)
            fail(tr("The printed pages could not be written."));
    }
    if (paintPrinter && paintPrinter->printerState() == QPrinter::Error && state == ZoPDFPrintJobPrinting)
        fail(tr("The printed pages could not be written."));
    paintPrinter.reset();
    if (state == ZoPDFPrintJobPrinting) {
        // The last moment a cancel can still keep the pages from the printer.
        if (isStopRequested()) {
            state = ZoPDFPrintJobCancelled;
        } else {
            QString error;
            if (printerEntry.submit(spoolPath, title, *printer, &error)) {
                state = ZoPDFPrintJobDone;
                spoolPath.clear();
            } else {
                fail(error);
            }
        }
    }
    cleanUp();
}
