// The text selection tools: dragging, the double click, the caret and its keys, and what a
// selection becomes (comments, links, blackening).
#include "interaction/tools/zopdftextselecttool.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zosettingvalue.h"
#include "pdf/zocursor.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfpagetext.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolformatting.h"
#include "view/zopdftoolmanager.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

using Graph = ZoPDFDocSingleViewTransformGraph;
namespace Id = ZoCommandIds;

namespace {

// The position just behind a character: the integer part names the character, a fraction
// from .5 its right edge.
constexpr double RightEdge = 0.99999;
// Right behind the last character of a page, when the caret comes from the next page.
constexpr double BeforePageEnd = 0.00001;
// Long kept text still fits the box that names it.
constexpr int KeptTextShownMax = 4000;

// One flag for the whole process: the warning is shown at most once per program run.
bool blackeningWarningShown = false;

// qFuzzyCompare is relative and fails next to zero: 0.0 and 1e-13 differ for it, while the second
// test takes both as null and so as equal.
bool sameCoordinate(double p_a, double p_b)
{
    return qFuzzyCompare(p_a, p_b) || (qFuzzyIsNull(p_a) && qFuzzyIsNull(p_b));
}

// Gives a null pointer for no document or a negative index, and textOf() passes that on as null,
// so callers test the text alone.
QSharedPointer<ZoPDFPage> loadPage(ZoPDFDocument *p_document, int p_index)
{
    if (!p_document || p_index < 0)
        return {};
    return p_document->getPage(p_index, true).toStrongRef();
}

ZoPDFPageText *textOf(const QSharedPointer<ZoPDFPage> &p_page)
{
    return p_page ? p_page->text() : nullptr;
}

// Everything that is not one of the four markup kinds ends as a link, so a new markup kind needs
// its own case here.
int subtypeOfKind(int p_kind)
{
    switch (p_kind) {
    case ZoPDFTextSelectTool::HighlightText:
        return FPDF_ANNOT_HIGHLIGHT;
    case ZoPDFTextSelectTool::UnderlineText:
        return FPDF_ANNOT_UNDERLINE;
    case ZoPDFTextSelectTool::SquigglyText:
        return FPDF_ANNOT_SQUIGGLY;
    case ZoPDFTextSelectTool::StrikeOutText:
        return FPDF_ANNOT_STRIKEOUT;
    default:
        return FPDF_ANNOT_LINK;
    }
}

// Each pair becomes one entity, in the order given, and the report names the tool as its source.
// Callers send it for lists that are not empty.
void dispatchReport(ZoPDFDocumentView *p_view, ZoPDFToolId p_tool, int p_changeKind,
                    const QList<QPair<FPDF_ZOANNOTATION, int>> &p_annotations)
{
    QList<ZoReportEntity *> entities;
    for (const auto &annotation : p_annotations)
        entities << new ZoFPDFZoAnnotationReportEntity(annotation.first, annotation.second);
    const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, p_tool), p_changeKind,
                                   ZoPDFChangeReport::Annotations, entities, nullptr);
    p_view->dispatchChangeReport(report);
}

} // namespace

// The variant is kept for the markup kinds and the link alone; plain selection and blackening
// ignore it. It decides in createFromSelection() whether popups are made and the hand tool takes
// over.
ZoPDFTextSelectTool::ZoPDFTextSelectTool(int p_type, bool p_variant, ZoPDFDocumentView *p_documentView)
    : ZoPDFTool(toolIdOf(p_type, p_variant), p_documentView), type(p_type),
      variantOn(p_variant && p_type >= HighlightText && p_type <= LinkText)
{
    blinkTimer.setInterval(BlinkIntervalMs);
    connect(&blinkTimer, &QTimer::timeout, this, &ZoPDFTextSelectTool::onBlinkTimerTimeout);
    // Select all, deselect and copy belong to the plain tool; the other kinds use up their
    // selection on release. Without a document view there is no command manager to create the
    // actions.
    if (type != PlainSelection || !p_documentView)
        return;
    struct ActionRow
    {
        ZoCommandId command;
        const char *text;
        QKeySequence shortcut;
    };
    // QT_TR_NOOP just marks the texts for translation; tr() in the loop looks them up.
    const ActionRow rows[] = {{Id::SelectAllText, QT_TR_NOOP("Select all"), QKeySequence(QKeySequence::SelectAll)},
                              {Id::DeselectAllText, QT_TR_NOOP("Deselect all"), QKeySequence(tr("Ctrl+D"))},
                              {Id::CopySelectedText, QT_TR_NOOP("Copy"), QKeySequence(QKeySequence::Copy)}};
    for (const ActionRow &row : rows) {
        QAction *action =
            p_documentView->commandManager()->createCommandAction(row.command, QIcon(), tr(row.text), false, 0);
        // The tool becomes the parent, so the actions are deleted with it. The widget context
        // keeps the shortcuts to the widget that holds the actions and has the focus, so a text
        // field elsewhere keeps its own Ctrl+C.
        action->setParent(this);
        action->setShortcut(row.shortcut);
        action->setShortcutContext(Qt::WidgetShortcut);
        toolActions << action;
    }
}

