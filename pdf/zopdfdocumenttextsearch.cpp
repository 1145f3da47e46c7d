// The page-text search: each page's text is searched by the engine from a character index,
// pages are walked in the search's direction and the walk wraps round the document. The
// text of pages not loaded comes from the document's text cache, or from workers reading
// ahead of the walk on idle cores while the document is as it was opened; otherwise pages
// are loaded one after the other as before. Whichever source, the engine searches the same
// characters, so hits and their order do not depend on it.
#include "pdf/zopdfdocumenttextsearch.h"

#include "app/zopdfgeneralprogressreporter.h"
#include "engine/fpdf_text.h"
#include "engine_ext/fpdf_zotextreader.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "pdf/zopdfsearchpagewalk.h"
#include "pdf/zopdftextcache.h"
#include "pdf/zopdftextprefetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QScopeGuard>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The window stays responsive during a long search: events are handled at least this often.
constexpr int EventIntervalMs = 20;

// One find on the text page from p_start, under the engine lock.
ZoPDFDocumentTextSearchHit findOnPage(FPDF_TEXTPAGE p_textPage, int p_page, const QVector<ushort> &p_query,
                                      unsigned long p_flags, int p_start, bool p_forward)
{
    ZoPDFDocumentTextSearchHit hit;
    FPDF_SCHHANDLE search = FPDFText_FindStart(p_textPage, p_query.constData(), p_flags, p_start);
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

// While an interactive search runs, the window paints and its timers run, but the user's
// input waits (it could close or change the document under the walk); Escape stops the
// search.
class InputHold : public QObject
{
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool stopped() const { return stopRequested; }

protected:
    bool eventFilter(QObject *p_watched, QEvent *p_event) override
    {
        switch (p_event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(p_event)->key() == Qt::Key_Escape)
                stopRequested = true;
            return true;
        case QEvent::Close:
            p_event->ignore();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            return QObject::eventFilter(p_watched, p_event);
        }
    }

private:
    bool stopRequested = false;
};

