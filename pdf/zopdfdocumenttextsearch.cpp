// The page-text search: each page's text is searched by the engine from a character index,
// pages are walked in the search's direction and the walk wraps round the document.
#include "pdf/zopdfdocumenttextsearch.h"

#include "app/zopdfgeneralprogressreporter.h"
#include "engine/fpdf_text.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "pdf/zopdfsearchpagewalk.h"

#include <QMutexLocker>
#include <QWidget>
#include <QVector>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// One find on the page's text from p_start, under the engine lock.
ZoPDFDocumentTextSearchHit findOnPage(ZoPDFPageText *p_text, int p_page, const QVector<ushort> &p_query,
                                      unsigned long p_flags, int p_start, bool p_forward)
{
    ZoPDFDocumentTextSearchHit hit;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_SCHHANDLE search = FPDFText_FindStart(p_text->engineTextPage(), p_query.constData(), p_flags, p_start);
    if (!search)
        return hit;
    if (p_forward ? FPDFText_FindNext(search) : FPDFText_FindPrev(search)) {
        hit.page = p_page;
        hit.first = FPDFText_GetSchResultIndex(search);
        hit.count = FPDFText_GetSchCount(search);
        hit.last = hit.first + hit.count - 1;
    }
    FPDFText_FindClose(search);
    return hit;
}

} // namespace

ZoPDFDocumentTextSearch::ZoPDFDocumentTextSearch(ZoPDFDocument *p_document) : document(p_document)
{
}

ZoPDFDocumentTextSearch::~ZoPDFDocumentTextSearch() = default;

bool ZoPDFDocumentTextSearch::findNext(ZoPDFDocumentTextSearchState &p_state, bool p_wholeWords, bool p_matchCase,
                                       bool p_forward, bool p_showProgress, QWidget *p_parent)
{
    const ZoPDFDocumentTextSearchHit previous = p_state.hit;
    p_state.hit = ZoPDFDocumentTextSearchHit();
    if (p_state.query.isEmpty() || p_state.finished || !document)
        return false;

    const bool continuing = previous.isValid();
    int pageIndex = continuing ? previous.page : p_state.startPage;
    const int firstStart = continuing ? (p_forward ? previous.last + 1 : previous.first - 1) : p_state.startChar;
    const int pageCount = document->pageCount();
    if (pageIndex < 0 || pageIndex >= pageCount)
        return false;

    const std::unique_ptr<ZoPDFGeneralProgressReporter> progress =
        ZoPDFSearchPageWalk::progress(p_showProgress, p_parent, tr("Searching text on page"), pageCount);

    QVector<ushort> query(p_state.query.utf16(), p_state.query.utf16() + p_state.query.size());
    query.append(0);
    const unsigned long flags = (p_wholeWords ? FPDF_MATCHWHOLEWORD : 0) | (p_matchCase ? FPDF_MATCHCASE : 0);
    const int step = p_forward ? 1 : -1;
    bool firstPage = true;
    for (;;) {
        if (progress)
            progress->setValue(step * (pageCount * p_state.wrap + pageIndex - p_state.startPage));
        QSharedPointer<ZoPDFPage> page = document->getPage(pageIndex, false).toStrongRef();
        if (!page) {
            page = document->getPage(pageIndex, true).toStrongRef();
            if (page)
                page->setLoadedBySearch(true);
        }
        ZoPDFPageText *text = page ? page->text() : nullptr;
        if (text && text->status() == ZoPDFPageText::StatusLoaded) {
            const int count = text->charCount();
            int start = firstPage ? firstStart : (p_forward ? 0 : INT_MAX);
            // Going on after a hit at the page's first or last character leaves nothing of
            // this page in the search's direction; clamped back into the page, the start
            // would find that hit again, for ever.
            const bool pastThePage = firstPage && continuing && (start < 0 || start >= count);
            if (count > 0 && !pastThePage) {
                start = std::clamp(start, 0, count - 1);
                const ZoPDFDocumentTextSearchHit hit = findOnPage(text, pageIndex, query, flags, start, p_forward);
                if (hit.isValid()) {
                    const bool backAtStart =
                        pageIndex == p_state.startPage &&
                        ((p_forward && p_state.wrap > 0 && hit.first >= p_state.startChar) ||
                         (!p_forward && p_state.wrap < 0 && p_state.startChar >= hit.last));
                    if (backAtStart) {
                        if (page->loadedBySearch())
                            page->releaseText();
                        p_state.finished = true;
                        return false;
                    }
                    p_state.hit = hit;
                    ++p_state.hits;
                    return true;
                }
            }
        }
        firstPage = false;
        // Passed without a hit: the text of a page loaded only to be searched is read again
        // when someone needs it, instead of every page of the document holding its text.
        if (page && page->loadedBySearch())
            page->releaseText();

        if (!ZoPDFSearchPageWalk::step(pageIndex, p_state.wrap, pageCount, p_state.startPage, p_forward)) {
            p_state.finished = true;
            return false;
        }
    }
}