ZoPDFTextSelectTool::~ZoPDFTextSelectTool() = default;

ZoPDFToolId ZoPDFTextSelectTool::toolIdOf(int p_type, bool p_variant)
{
    switch (p_type) {
    case HighlightText:
    case UnderlineText:
    case SquigglyText:
    case StrikeOutText:
        // The markup kinds take two ids each, plain before variant: kind 1 has PlainToolId + 1 and
        // + 2, kind 2 has + 3 and + 4, kind 4 has + 7 and + 8. The link and blackening have one id
        // whatever the variant.
        return PlainToolId + 2 * p_type - 1 + (p_variant ? 1 : 0);
    case LinkText:
        return 16;
    case BlackenText:
        return BlackenToolId;
    default:
        return PlainToolId;
    }
}

// Inverts toolIdOf() by trying the types and variants in turn, so the ids are written down in one
// place. Where both variants share an id, the plain one is tried first and wins. Null means that
// the id is not one of these tools; otherwise the caller gets a new object.
ZoPDFTextSelectTool *ZoPDFTextSelectTool::create(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView)
{
    for (int type = PlainSelection; type <= BlackenText; ++type) {
        for (bool variant : {false, true}) {
            if (toolIdOf(type, variant) == p_id)
                return new ZoPDFTextSelectTool(type, variant, p_documentView);
        }
    }
    return nullptr;
}

bool ZoPDFTextSelectTool::wasBlackeningWarningShown()
{
    return blackeningWarningShown;
}

void ZoPDFTextSelectTool::resetBlackeningWarning()
{
    blackeningWarningShown = false;
}

// ---- Records, cursor and hover

void ZoPDFTextSelectTool::resetRecords()
{
    // Forgets the ends and the caret but leaves the selection in the document. Where that must go
    // too, clearSelection() has to run as well.
    anchorPoint = ZoPDFTextSelectPoint();
    endPoint = ZoPDFTextSelectPoint();
    caretShown = false;
    blinkOff = false;
    caretPage = -1;
    caretPos = -1.0;
    caretLine = QLineF();
}

void ZoPDFTextSelectTool::repaint(bool p_full)
{
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint(p_full, p_full);
}

void ZoPDFTextSelectTool::updateHover(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint)
{
    // Cleared first, so that a point beside the pages or on a page without text counts as not over
    // text.
    overText = false;
    if (!p_view)
        return;
    int page = p_view->pageAt(p_viewPoint);
    if (page < 0)
        return;
    const QPointF pagePoint = p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page);
    const QSharedPointer<ZoPDFPage> loaded = loadPage(p_view->pdfDocument(), page);
    if (ZoPDFPageText *text = textOf(loaded))
        overText = text->textContains(pagePoint);
}

void ZoPDFTextSelectTool::updateCursor(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view)
        return;
    Qt::CursorShape shape = overText ? Qt::IBeamCursor : Qt::ArrowCursor;
    // During a drag the mode chosen at the press decides the shape, so the cursor does not flicker
    // between text and gaps.
    if (dragging)
        shape = dragMode == AreaMode ? Qt::CrossCursor : Qt::IBeamCursor;
    p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(shape));
}

void ZoPDFTextSelectTool::mapSelectPoint(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint,
                                         ZoPDFTextSelectPoint *p_point) const
{
    // Fills the position in its three spaces and the page, but not charPos, which keeps its old
    // value: the caller has to set it.
    p_point->viewPos = p_viewPoint;
    p_point->layoutPos = p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpaceLayoutPixels);
    int page = -1;
    p_point->pagePos = p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page, true);
    ZoPDFDocument *document = p_view->pdfDocument();
    // A page outside the document is stored as -1, which applySelection() takes as a missing end.
    p_point->pageIndex = document && page >= 0 && page < document->pageCount() ? page : -1;
}

// With p_nearest a point beside the characters still gets a position, as a drag needs. Returns
// -1.0 when there is no view, page or text.
double ZoPDFTextSelectTool::charPositionAt(int p_page, const QPointF &p_pagePoint, bool p_nearest) const
{
    ZoPDFDocumentSingleView *view = currentSingleView();
    if (!view)
        return -1.0;
    const QSharedPointer<ZoPDFPage> page = loadPage(view->pdfDocument(), p_page);
    ZoPDFPageText *text = textOf(page);
    return text ? text->charPositionAt(p_pagePoint, p_nearest, p_nearest) : -1.0;
}

// ---- Selection