// The pages the walk visits from p_page on, each once, in its order.
QVector<int> walkAhead(int p_page, int p_wrap, int p_pageCount, int p_startPage, bool p_forward)
{
    QVector<int> pages;
    QVector<bool> seen(p_pageCount, false);
    int page = p_page;
    int wrap = p_wrap;
    do {
        if (!seen[page]) {
            seen[page] = true;
            pages << page;
        }
    } while (ZoPDFSearchPageWalk::step(page, wrap, p_pageCount, p_startPage, p_forward));
    return pages;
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

    QRecursiveMutex *engineMutex = ZoPDFLibrary::instance()->engineMutex();
    const FPDF_DOCUMENT engineDocument = document->engineDocument();
    ZoPDFTextCache *cache = document->textCache();
    // Text read elsewhere than from the document itself is the document's only while it is
    // as it was opened.
    const auto unchanged = [&] {
        QMutexLocker locker(engineMutex);
        return engineDocument && !FPDF_ZoDocumentChangedSinceOpen(engineDocument);
    };
    bool reuse = cache && unchanged();
    if (!reuse && cache)
        cache->clear();

    const bool interactive = p_showProgress && p_parent && QCoreApplication::instance();
    std::unique_ptr<InputHold> hold(interactive ? new InputHold : nullptr);
    QPointer<ZoPDFDocument> alive(document);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    std::unique_ptr<ZoPDFTextPrefetch> prefetch;
    bool prefetchTried = false;
    // What the workers read ahead of a hit is what the next call needs first.
    const auto keepUnused = qScopeGuard([&] {
        if (!prefetch)
            return;
        prefetch->stop();
        const QVector<QPair<int, QByteArray>> unused = prefetch->takeUnused();
        if (alive && reuse) {
            for (const QPair<int, QByteArray> &text : unused)
                cache->insert(text.first, text.second);
        }
    });
    // Handles the window's events when due; false once the search must end at once.
    const auto keepResponsive = [&] {
        if (!hold)
            return true;
        if (sinceEvents.elapsed() < EventIntervalMs)
            return !hold->stopped();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sinceEvents.restart();
        if (!alive || hold->stopped() || document->pageCount() != pageCount)
            return false;
        if (reuse && !unchanged()) {
            reuse = false;
            prefetch.reset();
            cache->clear();
        }
        return true;
    };

    bool firstPage = true;
    for (;;) {
        if (!keepResponsive())
            return false;
        if (progress)
            progress->setValue(step * (pageCount * p_state.wrap + pageIndex - p_state.startPage));

        // The page's text: a loaded page's own, else the cache's, else the workers', else the
        // page is loaded for it.
        FPDF_TEXTPAGE textPage = nullptr;
        FPDF_TEXTPAGE ownTextPage = nullptr;
        QSharedPointer<ZoPDFPage> page = document->getPage(pageIndex, false).toStrongRef();
        // A page an earlier search loaded has given its text back; the cache still has it.
        if ((!page || !page->hasTextLoaded()) && reuse) {
            QByteArray compact;
            bool found = false;
            if (const QByteArray *cached = cache->find(pageIndex)) {
                compact = *cached;
                found = true;
            } else {
                if (!prefetchTried) {
                    prefetchTried = true;
                    const int workers = ZoPDFTextPrefetch::workerCount();
                    if (workers > 0) {
                        QVector<int> ahead;
                        for (int candidate :
                             walkAhead(pageIndex, p_state.wrap, pageCount, p_state.startPage, p_forward)) {
                            const QSharedPointer<ZoPDFPage> loaded = document->getPage(candidate, false).toStrongRef();
                            if (!cache->contains(candidate) && (!loaded || !loaded->hasTextLoaded()))
                                ahead << candidate;
                        }
                        prefetch.reset(new ZoPDFTextPrefetch(engineDocument, document->password().toUtf8(),
                                                             document->memoryBytes(), ahead, workers));
                    }
                }
                ZoPDFTextPrefetch::Outcome outcome = ZoPDFTextPrefetch::TextFailed;
                while (prefetch && prefetch->isRunning() && prefetch->covers(pageIndex)) {
                    outcome = prefetch->take(pageIndex, EventIntervalMs, &compact);
                    if (outcome != ZoPDFTextPrefetch::TextPending)
                        break;
                    if (!keepResponsive())
                        return false;
                }
                if (outcome == ZoPDFTextPrefetch::TextReady && reuse) {
                    cache->insert(pageIndex, compact);
                    found = true;
                }
            }
            if (found) {
                QMutexLocker locker(engineMutex);
                ownTextPage = ZoPDFTextCache::toTextPage(compact);
                textPage = ownTextPage;
            }
        }
        if (!textPage) {
            if (!page) {
                page = document->getPage(pageIndex, true).toStrongRef();
                if (page)
                    page->setLoadedBySearch(true);
            }
            ZoPDFPageText *text = page ? page->text() : nullptr;
            if (text && text->status() == ZoPDFPageText::StatusLoaded) {
                textPage = text->engineTextPage();
                if (reuse && !cache->contains(pageIndex)) {
                    QMutexLocker locker(engineMutex);
                    cache->insert(pageIndex, ZoPDFTextCache::fromTextPage(textPage));
                }
            }
        }

        if (textPage) {
            QMutexLocker locker(engineMutex);
            const int count = FPDFText_CountChars(textPage);
            int start = firstPage ? firstStart : (p_forward ? 0 : INT_MAX);
            // Going on after a hit at the page's first or last character leaves nothing of
            // this page in the search's direction; clamped back into the page, the start
            // would find that hit again, for ever.
            const bool pastThePage = firstPage && continuing && (start < 0 || start >= count);
            ZoPDFDocumentTextSearchHit hit;
            if (count > 0 && !pastThePage) {
                start = std::clamp(start, 0, count - 1);
                hit = findOnPage(textPage, pageIndex, query, flags, start, p_forward);
            }
            if (ownTextPage)
                FPDFText_ClosePage(ownTextPage);
            locker.unlock();
            if (hit.isValid()) {
                const bool backAtStart = pageIndex == p_state.startPage &&
                                         ((p_forward && p_state.wrap > 0 && hit.first >= p_state.startChar) ||
                                          (!p_forward && p_state.wrap < 0 && p_state.startChar >= hit.last));
                if (backAtStart) {
                    if (page && page->loadedBySearch())
                        page->releaseText();
                    p_state.finished = true;
                    return false;
                }
                p_state.hit = hit;
                ++p_state.hits;
                return true;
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
