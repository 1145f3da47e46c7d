// The comment-text search: the comments of a page are its (pop-up, annotation) pairs in the
// order the comment layer lists them; each comment's text is searched as a QTextDocument
// holds it, so that positions match what a pop-up shows.
#include "pdf/zopdfannotationtextsearch.h"

#include "app/zopdfgeneralprogressreporter.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrichtextdocument.h"
#include "pdf/zopdfsearchpagewalk.h"

#include <QMutexLocker>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

using PopupPair = ZoPDFAnnotationHelper::PopupPair;

// Where the pair stands in the page's list: -1 for an empty list, the list's size when the
// pair is not in it.
int indexOfPair(const QList<PopupPair> &p_pairs, const PopupPair &p_pair)
{
    if (p_pairs.isEmpty())
        return -1;
    const int index = p_pairs.indexOf(p_pair);
    // Both special results lie outside 0 to size - 1, so the loop in findNext searches nothing on
    // such a page and moves on to the next.
    return index < 0 ? p_pairs.size() : index;
}

// The comment's text: the annotation's own when it is a comment that has one, else the
// pop-up's; rich text before plain contents. *p_rich tells which of the two it is.
QString commentText(FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_annotation, bool *p_rich)
{
    // Held over both the choice of the source and the reading, so the annotation cannot change in
    // between under the same lock.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_ZOANNOTATION source = p_popup;
    // The Contents key only has to exist: an annotation whose contents are empty still counts as
    // the source, and the pop-up's text is not looked at.
    if (p_annotation && FPDFZoAnnot_IsCommentSubtype(FPDFZoAnnot_GetSubtype(p_annotation)) &&
        (FPDFZoAnnot_HasRichText(p_annotation) || FPDFZoAnnot_HasKey(p_annotation, "Contents")))
        source = p_annotation;
    *p_rich = false;
    if (!source)
        return QString();
    if (FPDFZoAnnot_HasRichText(source)) {
        *p_rich = true;
        return ZoPDFAnnotationHelper::richText(source);
    }
    return ZoPDFAnnotationHelper::contents(source);
}

} // namespace

ZoPDFAnnotationTextSearch::ZoPDFAnnotationTextSearch(ZoPDFDocument *p_document) : document(p_document)
{
}

ZoPDFAnnotationTextSearch::~ZoPDFAnnotationTextSearch() = default;

ZoPDFAnnotationTextSearchState ZoPDFAnnotationTextSearch::initialState(const QString &p_query,
                                                                       FPDF_DOCUMENT p_document, int p_page)
{
    QList<PopupPair> pairs;
    ZoPDFAnnotationHelper::popupPairs(p_document, p_page, pairs);
    // A page without comments gives a pair of null handles; the search can still start there and
    // move on to other pages.
    const PopupPair first = pairs.isEmpty() ? PopupPair(nullptr, nullptr) : pairs.first();
    return ZoPDFAnnotationTextSearchState(p_query, p_document, first.first, first.second, p_page, 0);
}