void ZoPDFTextSelectTool::applySelection(bool p_updateCaret)
{
    // True derives the caret from the new selection, as for the mouse. The arrow keys pass false,
    // because they have placed the caret themselves and it must stay there.
    if (p_updateCaret) {
        caretShown = false;
        blinkOff = false;
        caretPage = -1;
        caretPos = -1.0;
        caretLine = QLineF();
    }
    ZoPDFDocumentSingleView *view = currentSingleView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    // The selection is rebuilt from the two ends on each call, so the old one goes first;
    // otherwise a shrinking drag would leave characters selected. This also runs when an end is
    // missing, which is how clearSelection() empties the document.
    if (document)
        document->clearTextSelection();
    setCommandStates(false, false);
    if (!view || !document || anchorPoint.pageIndex < 0 || endPoint.pageIndex < 0)
        return;

    // The ends are put in document order without changing which one is the anchor. An anchor on
    // page 3 with the end on page 1 is reversed, and so is an anchor at 12.4 with the end at 5.6
    // on one page. Without character positions, as in area mode, the pages alone decide.
    const bool reversed = endPoint.pageIndex < anchorPoint.pageIndex ||
                          (endPoint.pageIndex == anchorPoint.pageIndex && anchorPoint.charPos >= 0.0 &&
                           endPoint.charPos >= 0.0 && anchorPoint.charPos > endPoint.charPos);
    const ZoPDFTextSelectPoint &first = reversed ? endPoint : anchorPoint;
    const ZoPDFTextSelectPoint &last = reversed ? anchorPoint : endPoint;

    if (dragMode == AreaMode) {
        // Layout space is common to all the pages, so one rectangle can span several of them and
        // is cut into a part for each page cell it meets.
        const QRectF area = QRectF(anchorPoint.layoutPos, endPoint.layoutPos).normalized();
        const ZoPDFPageLayout &layout = view->pageLayout();
        for (int i = first.pageIndex; i <= last.pageIndex && i < layout.cells.size(); ++i) {
            const QRectF part = area.intersected(layout.cells[i].rect);
            if (part.isEmpty())
                continue;
            // All four corners are mapped, because y points up in page space and corners change
            // their roles there; the bounding rectangle is upright again whichever way they come
            // out.
            QPolygonF corners;
            for (const QPointF &corner : {part.topLeft(), part.topRight(), part.bottomLeft(), part.bottomRight()}) {
                int page = i;
                corners << view->mapPoint(corner, Graph::SpaceLayoutPixels, Graph::SpacePDFUserSpace, &page);
            }
            if (ZoPDFPageText *text = textOf(loadPage(document, i)))
                text->selectInRect(corners.boundingRect(), false);
        }
    } else if (first.charPos >= 0.0 && last.charPos >= 0.0) {
        for (int i = first.pageIndex; i <= last.pageIndex; ++i) {
            const QSharedPointer<ZoPDFPage> page = loadPage(document, i);
            ZoPDFPageText *text = textOf(page);
            if (!text)
                continue;
            // The first page starts at its position and the last one stops at its own; pages
            // between are taken from 0 to behind their last character.
            const double start = i == first.pageIndex ? first.charPos : 0.0;
            const double stop = i == last.pageIndex ? last.charPos : text->charCount() - 1 + RightEdge;
            // Positions are rounded to gaps between characters, and the last index is inclusive.
            // From 2.3 to 6.7 gives 2 and 7 - 1, so characters 2 to 6; a start of 2.6 leaves out
            // character 2, an end of 6.3 leaves out character 6. On a whole page of 100 characters
            // the stop of 99.99999 gives 99.
            text->setSelection(qRound(start), qRound(stop) - 1, false);
        }
    }

    if (type == PlainSelection && p_updateCaret) {
        // The caret follows what the pages really selected, since that may differ from the raw
        // positions. The end gets RightEdge added to stand behind its character.
        double s = -1.0;
        double e = -1.0;
        if (ZoPDFPageText *text = textOf(loadPage(document, first.pageIndex)); text && text->hasSelection())
            s = text->selectionStart();
        if (ZoPDFPageText *text = textOf(loadPage(document, last.pageIndex)); text && text->hasSelection())
            e = text->selectionEnd() + RightEdge;
        // A plain click selects nothing, so the positions of the two ends stand in for the missing
        // range.
        if (dragMode == TextMode && (s < 0.0 || e < 0.0)) {
            s = first.charPos;
            e = last.charPos;
        }
        // After a forward text drag the caret is at the end, after a backward or area one at the
        // start. Page and position are kept even while the caret is hidden, so that the arrow keys
        // can go on from there.
        const bool atEnd = dragMode == TextMode && !reversed;
        caretPage = atEnd ? last.pageIndex : first.pageIndex;
        caretPos = atEnd ? e : s;
        // The caret shows when both ends round to the same gap. A click at 4.2 gives 4 and 4;
        // selecting character 4 gives 4 and 4.99999, which rounds to 5, so it stays hidden.
        caretShown = first.pageIndex >= 0 && last.pageIndex >= 0 && s >= 0.0 && e >= 0.0 &&
                     first.pageIndex == last.pageIndex && qRound(s) == qRound(e);
        updateCaretSegment();
    }
    setCommandStates(!caretShown, false);
}

void ZoPDFTextSelectTool::updateCaretSegment()
{
    // Works from caretPage and caretPos, which must be set before. The line is kept in page space,
    // so scrolling and zooming do not make it stale; paint() maps it to pixels. It stays null when
    // there is no caret line, and then nothing is drawn.
    caretLine = QLineF();
    ZoPDFDocumentSingleView *view = currentSingleView();
    if (!view || caretPage < 0 || caretPos < 0.0)
        return;
    ZoPDFPageText *text = textOf(loadPage(view->pdfDocument(), caretPage));
    QLineF line;
    if (text && text->caretLine(caretPos, &line))
        caretLine = line;
}

