// Fuzz target: the document model over a file. The document opens the input as the viewer
// opens a file; the first pages load with their text layers, which group the characters into
// lines, select, search-highlight and move a caret over them; the annotations are read and
// searched the way the comment tools find them, and the outline and named destinations are
// read as the side menus read them. Small documents are searched through, their text and
// comments alike, a third of each loaded page's text is blackened and the document is
// written to memory, which must open again with its pages. Each engine call takes the engine
// lock, as in the program.
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine/fpdf_view.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfannotationstatehistory.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfannotationtextsearchstate.h"
#include "pdf/zopdfdocumenttextsearchstate.h"
#include "pdf/zopdfpagetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Bounds both the loading loop and blackenAndSave(), so an input that claims thousands of pages
// costs no more than a short one.
constexpr int MaxPages = 3;
// Limit for each of the four walks in moveCaret(), so one page makes at most 800 moves even if a
// position never reaches an end.
constexpr int MaxMoves = 200;
// Searches go round the whole document: only documents this short are searched.
constexpr int MaxSearchPages = 8;
// Applies separately to the text search and the comment search in each direction, so a query found
// on every line still ends after eight calls per search.
constexpr int MaxHits = 8;

// Everything here is static because the fuzzer calls the target many times in one process: the
// application, the temporary directory and the library are set up on the first call, and later
// inputs reuse the same file path.
QString inputPath()
{
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application does.
    static int argc = 1;
    static char name[] = "fuzz_pdf_document";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    static const bool started = ZoPDFLibrary::instance()->initialize();
    if (!dir.isValid() || !started)
        std::abort();
    return dir.filePath(QStringLiteral("input.pdf"));
}

// Walks the caret in four legs. A negative position ends a leg, and the end flag is reset before
// each one, since a flag left over from the previous leg would skip the next.
void moveCaret(ZoPDFPageText *p_text)
{
    const int count = p_text->charCount();
    if (count <= 0)
        return;
    bool end = false;
    // The second leg carries on from wherever the first stopped. If no position is found here,
    // both are skipped, while the last two set their own start and run anyway.
    double position = p_text->charPositionAt(QPointF(0, 0), true, true);
    for (int i = 0; i < MaxMoves && position >= 0 && !end; ++i)
        position = p_text->nextWordPosition(position, &end);
    end = false;
    for (int i = 0; i < MaxMoves && position >= 0 && !end; ++i)
        position = p_text->previousCharPosition(position, &end);
    end = false;
    position = 0;
    for (int i = 0; i < MaxMoves && position >= 0 && !end; ++i) {
        QLineF caret;
        p_text->caretLine(position, &caret);
        double first = 0, last = 0;
        p_text->wordRangeAt(position, &first, &last);
        // Even steps go to the next character and odd ones to the line below, so the caret crosses
        // the text diagonally instead of following one line.
        position = (i % 2) ? p_text->positionBelow(position, &end) : p_text->nextCharPosition(position, &end);
    }
    end = false;
    // Positions are fractional: with 10 characters this starts at 9.75, inside the last one, and
    // the leg works back towards the start.
    position = count - 0.25;
    for (int i = 0; i < MaxMoves && position >= 0 && !end; ++i)
        position = (i % 2) ? p_text->positionAbove(position, &end) : p_text->previousWordPosition(position, &end);
}

void readText(ZoPDFPage *p_page)
{
    ZoPDFPageText *text = p_page->text();
    if (!text || text->status() != ZoPDFPageText::StatusLoaded)
        return;
    const int count = text->charCount();
    // Every seventh character up to index 1995, at most 286 quads, samples a long page without
    // measuring all of it.
    for (int i = 0; i < count && i < 2000; i += 7) {
        QPolygonF quad;
        QRectF bounds;
        text->charQuad(i, &quad, &bounds);
    }
    QByteArray out;
    text->linesText(text->lines(), out);
    text->selectAll();
    text->selectedText(out);
    text->selectionLines();
    const QRectF box = p_page->box();
    // The rectangle runs from the page centre to one corner, a quarter of the page. The selection
    // made by selectAll() has not been cleared at this point.
    text->selectInRect(QRectF(box.center(), box.bottomRight()), true);
    text->selectionContains(box.center());
    text->textContains(box.center());
    text->mergeSelectionRanges();
    text->selectionLines();
    if (count > 0) {
        text->setSelection(count / 3, count - 1, true);
        text->selectedText(out);
        // Last index of the hit, kept inside short texts: 3 characters give 0 to 2, 5 or more give
        // 0 to 4.
        text->setSearchHit(0, std::min(count - 1, 4));
        text->searchHitBounds();
    }
    text->clearSelection();
    moveCaret(text);
}