ZoPDFAnnotationTextSearchHit ZoPDFAnnotationTextSearch::findInAnnotation(const QString &p_query, int p_position,
                                                                         FPDF_ZOANNOTATION p_popup,
                                                                         FPDF_ZOANNOTATION p_annotation, int p_page,
                                                                         bool p_wholeWords, bool p_matchCase,
                                                                         bool p_forward)
{
    ZoPDFAnnotationTextSearchHit hit;
    if ((!p_popup && !p_annotation) || p_query.isEmpty() || p_page < 0)
        return hit;
    bool rich = false;
    const QString text = commentText(p_popup, p_annotation, &rich);
    if (text.isEmpty())
        return hit;

    ZoPDFRichTextDocument textDocument;
    ZoPDFRichTextDocument::loadCommentText(&textDocument, text, rich);
    // characterCount includes the final paragraph separator and is at least 1, so the upper bound
    // is never negative. For "note" it is 5, and the INT_MAX that findNext passes for a backward
    // search becomes 4, the end of the text.
    const int position = std::clamp(p_position, 0, textDocument.characterCount() - 1);
    QTextDocument::FindFlags flags;
    if (p_wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (p_matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (!p_forward)
        flags |= QTextDocument::FindBackward;
    const QTextCursor cursor = textDocument.find(p_query, position, flags);
    if (cursor.isNull())
        return hit;
    hit.popup = p_popup;
    hit.annotation = p_annotation;
    hit.page = p_page;
    hit.first = cursor.selectionStart();
    hit.last = cursor.selectionEnd();
    return hit;
}

// Resumes from the hit in p_state, or from the start position when there is none, and tries one
// comment after another through findInAnnotation until one has a hit. When a page is used up,
// ZoPDFSearchPageWalk::step leads to the next one. True means p_state.hit holds the new hit; false
// leaves it empty, and finished tells whether the round is complete. A finished state stays
// finished, so another search needs a fresh one.
bool ZoPDFAnnotationTextSearch::findNext(ZoPDFAnnotationTextSearchState &p_state, bool p_wholeWords,
                                         bool p_matchCase, bool p_forward, bool p_showProgress, QWidget *p_parent)
{
    // Copied before the reset because it is the place to go on from. The reset makes sure that no
    // early return leaves an old hit standing.
    const ZoPDFAnnotationTextSearchHit previous = p_state.hit;
    p_state.hit = ZoPDFAnnotationTextSearchHit();
    if (p_state.query.isEmpty() || p_state.finished || !p_state.document || !document)
        return false;
    FPDF_DOCUMENT engineDocument = document->engineDocument();
    if (!engineDocument)
        return false;

    const PopupPair startPair(p_state.startPopup, p_state.startAnnotation);
    QList<PopupPair> pairs;
    ZoPDFAnnotationHelper::popupPairs(engineDocument, p_state.startPage, pairs);
    // An empty start page gives -1, raised to 0 here for the comparisons with startIndex below.
    const int startIndex = std::max(indexOfPair(pairs, startPair), 0);

    const bool continuing = previous.isValid();
    int pageIndex = continuing ? previous.page : p_state.startPage;
    const PopupPair firstPair = continuing ? PopupPair(previous.popup, previous.annotation) : startPair;
    // A hit's last is the position after it: going on from there (or backwards from its first
    // position) finds the neighbouring hit, even one that directly follows.
    const int firstPosition = continuing ? (p_forward ? previous.last : previous.first) : p_state.startPosition;
    const int pageCount = document->pageCount();
    if (pageIndex < 0 || pageIndex >= pageCount)
        return false;

    const std::unique_ptr<ZoPDFGeneralProgressReporter> progress =
        ZoPDFSearchPageWalk::progress(p_showProgress, p_parent, tr("Searching comments on page"), pageCount);

    const int step = p_forward ? 1 : -1;
    bool firstPage = true;
    for (;;) {
        // Counts the pages walked, whichever the direction. Of 10 pages, forwards from 7 and
        // wrapped to 2 is 10 + 2 - 7 = 5; backwards from 2 and wrapped to 8 is -(-10 + 8 - 2) = 4.
        if (progress)
            progress->setValue(step * (pageCount * p_state.wrap + pageIndex - p_state.startPage));
        ZoPDFAnnotationHelper::popupPairs(engineDocument, pageIndex, pairs);
        int index;
        int firstSearched = -1;
        // Only the first page is entered in the middle, at the comment to resume from; later pages
        // are entered at their first comment, or at their last when going backwards.
        if (firstPage) {
            index = indexOfPair(pairs, firstPair);
            if (index >= 0 && index < pairs.size())
                firstSearched = index;
        } else {
            index = pairs.isEmpty() ? -1 : (p_forward ? 0 : pairs.size() - 1);
        }
        for (; index >= 0 && index < pairs.size(); index += step) {
            // Back on the start page after a wrap, the search ends at the comment where it began.
            // Forwards that comment is not searched again; backwards it is, since the part behind
            // the start position is still open. With startIndex 2 of 5, backwards takes 4, 3 and 2
            // and ends at 1.
            if (pageIndex == p_state.startPage &&
                ((p_forward && p_state.wrap > 0 && index >= startIndex) ||
                 (!p_forward && p_state.wrap < 0 && index < startIndex))) {
                p_state.finished = true;
                return false;
            }
            const PopupPair &pair = pairs.at(index);
            // The resume position belongs to one comment only. The others are searched from the
            // start of their text, or from its end going backwards, where INT_MAX is cut down to
            // the text's length.
            const int position = index == firstSearched ? firstPosition : (p_forward ? 0 : INT_MAX);
            firstSearched = -1;
            const ZoPDFAnnotationTextSearchHit hit = findInAnnotation(p_state.query, position, pair.first, pair.second,
                                                                      pageIndex, p_wholeWords, p_matchCase, p_forward);
            if (!hit.isValid())
                continue;
            // A hit that lies wholly before the start position was already within reach when the
            // search began, so reporting it would start a second round.
            if (pageIndex == p_state.startPage && !p_forward && p_state.wrap < 0 && pair == startPair &&
                hit.last <= p_state.startPosition) {
                p_state.finished = true;
                return false;
            }
            // Stored as the place where the next call resumes.
            p_state.hit = hit;
            ++p_state.hits;
            return true;
        }
        firstPage = false;

        // With no further page to walk to, the round is complete, and later calls with this state
        // return at once.
        if (!ZoPDFSearchPageWalk::step(pageIndex, p_state.wrap, pageCount, p_state.startPage, p_forward)) {
            p_state.finished = true;
            return false;
        }
    }
}