void ZoPDFTextSelectTool::setCommandStates(bool p_hasSelection, bool p_allSelected)
{
    // The commands belong to the plain tool, so the calls that the other kinds make through
    // applySelection() end here.
    ZoPDFDocumentView *view = documentView();
    if (type != PlainSelection || !view)
        return;
    ZoCommandManager *manager = view->commandManager();
    manager->setCommandEnabled(Id::SelectAllText, !p_allSelected);
    manager->setCommandEnabled(Id::DeselectAllText, p_hasSelection);
    manager->setCommandEnabled(Id::CopySelectedText, p_hasSelection);
}

void ZoPDFTextSelectTool::selectAll()
{
    ZoPDFDocumentView *owner = documentView();
    ZoPDFDocumentSingleView *view = currentSingleView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!owner || !isActive() || !view || !document)
        return;
    owner->loadAllPages();
    const int count = document->pageCount();
    if (count > 0) {
        dragMode = TextMode;
        anchorPoint = ZoPDFTextSelectPoint();
        endPoint = ZoPDFTextSelectPoint();
        // Trailing pages without text cannot hold the end, so it moves back to the last page that
        // has some. If that page has 120 characters, the end is 119.99999, which applySelection()
        // rounds to 120 and turns into the last index 119. With no text at all both ends stay
        // empty.
        const int lastWithText =
            document->pageCharCount(count - 1) > 0 ? count - 1 : document->previousPageWithText(count - 1);
        if (lastWithText >= 0) {
            anchorPoint.pageIndex = 0;
            anchorPoint.charPos = 0.0;
            endPoint.pageIndex = lastWithText;
            endPoint.charPos = document->pageCharCount(lastWithText) - 1 + RightEdge;
        }
    }
    applySelection(true);
    repaint(false);
    // Has to come after applySelection(), which enables \"Select all\" again.
    setCommandStates(true, true);
}

void ZoPDFTextSelectTool::clearSelection()
{
    ZoPDFDocumentSingleView *view = currentSingleView();
    if (!view)
        return;
    // Empty ends make applySelection() clear the document, the caret and the commands. The toolbar
    // comes last: it checks the text for a selection and is withdrawn when it finds none.
    anchorPoint = ZoPDFTextSelectPoint();
    endPoint = ZoPDFTextSelectPoint();
    dragMode = TextMode;
    applySelection(true);
    repaint(false);
    updateToolbarRequest(view, false, QPointF());
}

// ---- What a selection becomes

void ZoPDFTextSelectTool::applyToSelection(int p_kind)
{
    // Lets the plain tool turn its selection into a comment, link or blackening without a change
    // of tool first. Other tools ignore the call, as they commit their own kind on release.
    if (type == PlainSelection && p_kind != 0)
        commitSelection(true, p_kind);
}

void ZoPDFTextSelectTool::commitSelection(bool p_useKind, int p_kind)
{
    // A mouse release commits the tool's own type, a command on the plain selection the kind it
    // names. Plain selection itself and numbers outside the kinds are refused.
    const int kind = p_useKind ? p_kind : type;
    if (kind <= PlainSelection || kind > BlackenText)
        return;
    if (kind == BlackenText)
        blackenSelection();
    else
        createFromSelection(kind, p_useKind);
}

QColor ZoPDFTextSelectTool::commitColor(bool p_useKind, int p_kind) const
{
    ZoPDFDocumentView *view = documentView();
    const ZoPDFToolFormatting *formatting =
        view ? view->toolManager()->toolFormatting(ZoPDFToolManager::CommentFormattingKey) : nullptr;
    // Transparent to begin with, so that a missing formatting fails the alpha test below and a
    // markup gets its default colour.
    QColor color(Qt::transparent);
    bool automatic = false;
    if (formatting) {
        automatic = formatting->strokeColor().type == ZoPDFColorTypeAutomatic;
        color = formatting->effectiveStrokeColor();
    }
    if (p_kind == LinkText)
        return color;
    // A markup always shows: with no colour of its own (a shape tool may have left the
    // stroke at None) it takes the colour its kind has by default.
    if ((p_useKind && automatic) || color.alpha() == 0)
        return ZoPDFAnnotationHelper::defaultColor(subtypeOfKind(p_kind));
    return color;
}

