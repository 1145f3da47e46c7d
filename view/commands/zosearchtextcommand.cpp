// Text search through the ribbon's search field: the page text first, then the comments'
// texts, each continuing from the state the document keeps between two runs.
#include "view/commands/zosearchtextcommand.h"

#include "app/commands/zocommandids.h"
#include "app/commands/zomainsearchtextresults.h"
#include "app/zosettingvalue.h"
#include "pdf/zopdfannotationtextsearch.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Runs four variants of one command, of which next and previous share search(). That method gets
// the text from the ribbon through another command, takes up the stored state of each enabled kind
// or starts a new one at the current page, and tries the page text before the comments. A hit goes
// to showPageTextHit() or showCommentHit(), which bring it into view under a StateLock and then
// store the state the next request continues from. When there is no hit, the states of the
// searched kinds are replaced by fresh ones.
constexpr int FocusVariant = 0;
constexpr int NextVariant = 1;
constexpr int PreviousVariant = 2;
constexpr int ResetVariant = 3;

bool boolSetting(const char *p_key)
{
    return zoSettingValue(QString::fromLatin1(p_key)).toBool();
}

// Holds one kind of the document's stored search state against replacement while the view
// moves to a hit: a page change resets the stored states.
class StateLock
{
public:
    // Keeps a plain pointer, so the document must outlive the lock. The flag picks the page-text
    // state (true) or the comment state (false).
    StateLock(ZoPDFDocument *p_document, bool p_pageText) : document(p_document), pageText(p_pageText)
    {
        if (pageText)
            document->lockDocumentTextSearchState();
        else
            document->lockAnnotationTextSearchState();
    }
    // Releases the same kind that the constructor locked; since both members are const, the two
    // calls can't drift apart.
    ~StateLock()
    {
        if (pageText)
            document->unlockDocumentTextSearchState();
        else
            document->unlockAnnotationTextSearchState();
    }
    // A copy would unlock a second time for a single lock.
    StateLock(const StateLock &) = delete;
    StateLock &operator=(const StateLock &) = delete;

private:
    ZoPDFDocument *const document;
    const bool pageText;
};

} // namespace

// The variant is the offset from SearchBase, so the ids must follow the order of the constants
// above: SearchBase + 2 is the search for the previous hit.
ZoSearchTextCommand::ZoSearchTextCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::SearchBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoSearchTextCommand::~ZoSearchTextCommand() = default;

int ZoSearchTextCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;

    switch (variantValue) {
    case FocusVariant:
        // The search field is reached only through the command manager; any result but ResultDone
        // becomes ResultNothingDone.
        return view->commandManager()->executeCommand(ZoCommandIds::FocusSearchField) == ResultDone
                   ? ResultDone
                   : ResultNothingDone;
    case ResetVariant:
        return reset(view);
    case NextVariant:
    case PreviousVariant:
        return search(view, variantValue == NextVariant);
    default:
        return ResultNothingDone;
    }
}

// Empties the search field first and gives up if that fails, so the document's search states and
// marked hits stay as they were. The repaint needs an active single view, but the reset counts as
// done without one.
int ZoSearchTextCommand::reset(ZoPDFDocumentView *p_view)
{
    if (p_view->commandManager()->executeCommand(ZoCommandIds::ClearSearchText) != ResultDone)
        return ResultNothingDone;
    ZoPDFDocument *document = p_view->pdfDocument();
    if (!document)
        return ResultNothingDone;
    document->resetDocumentTextSearch();
    document->clearSearchHits();
    document->resetAnnotationTextSearch();
    if (ZoPDFDocumentSingleView *single = p_view->activeSingleView())
        single->requestRepaint(true);
    return ResultDone;
}