void readAnnotations(ZoPDFDocument &p_document, ZoPDFPage *p_page)
{
    const FPDF_DOCUMENT document = p_document.engineDocument();
    const int index = p_page->index();
    QList<ZoPDFAnnotationHelper::PopupPair> pairs;
    ZoPDFAnnotationHelper::popupPairs(document, index, pairs);
    ZoPDFAnnotationHelper::annotationAt(document, index, p_page->box().center(), 4);
    // Declared outside the block so that the engine lock is released before the loop calls the
    // helpers.
    int count = 0;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        count = FPDFZoAnnot_Count(document, index);
    }
    for (int i = 0; i < count && i < 64; ++i) {
        FPDF_ZOANNOTATION annotation = nullptr;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            annotation = FPDFZoAnnot_Get(document, index, i);
        }
        if (!annotation)
            continue;
        ZoPDFAnnotationHelper::contents(annotation);
        ZoPDFAnnotationHelper::richText(annotation);
        ZoPDFAnnotationHelper::author(annotation);
        ZoPDFAnnotationHelper::stateText(annotation);
        ZoPDFAnnotationHelper::noteIconIndex(annotation);
        // Both popup lookups run for every annotation whatever its kind, so each also meets
        // annotations that have no such partner.
        ZoPDFAnnotationHelper::popupOfAnnotation(document, index, annotation);
        ZoPDFAnnotationHelper::annotationOfPopup(document, index, annotation);
        ZoPDFAnnotationStateHistory history;
        ZoPDFAnnotationHelper::collectStateHistory(history, document, annotation, index);
        QSet<FPDF_ZOANNOTATION> related;
        ZoPDFAnnotationHelper::collectRelatedAnnotations(document, index, annotation, true, related);
    }
}

void readOutline(ZoPDFDocument &p_document)
{
    const FPDF_DOCUMENT document = p_document.engineDocument();
    QSet<FPDF_BOOKMARK> seen;
    QList<FPDF_BOOKMARK> pending;
    // Queues the children of one item. A damaged file can link siblings or children in a ring, so
    // the walk stops at the first item already seen. The limit of 300 counts the whole outline,
    // not one level, which also guarantees that the loop emptying the queue ends.
    auto children = [&](FPDF_BOOKMARK p_parent) {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(document, p_parent);
             item && seen.size() < 300 && !seen.contains(item); item = FPDFBookmark_GetNextSibling(document, item)) {
            seen.insert(item);
            pending.append(item);
        }
    };
    // A null parent stands for the root, so this queues the top level.
    children(nullptr);
    while (!pending.isEmpty()) {
        const FPDF_BOOKMARK item = pending.takeLast();
        ZoPDFBookmarkHelper::title(item);
        ZoPDFBookmarkHelper::color(item);
        ZoPDFBookmarkHelper::namedDestination(item);
        ZoPDFBookmarkHelper::destination(document, item);
        children(item);
    }
    const int named = ZoPDFLinkHelper::namedDestinationCount(document);
    // Each name read by index is looked up again by that name, which exercises both directions.
    for (int i = 0; i < named && i < 32; ++i)
        ZoPDFLinkHelper::findNamedDestination(document, ZoPDFLinkHelper::namedDestinationName(document, i));
}

// The query: the page's first word of up to three letters.
QString firstWord(ZoPDFPage *p_page)
{
    ZoPDFPageText *text = p_page->text();
    if (!text || text->status() != ZoPDFPageText::StatusLoaded || text->charCount() <= 0)
        return QString();
    // The last index is inclusive, hence 2 for three characters. A text starting "A cat" selects
    // "A c", and the cut at the first space leaves "A". Leading blanks alone give an empty query.
    text->setSelection(0, std::min(text->charCount() - 1, 2), false);
    QByteArray bytes;
    text->selectedText(bytes);
    text->clearSelection();
    // The bytes are UTF-16, two to a unit, so 6 bytes make 3 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
        .simplified()
        .section(QLatin1Char(' '), 0, 0);
}