void ZoPDFTextSelectTool::createFromSelection(int p_kind, bool p_useKind)
{
    ZoPDFDocumentView *owner = documentView();
    ZoPDFDocumentSingleView *view = currentSingleView();
    ZoPDFDocument *document = owner ? owner->pdfDocument() : nullptr;
    QList<QPair<FPDF_ZOANNOTATION, int>> made;
    // The annotations are made from the selection held in the document, so this must come before
    // clearSelection() further down.
    if (document) {
        // Kinds 1 to 4 are the selection's markup kinds; a link takes no colour.
        document->createAnnotationsFromSelection(p_kind, made, commitColor(p_useKind, p_kind));
        if (p_kind != LinkText) {
            for (const auto &annotation : made)
                ZoPDFAnnotationHelper::updateAppearance(document->engineDocument(), annotation.first, false);
        }
    }
    // The annotations are announced before their popups, so receivers know the parent first. An
    // empty selection makes nothing and sends no report.
    if (!made.isEmpty())
        dispatchReport(owner, id(), ZoPDFChangeReport::Created, made);

    if (variantOn && document && !made.isEmpty()) {
        QList<QPair<FPDF_ZOANNOTATION, int>> popups;
        for (const auto &annotation : made) {
            // Annotations whose popup cannot be created are passed over. The last popup that was
            // made is the one brought into view.
            if (FPDF_ZOANNOTATION popup = ZoPDFAnnotationHelper::createPopup(
                    document->engineDocument(), annotation.second, annotation.first, true, nullptr))
                popups << qMakePair(popup, annotation.second);
        }
        if (!popups.isEmpty()) {
            dispatchReport(owner, id(), ZoPDFChangeReport::Created, popups);
            if (ZoPDFCommentPopupManagerInterface *popupManager = owner->commentPopupManager())
                popupManager->ensurePopupVisible(owner->activeSingleView(), popups.last().first, popups.last().second);
        }
    }

    if (view)
        clearSelection();
    // A link or variant is a single action that ends with the hand tool, while the plain markup
    // tools stay active for the next selection.
    const bool handOver = p_kind == LinkText || variantOn;
    if (owner && handOver)
        owner->toolManager()->setActiveTool(ZoPDFTool::HandTool);
    // Sent after the change of tool, so the switch cannot undo the new selection. Of several
    // annotations the last one is named, and id() is still this tool's.
    if (owner && handOver && !made.isEmpty())
        dispatchReport(owner, id(), ZoPDFChangeReport::SelectionChanged, {made.last()});
}

void ZoPDFTextSelectTool::blackenSelection()
{
    ZoPDFDocumentSingleView *view = currentSingleView();
    ZoPDFDocument *document = documentView() ? documentView()->pdfDocument() : nullptr;
    if (document) {
        bool selected = false;
        // Stops at the first page that has selected text. With none, there is no warning, no
        // blackening and no message, as the result then counts as done.
        for (int i = 0; i < document->pageCount() && !selected; ++i) {
            const QSharedPointer<ZoPDFPage> page = document->getPage(i, false).toStrongRef();
            ZoPDFPageText *text = page ? page->heldText() : nullptr;
            selected = text && text->hasSelection();
        }
        // Whatever the way here, the user hears that this cannot be undone before the
        // first blackening, not only when picking the blackening tool.
        if (selected)
            showBlackeningWarning();
        QString kept;
        const int result = selected ? document->blackenSelectedText(&kept) : int(ZoPDFDocument::BlackenDone);
        if (result != ZoPDFDocument::BlackenDone) {
            QString text = ZoPDFDocument::blackenResultText(result);
            if (!kept.isEmpty()) {
                // A text of 4000 characters is shown whole; one of 4001 is cut to its first 4000
                // and an ellipsis.
                if (kept.size() > KeptTextShownMax)
                    kept = kept.left(KeptTextShownMax) + QChar(0x2026);
                text += QStringLiteral("\n\n") + tr("Text still in the document:") + QStringLiteral("\n") + kept;
            }
            // The kept text is the document's: shown as plain text, never as markup.
            execMessageBox(view ? view->window() : nullptr, tr("Warning"), text, ZoMessageBoxOk, ZoMessageBoxWarning,
                           QSize(0, 0), !kept.isEmpty(), Qt::PlainText);
        }
    }
    // The selection goes whatever the result was, so a failed blackening has to be selected anew.
    clearSelection();
}

void ZoPDFTextSelectTool::showBlackeningWarning()
{
    const QString key = QStringLiteral("warnings/show_blackening_no_undo_info");
    // Two conditions silence the warning: the saved setting, which lasts, and the flag, which
    // lasts for this run unless resetBlackeningWarning() clears it.
    if (!zoSettingValue(key).toBool() || blackeningWarningShown)
        return;
    // Set before the box opens, so that a second call while it is open returns above and does not
    // open another.
    blackeningWarningShown = true;
    const QString text =
        tr("Please note that blackening of text cannot be undone.") + QStringLiteral("\n\n") +
        tr("Right after selecting text to be blackened, it will be completely deleted from the document and marked "
           "with black boxes. ") +
        tr("If you then save the document, all blackened text is lost.") + QStringLiteral("\n\n") +
        tr("It is therefore advisable to make a copy of the document beforehand or to use the \"Save as\" function "
           "and save the document under a different file name.");
    ZoPDFDocumentSingleView *view = currentSingleView();
    QWidget *parent = view ? view->window() : (documentView() ? documentView()->window() : nullptr);
    bool doNotShowAgain = false;
    execMessageBox(parent, tr("Warning"), text, ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0), false, Qt::PlainText,
                   -1, true, &doNotShowAgain);
    if (doNotShowAgain)
        zoSetSettingValue(key, false);
}

