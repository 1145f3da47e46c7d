// Page loading with its delayed progress bar.
#include "view/zopdfpageloaderprogress.h"

#include "app/zopdfgeneralprogressreporter.h"
#include "pdf/zopdfdocument.h"

#include <QTime>
#include <QWidget>

// Fetches a document's pages one after another, in index order, and reports each finished index to
// a progress bar; without a document, or with everything loaded, it returns before a bar exists.
ZoPDFPageLoaderProgress::ZoPDFPageLoaderProgress() = default;

ZoPDFPageLoaderProgress::~ZoPDFPageLoaderProgress() = default;

void ZoPDFPageLoaderProgress::loadPages(ZoPDFDocument *p_document, QWidget *p_parent)
{
    if (!p_document || p_document->allPagesLoaded())
        return;
    const int count = p_document->pageCount();
    // The loop reports page indices, so the highest value is count - 1: 9 for ten pages.
    ZoPDFGeneralProgressReporter reporter(p_parent, tr("Loading pages"), count - 1, 500.0,
                                          Qt::AlignLeft | Qt::AlignTop, false, QString());
    reporter.setReportThrottle(true, QTime(0, 0, 0, 40));
    for (int index = 0; index < count; ++index) {
        p_document->getPage(index, true);
        reporter.setValue(index);
    }
}
