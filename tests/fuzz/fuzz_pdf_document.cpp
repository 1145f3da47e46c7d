// Fuzz target: the document model over a file. The document opens the input as the viewer
// opens a file; the first pages load with their text layers, which group the characters into
// lines, select, search-highlight and move a caret over them; the annotations are read and
// searched the way the comment tools find them, and the outline and named destinations are
// read as the side menus read them. Each engine call takes the engine lock, as in the program.
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfannotationstatehistory.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "pdf/zopdfpage.h"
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

constexpr int MaxPages = 3;
constexpr int MaxMoves = 200;

QString inputPath()
{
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

void moveCaret(ZoPDFPageText *p_text)
{
    const int count = p_text->charCount();
    if (count <= 0)
        return;
    bool end = false;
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
        position = (i % 2) ? p_text->positionBelow(position, &end) : p_text->nextCharPosition(position, &end);
    }
    end = false;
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
    text->selectInRect(QRectF(box.center(), box.bottomRight()), true);
    text->selectionContains(box.center());
    text->textContains(box.center());
    text->mergeSelectionRanges();
    text->selectionLines();
    if (count > 0) {
        text->setSelection(count / 3, count - 1, true);
        text->selectedText(out);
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
    auto children = [&](FPDF_BOOKMARK p_parent) {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(document, p_parent);
             item && seen.size() < 300 && !seen.contains(item); item = FPDFBookmark_GetNextSibling(document, item)) {
            seen.insert(item);
            pending.append(item);
        }
    };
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
    for (int i = 0; i < named && i < 32; ++i)
        ZoPDFLinkHelper::findNamedDestination(document, ZoPDFLinkHelper::namedDestinationName(document, i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    const QString path = inputPath();
    {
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
    const int pages = std::min(document.pageCount(), MaxPages);
    for (int index = 0; index < pages; ++index) {
        const QSharedPointer<ZoPDFPage> page = document.getPage(index, true).toStrongRef();
        if (!page || page->status() != ZoPDFPage::StatusLoaded)
            continue;
        page->render(64.0 / std::max(1.0, std::max(page->width(), page->height())), 0, nullptr, true, false, false,
                     nullptr, false);
        readText(page.data());
        readAnnotations(document, page.data());
    }
    return 0;
}