// ---- The toolbar over the selection

void ZoPDFTextSelectTool::updateToolbarRequest(ZoPDFDocumentSingleView *p_view, bool p_usePoint,
                                               const QPointF &p_viewPoint)
{
    if (type != PlainSelection || !p_view)
        return;
    ZoPDFDocumentSingleView *current = currentSingleView();
    // The toolbar belongs to the current view. A call for any other one, such as a mouse move over
    // it, withdraws the request in both.
    if (p_view != current) {
        if (current)
            current->setTextSelectToolbarRequested(false);
        p_view->setTextSelectToolbarRequested(false);
        return;
    }
    // With a point, the page under the mouse decides; without one, the page the toolbar already
    // stands on, so that a view change keeps it there.
    const int pageIndex = p_usePoint ? p_view->pageAt(p_viewPoint) : p_view->textSelectToolbarAnchorPage();
    const QSharedPointer<ZoPDFPage> page = loadPage(p_view->pdfDocument(), pageIndex);
    ZoPDFPageText *text = textOf(page);
    if (!text || !text->hasSelection()) {
        p_view->setTextSelectToolbarRequested(false);
        return;
    }
    // Finds the upper right corner of the selection in page space, where y points up and the top
    // is y plus height. Lines with tops 700, 700 and 680 and right edges 300, 340 and 500 give
    // (340, 700): the lower line is passed over, although it reaches further right.
    double highest = -1000.0;
    double rightmost = -1000.0;
    for (const ZoPDFTextLine &line : text->selectionLines()) {
        const double upper = line.bounds.y() + line.bounds.height();
        if (upper >= highest) {
            highest = upper;
            rightmost = std::max(rightmost, line.bounds.right());
        }
    }
    const QPointF anchor(rightmost, highest);
    const QPointF shown = p_view->textSelectToolbarAnchorPoint();
    // Mouse moves and view changes both come here often; an anchor that has not moved is not set
    // again.
    if (p_view->isTextSelectToolbarRequested() && p_view->textSelectToolbarAnchorPage() == pageIndex &&
        sameCoordinate(shown.x(), anchor.x()) && sameCoordinate(shown.y(), anchor.y()))
        return;
    p_view->setTextSelectToolbarRequested(true);
    p_view->setTextSelectToolbarAnchor(pageIndex, anchor);
}

// ---- Lifecycle

void ZoPDFTextSelectTool::onActivated()
{
    // The warning comes before anything is selected, because the blackening tool deletes the text
    // as soon as the mouse is released.
    if (type == BlackenText)
        showBlackeningWarning();
    clearSelection();
    overText = false;
    dragging = false;
    dragMode = TextMode;
    // The records are reset before the timer and the cursor start, so no caret or drag of an
    // earlier use shows up.
    resetRecords();
    blinkTimer.start();
    updateCursor(currentSingleView());
}

void ZoPDFTextSelectTool::onDeactivated()
{
    clearSelection();
    resetRecords();
    blinkTimer.stop();
}

void ZoPDFTextSelectTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView)
{
    // The selection lives in the document, where another tool may have made it, so an inactive
    // tool resets its own records and leaves the document alone. A drag does not carry over to the
    // new view.
    Q_UNUSED(p_oldView)
    if (isActive())
        clearSelection();
    resetRecords();
    dragging = false;
    if (isActive() && p_newView)
        updateCursor(p_newView);
}

void ZoPDFTextSelectTool::onBlinkTimerTimeout()
{
    if (type != PlainSelection)
        return;
    // The phase changes at each tick, but a repaint is asked for just while there is a caret to
    // show.
    blinkOff = !blinkOff;
    if (isActive() && caretShown)
        repaint(false);
}

void ZoPDFTextSelectTool::onViewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses p_causes)
{
    Q_UNUSED(p_causes)
    updateToolbarRequest(p_view, false, QPointF());
}

void ZoPDFTextSelectTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        updateCursor(p_view);
}

// ---- Painting

void ZoPDFTextSelectTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView())
        return;
    p_painter->save();
    if (dragging && dragMode == AreaMode && anchorPoint.pageIndex >= 0 && endPoint.pageIndex >= 0) {
        // The corners are mapped from page space at each paint, not taken from the stored view
        // pixels: auto-scrolling moves the pages during the drag, and the rectangle has to stay
        // with its content. The page goes in by pointer and is set again before each call.
        int page = anchorPoint.pageIndex;
        const QPointF a =
            p_view->mapPoint(anchorPoint.pagePos, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        page = endPoint.pageIndex;
        const QPointF b = p_view->mapPoint(endPoint.pagePos, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        p_painter->setPen(QPen(QBrush(QColor(100, 150, 255, 255)), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p_painter->setBrush(Qt::NoBrush);
        p_painter->drawRect(QRectF(a, b).normalized());
    }
    // The caret is drawn in the visible half of the blink. Key presses and new selections reset
    // blinkOff, so it appears at once after a move.
    if (type == PlainSelection && caretShown && !blinkOff && !caretLine.isNull() && caretPage >= 0) {
        int page = caretPage;
        const QPointF a = p_view->mapPoint(caretLine.p1(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        page = caretPage;
        const QPointF b = p_view->mapPoint(caretLine.p2(), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        p_painter->setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine));
        p_painter->drawLine(a, b);
    }
    p_painter->restore();
}

// ---- Mouse

void ZoPDFTextSelectTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    const QPointF point = p_event->localPos();
    // A press may come without a move before it, so what is under the mouse is determined anew. It
    // fixes the mode for the whole drag: text selects by characters, empty space draws a
    // rectangle.
    updateHover(p_view, point);
    dragging = true;
    dragMode = overText ? TextMode : AreaMode;
    mapSelectPoint(p_view, point, &anchorPoint);
    anchorPoint.charPos = -1.0;
    if (dragMode == TextMode) {
        // If no character position is found the drag does not start, but the press still removes
        // the old selection below.
        anchorPoint.charPos = charPositionAt(anchorPoint.pageIndex, anchorPoint.pagePos, true);
        if (anchorPoint.charPos < 0.0)
            dragging = false;
    }
    // Both ends are equal, so in text mode the selection is empty and the caret appears at the
    // click.
    endPoint = anchorPoint;
    applySelection(true);
    updateCursor(p_view);
    repaint(false);
    p_event->accept();
}

void ZoPDFTextSelectTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event)
        return;
    const QPointF point = p_event->localPos();
    // Without a button this is hovering, which also counts for views other than the current one;
    // the check for the current view therefore comes after it.
    if (p_event->buttons() == Qt::NoButton) {
        const bool before = overText;
        updateHover(p_view, point);
        if (before != overText)
            updateCursor(p_view);
        updateToolbarRequest(p_view, true, point);
        return;
    }
    if (p_view != currentSingleView() || !dragging || !(p_event->buttons() & Qt::LeftButton))
        return;

    // Auto-scroll while the mouse moves outside the view, by twice its last step; beside a
    // corner the direction is not clear, so nothing scrolls.
    const QRectF bounds(QPointF(0.0, 0.0), QSizeF(p_view->viewSize()));
    if (!bounds.contains(point)) {
        // Needs the view position of the previous move, so it must run before endPoint is mapped
        // again. In a view 600 high, a move from (300, 590) to (304, 610) is a step of (4, 20) and
        // scrolls down by 40.
        const QPointF step = point - endPoint.viewPos;
        const double d = 2.0 * std::max(std::abs(step.x()), std::abs(step.y()));
        const bool withinX = point.x() >= bounds.left() && point.x() <= bounds.right();
        const bool withinY = point.y() >= bounds.top() && point.y() <= bounds.bottom();
        QPointF delta;
        if (withinX)
            delta.setY(point.y() > bounds.bottom() ? d : -d);
        else if (withinY)
            delta.setX(point.x() > bounds.right() ? d : -d);
        if (!delta.isNull()) {
            p_view->scrollBy(delta, true);
            p_view->updateActualPageNr();
        }
    }

    // The last good position is kept when the new point has none, for example on a page without
    // text, so the selection does not collapse on the way.
    const double previousPos = endPoint.charPos;
    mapSelectPoint(p_view, point, &endPoint);
    endPoint.charPos = previousPos;
    if (dragMode == TextMode) {
        const double pos = charPositionAt(endPoint.pageIndex, endPoint.pagePos, true);
        if (pos >= 0.0)
            endPoint.charPos = pos;
    }
    applySelection(true);
    repaint(false);
    p_event->accept();
}

void ZoPDFTextSelectTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || p_view != currentSingleView() || !dragging)
        return;
    // Cleared before finishSelection(), so that the cursor follows the text under the mouse again
    // and no longer the drag mode.
    dragging = false;
    finishSelection(p_view, p_event->localPos());
    p_event->accept();
}

void ZoPDFTextSelectTool::finishSelection(ZoPDFDocumentSingleView *p_view, const QPointF &p_point)
{
    updateHover(p_view, p_point);
    // A commit can open message boxes and change the tool, and the view may be deleted meanwhile;
    // the guarded pointer is then null and the view is left alone.
    updateCursor(p_view);
    // Committing may hand over to the hand tool; the event is taken all the same.
    const QPointer<ZoPDFDocumentSingleView> view(p_view);
    if (type != PlainSelection)
        commitSelection(false, 0);
    if (view) {
        updateToolbarRequest(view, true, p_point);
        view->requestRepaint(type != PlainSelection, type != PlainSelection);
    }
}