// Returns ResultNothingDone when the search can't start: no field, no text, no document, no
// current page or no kind enabled. Once it has started it returns ResultDone, even when nothing is
// found.
int ZoSearchTextCommand::search(ZoPDFDocumentView *p_view, bool p_forward)
{
    ZoMainSearchTextResults field;
    if (p_view->commandManager()->executeCommand(ZoCommandIds::GetSearchText, nullptr, &field) != ResultDone)
        return ResultNothingDone;
    const QString text = field.searchText;
    if (text.isEmpty()) {
        execMessageBox(p_view->window(), tr("Warning"), tr("Enter text to search first."), ZoMessageBoxOk,
                       ZoMessageBoxWarning);
        return ResultNothingDone;
    }
    ZoPDFDocument *document = p_view->pdfDocument();
    ZoPDFDocumentSingleView *single = p_view->activeSingleView();
    // A new search begins at the current page, so a negative page number leaves it no place to
    // start.
    if (!document || !single || single->actualPageNr() < 0)
        return ResultNothingDone;

    const bool matchCase = boolSetting("search/match_case");
    const bool wholeWords = boolSetting("search/match_whole_words");
    const bool pageText = boolSetting("search/search_doc_text");
    const bool comments = boolSetting("search/search_annot_text");
    if (!pageText && !comments) {
        execMessageBox(p_view->window(), tr("Warning"),
                       tr("No results possible. In the search options, select where to perform the search first."),
                       ZoMessageBoxOk, ZoMessageBoxWarning);
        return ResultNothingDone;
    }

    ZoPDFDocumentTextSearchState textState;
    if (pageText) {
        textState = document->documentTextSearchState();
        // Only the query text is compared. The same text continues from the stored place; another
        // text, or no valid state, starts at the page now shown.
        if (!textState.isValid() || textState.query != text)
            textState = ZoPDFDocumentTextSearchState(text, single->actualPageNr(), 0);
    } else {
        // Drops what an earlier run left behind, so that old hits don't stay marked after page
        // text was switched off in the options.
        document->resetDocumentTextSearch();
        document->clearSearchHits();
    }

    ZoPDFAnnotationTextSearchState commentState;
    if (comments) {
        commentState = document->annotationTextSearchState();
        // As for page text, a changed query starts anew, but the first state is worked out from
        // the engine's document and the current page.
        if (!commentState.isValid() || commentState.query != text)
            commentState =
                ZoPDFAnnotationTextSearch::initialState(text, document->engineDocument(), single->actualPageNr());
    } else {
        document->resetAnnotationTextSearch();
    }

    if (pageText) {
        const bool ok = document->findDocumentText(textState, wholeWords, matchCase, p_forward, true, single);
        // All four conditions are needed: a pass that came round to its start is finished and must
        // fall through to the comments instead of showing a hit.
        if (ok && textState.isValid() && !textState.isFinished() && textState.hit.isValid()) {
            showPageTextHit(document, single, textState);
            return ResultDone;
        }
    }
    // Reached only when the page text gave no hit, since a hit returns above; until then the
    // comment search is not advanced.
    if (comments) {
        const bool ok = document->findAnnotationText(commentState, wholeWords, matchCase, p_forward, true, single);
        if (ok && commentState.isValid() && !commentState.isFinished() && commentState.hit.isValid()) {
            showCommentHit(p_view, document, single, commentState);
            return ResultDone;
        }
    }

    // No further hit. Once every searched kind came round to where it started, the user
    // hears how the whole pass went; either way the next request starts afresh.
    const bool textDone = !pageText || textState.isFinished();
    // A kind that is not searched counts as done. With page text alone enabled, a finished
    // textState is enough for the closing message; a search that failed before finishing gives
    // none.
    const bool commentsDone = !comments || commentState.isFinished();
    if (textDone && commentsDone) {
        // Adds up the whole pass: 3 hits in the page text and 2 in comments make 5, so the message
        // speaks of no more matches; a sum of 0 says there were none.
        const int matches = (pageText ? textState.hitCount() : 0) + (comments ? commentState.hitCount() : 0);
        const QString message = matches >= 1
                                    ? tr("The document was searched completely. No more matches were found.")
                                    : tr("The document was searched completely. No matches were found.");
        execMessageBox(p_view->window(), tr("Information"), message, ZoMessageBoxOk, ZoMessageBoxInformation);
    }
    if (pageText) {
        document->clearSearchHits();
        document->setDocumentTextSearchState(ZoPDFDocumentTextSearchState());
        single->requestRepaint(true);
    }
    if (comments) {
        document->setAnnotationTextSearchState(ZoPDFAnnotationTextSearchState());
        single->requestRepaint(true);
    }
    return ResultDone;
}

// Marks the hit, maps its rectangle from PDF user space to layout pixels and scrolls there. When
// no valid rectangle results, scrolling is left out, but the state is still stored, so the next
// request moves on from this hit.
void ZoSearchTextCommand::showPageTextHit(ZoPDFDocument *p_document, ZoPDFDocumentSingleView *p_single,
                                          const ZoPDFDocumentTextSearchState &p_state)
{
    {
        StateLock lock(p_document, true);
        p_document->showSearchHit(p_state.hit.page, p_state.hit.first, p_state.hit.last);
        int hitPage = -1;
        const QRectF pageRect = p_document->searchHitRect(p_state.hit.page, &hitPage).normalized();
        if (hitPage >= 0 && pageRect.isValid()) {
            const QPointF a = p_single->mapPoint(pageRect.topLeft(), Graph::SpacePDFUserSpace,
                                                 Graph::SpaceLayoutPixels, &hitPage);
            const QPointF b = p_single->mapPoint(pageRect.bottomRight(), Graph::SpacePDFUserSpace,
                                                 Graph::SpaceLayoutPixels, &hitPage);
            // A mapping that flips or turns the page can swap the corners; without normalized()
            // the size could be negative and isValid() would reject the rectangle.
            const QRectF layoutRect = QRectF(a, b).normalized();
            if (layoutRect.isValid()) {
                // Outside continuous mode the hit's page has to be made current before the view
                // can scroll to it. Variant 2 is the jump to a given page, and the lock keeps that
                // page change from resetting the search.
                if (!p_single->isContinuousViewMode() && hitPage != p_single->actualPageNr())
                    p_single->goToPage(2, hitPage, false, true, false);
                p_single->ensureVisible(layoutRect);
            }
        }
    }
    p_single->requestRepaint(true);
    // Stored only after the inner block has ended: while the lock is held, the state is guarded
    // against replacement.
    p_document->setDocumentTextSearchState(p_state);
}

// Opens the popup holding the hit, brings it into view in the given pane and selects the found
// text. The selection comes last, as it names only a text range and relies on the popup activated
// before. Without a popup manager nothing is shown, yet the state still advances.
void ZoSearchTextCommand::showCommentHit(ZoPDFDocumentView *p_view, ZoPDFDocument *p_document,
                                         ZoPDFDocumentSingleView *p_single,
                                         const ZoPDFAnnotationTextSearchState &p_state)
{
    {
        StateLock lock(p_document, false);
        if (ZoPDFCommentPopupManagerInterface *popups = p_view->commentPopupManager()) {
            const ZoPDFAnnotationTextSearchHit &hit = p_state.hit;
            popups->activatePopup(hit.popup, hit.page, true);
            popups->ensurePopupVisible(p_single, hit.popup, hit.page);
            popups->selectText(hit.first, hit.last);
        }
    }
    p_single->requestRepaint(true);
    // Comes after the lock's block, for the same reason as in showPageTextHit().
    p_document->setAnnotationTextSearchState(p_state);
}