void search(ZoPDFDocument &p_document, const QString &p_query)
{
    for (bool forward : {true, false}) {
        ZoPDFDocumentTextSearchState state(p_query, 0, 0);
        for (int i = 0; i < MaxHits && !state.isFinished(); ++i) {
            // The same state goes into every call and holds the latest hit, so each call continues
            // the search. A new state is built for each direction.
            if (!p_document.findDocumentText(state, !forward, !forward, forward, false, nullptr))
                break;
            if (state.hit.isValid())
                p_document.showSearchHit(state.hit.page, state.hit.first, state.hit.last);
        }
        int hitPage = -1;
        p_document.searchHitRect(0, &hitPage);
        p_document.clearSearchHits();

        ZoPDFAnnotationTextSearchState comments(p_query, p_document.engineDocument(), nullptr, nullptr, 0, 0);
        for (int i = 0; i < MaxHits && !comments.isFinished(); ++i) {
            if (!p_document.findAnnotationText(comments, false, !forward, forward, false, nullptr))
                break;
        }
    }
}

// The middle of each loaded page's text blackened, then the document written to memory.
void blackenAndSave(ZoPDFDocument &p_document, int p_pages)
{
    for (int index = 0; index < p_pages; ++index) {
        const QSharedPointer<ZoPDFPage> page = p_document.getPage(index, false).toStrongRef();
        ZoPDFPageText *text = page ? page->text() : nullptr;
        if (!text || text->status() != ZoPDFPageText::StatusLoaded || text->charCount() <= 0)
            continue;
        const int count = text->charCount();
        // With 90 characters this selects 30 to 60. The selections stay in place on all the pages
        // until the single blackening call after the loop.
        text->setSelection(count / 3, 2 * count / 3, true);
    }
    QString kept;
    p_document.blackenSelectedText(&kept);
    QByteArray saved;
    // A refused save is an accepted outcome; only a saved file that fails to reopen, or has
    // another page count, aborts.
    if (!p_document.saveToMemory(&saved))
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // The engine reads from this buffer without copying it, so saved must outlive the reopened
    // document, which is closed before the function returns.
    FPDF_DOCUMENT reopened = FPDF_LoadMemDocument64(saved.constData(), static_cast<size_t>(saved.size()), nullptr);
    if (!reopened || FPDF_GetPageCount(reopened) != p_document.pageCount())
        std::abort();
    FPDF_CloseDocument(reopened);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    const QString path = inputPath();
    {
        // The file object's scope ends before the document is opened, so the data is flushed and
        // the file closed by then. Truncating removes the tail of a longer previous input.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(p_data), static_cast<qint64>(p_size)) !=
                static_cast<qint64>(p_size))
            std::abort();
    }
    ZoPDFDocument document(path, QString(), nullptr);
    if (document.loadStatus() != ZoPDFDocument::LoadOk)
        return 0;
    readOutline(document);
    QString query;
    const int pages = std::min(document.pageCount(), MaxPages);
    for (int index = 0; index < pages; ++index) {
        // The strong reference keeps the page alive for the whole iteration, as getPage() hands
        // out only a weak one.
        const QSharedPointer<ZoPDFPage> page = document.getPage(index, true).toStrongRef();
        if (!page || page->status() != ZoPDFPage::StatusLoaded)
            continue;
        // Scales the longer side to 64: a 612 by 792 page gets about 0.08. The inner maximum of 1
        // avoids dividing by zero on an empty page.
        page->render(64.0 / std::max(1.0, std::max(page->width(), page->height())), 0, nullptr, true, false, false,
                     nullptr, false);
        readText(page.data());
        readAnnotations(document, page.data());
        if (index == 0)
            query = firstWord(page.data());
    }
    // The query stays empty when the first page did not load or has no text, and "e" is searched
    // instead.
    if (document.pageCount() <= MaxSearchPages)
        search(document, query.isEmpty() ? QStringLiteral("e") : query);
    // Runs last because it changes the document, while the steps above read it as it was loaded.
    blackenAndSave(document, pages);
    return 0;
}