void ZoPDFTextSelectTool::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    const QPointF point = p_event->localPos();
    int page = p_view->pageAt(point);
    if (page < 0)
        return;
    const QPointF pagePoint = p_view->mapPoint(point, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &page);
    const QSharedPointer<ZoPDFPage> loaded = loadPage(p_view->pdfDocument(), page);
    ZoPDFPageText *text = textOf(loaded);
    double first = -1.0;
    double last = -1.0;
    // The position is looked up without the nearest match, so a double click beside the text
    // selects no word and leaves everything as it is.
    if (!text || !text->wordRangeAt(text->charPositionAt(pagePoint, false, false), &first, &last))
        return;
    dragMode = TextMode;
    mapSelectPoint(p_view, point, &anchorPoint);
    // mapSelectPoint() finds a page of its own; page and point are replaced by those the word was
    // looked up with, so that the character positions belong to the page stored with them.
    anchorPoint.pageIndex = page;
    anchorPoint.pagePos = pagePoint;
    anchorPoint.charPos = first;
    endPoint = anchorPoint;
    endPoint.charPos = last;
    applySelection(true);
    // The word is final at once, and a markup tool commits it here. With no drag running, the
    // release that follows a double click is ignored and cannot commit a second time.
    dragging = false;
    finishSelection(p_view, point);
    p_event->accept();
}

// ---- Caret keys

void ZoPDFTextSelectTool::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    // A remembered caret position is enough, even if the caret is hidden behind a selection: the
    // arrows then go on from that end.
    if (!p_view || !p_event || type != PlainSelection || p_view != currentSingleView() || dragging || caretPage < 0 ||
        caretPos < 0.0)
        return;
    const int key = p_event->key();
    if (key != Qt::Key_Right && key != Qt::Key_Left && key != Qt::Key_Down && key != Qt::Key_Up)
        return;
    // Taken before it is known whether the caret can move, so that an arrow at the end of the text
    // is not passed on to a parent widget.
    p_event->accept();
    ZoPDFDocument *document = p_view->pdfDocument();
    ZoPDFPageText *text = textOf(loadPage(document, caretPage));
    if (!document || !text)
        return;
    const bool ctrl = p_event->modifiers() & Qt::ControlModifier;
    const bool shift = p_event->modifiers() & Qt::ShiftModifier;
    bool ranOff = false;
    double pos = -1.0;
    switch (key) {
    case Qt::Key_Right:
        pos = ctrl ? text->nextWordPosition(caretPos, &ranOff) : text->nextCharPosition(caretPos, &ranOff);
        break;
    case Qt::Key_Left:
        pos = ctrl ? text->previousWordPosition(caretPos, &ranOff) : text->previousCharPosition(caretPos, &ranOff);
        break;
    case Qt::Key_Down:
        pos = text->positionBelow(caretPos, &ranOff);
        break;
    default:
        pos = text->positionAbove(caretPos, &ranOff);
        break;
    }
    int page = caretPage;
    // A negative position has two meanings: with ranOff the caret left this page and the search
    // goes on in the next or previous one with text; without it there is nowhere to go.
    if (pos < 0.0) {
        if (!ranOff)
            return;
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        page = forward ? document->nextPageWithText(caretPage) : document->previousPageWithText(caretPage);
        if (page < 0)
            return;
        // Forward enters before the first character, backward behind the last: a page of 120
        // characters gives 119.99999.
        pos = forward ? 0.0 : document->pageCharCount(page) - BeforePageEnd;
    }

    // Starts an extension at the caret when there is no text selection yet, or just an area, which
    // has no character positions. An existing text selection keeps its anchor, so repeated Shift
    // presses grow or shrink it from the same place.
    if (shift && (caretShown || dragMode == AreaMode)) {
        dragMode = TextMode;
        anchorPoint = ZoPDFTextSelectPoint();
        anchorPoint.pageIndex = caretPage;
        anchorPoint.charPos = caretPos;
        endPoint = anchorPoint;
    }
    // The old anchor may stay: the caret is shown from here on, so the next Shift press sets a new
    // one.
    if (!shift) {
        document->clearTextSelection();
        setCommandStates(false, false);
    }
    caretPage = page;
    caretPos = pos;
    caretShown = true;
    blinkOff = false;
    updateCaretSegment();
    if (shift) {
        endPoint = ZoPDFTextSelectPoint();
        endPoint.pageIndex = caretPage;
        endPoint.charPos = caretPos;
        // Must be set before applySelection(false), which keeps it and enables the commands by it.
        // With the anchor at 4 and the caret at 5, character 4 is selected and the caret hides;
        // back at 4 the selection is empty and it shows again.
        caretShown = anchorPoint.pageIndex == caretPage && qRound(anchorPoint.charPos) == qRound(caretPos);
        applySelection(false);
    }

    // In a paged mode the view first has to change to the caret's page, so that scrolling to the
    // caret below works on that page.
    if (!p_view->isContinuousViewMode() && caretPage != p_view->actualPageNr())
        p_view->goToPage(2, caretPage, false, true, false);
    if (!caretLine.isNull()) {
        int onPage = caretPage;
        // Layout pixels here, not view pixels as in paint(), because the target must not depend on
        // the current scroll position.
        const QPointF a = p_view->mapPoint(caretLine.p1(), Graph::SpacePDFUserSpace, Graph::SpaceLayoutPixels, &onPage);
        onPage = caretPage;
        const QPointF b = p_view->mapPoint(caretLine.p2(), Graph::SpacePDFUserSpace, Graph::SpaceLayoutPixels, &onPage);
        p_view->ensureVisible(QRectF(a, b).normalized());
    }
    repaint(false);
}
