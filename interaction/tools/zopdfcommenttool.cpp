// What every comment drawing tool shares.
#include "interaction/tools/zopdfcommenttool.h"

#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

#include <QVector2D>

#include <algorithm>

using Graph = ZoPDFDocSingleViewTransformGraph;

// Supplies the drawing tools with their life cycle, coordinate mapping, formatting and reporting.
// Activation, deactivation and a change of view all go through the subclass's reset(), so a
// half-drawn shape does not outlive them. Events are meant for the current single view, which
// isOwnView() tests. Points are held in page space, made by clampedPagePoint() and turned back by
// viewPoint() for previews. A finished drawing runs through finishDrawing(), which reports it,
// clears the tool and passes the result to the hand tool.
ZoPDFCommentTool::ZoPDFCommentTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id)
    : ZoPDFTool(p_id, p_documentView)
{
}

ZoPDFCommentTool::~ZoPDFCommentTool() = default;

void ZoPDFCommentTool::onActivated()
{
    reset();
    applyCursor(currentSingleView());
}

void ZoPDFCommentTool::onDeactivated()
{
    reset();
    // A preview may still be on screen.
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint();
}

// The shape under way belongs to the old view, so it is dropped and that view repainted to remove
// its preview. The new view gets the cursor only if this tool is the active one.
void ZoPDFCommentTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView)
{
    reset();
    if (p_oldView)
        p_oldView->requestRepaint();
    if (isActive())
        applyCursor(p_newView);
}

void ZoPDFCommentTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_view && p_event)
        applyCursor(p_view);
}

FPDF_DOCUMENT ZoPDFCommentTool::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

// Without a view, or with a formatting object of another type, the cast gives null and the default
// values of Formatting are returned.
ZoPDFCommentTool::Formatting ZoPDFCommentTool::currentFormatting() const
{
    Formatting values;
    ZoPDFDocumentView *view = documentView();
    const auto *formatting = view ? dynamic_cast<const ZoPDFCommentToolFormatting *>(
                                        view->toolManager()->toolFormatting(ZoPDFToolManager::CommentFormattingKey))
                                  : nullptr;
    if (!formatting)
        return values;
    values.stroke = formatting->effectiveStrokeColor();
    values.width = formatting->strokeWidth();
    values.fill = formatting->effectiveFillColor();
    values.dashes = formatting->dashPattern();
    values.icon = formatting->icon();
    values.eraserWidth = formatting->eraserWidth();
    return values;
}

// Clamps in normalised page coordinates, where the page is 0..1 on both axes whatever its size: a
// point mapped to (1.3, 0.4) becomes (1.0, 0.4), on the page's edge. Needs a view that is not
// null, which callers check with isOwnView().
QPointF ZoPDFCommentTool::clampedPagePoint(const ZoPDFDocumentSingleView *p_view, int p_pageIndex,
                                           const QPointF &p_widgetPoint)
{
    int page = p_pageIndex;
    QPointF normalised = p_view->mapPoint(p_widgetPoint, Graph::SpaceViewPixels, Graph::SpaceNormalisedPageYUp, &page);
    normalised.setX(std::clamp(normalised.x(), 0.0, 1.0));
    normalised.setY(std::clamp(normalised.y(), 0.0, 1.0));
    // The page index goes in by pointer and may have been changed by the first mapping; it is set
    // again so that both mappings use the same page.
    page = p_pageIndex;
    return p_view->mapPoint(normalised, Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace, &page);
}

QPointF ZoPDFCommentTool::viewPoint(const ZoPDFDocumentSingleView *p_view, int p_pageIndex, const QPointF &p_pagePoint)
{
    int page = p_pageIndex;
    return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
}

// Maps a vector, not a point, so the scroll position has no part in the result, and taking its
// length makes the direction on a rotated page irrelevant. The minimum is in view pixels.
double ZoPDFCommentTool::viewLength(const ZoPDFDocumentSingleView *p_view, int p_pageIndex, double p_length,
                                    double p_minimum)
{
    int page = p_pageIndex;
    const QVector2D length =
        p_view->mapVector(QVector2D(float(p_length), 0.0f), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
    return std::max(double(length.length()), p_minimum);
}

bool ZoPDFCommentTool::isOwnView(const ZoPDFDocumentSingleView *p_view) const
{
    return p_view && p_view == currentSingleView();
}

void ZoPDFCommentTool::report(int p_changeKind, const QList<PageAnnotation> &p_annotations, int p_aspects) const
{
    ZoPDFDocumentView *view = documentView();
    if (!view || p_annotations.isEmpty())
        return;
    QList<ZoReportEntity *> entities;
    // Each annotation travels with its own page index, so one report can cover several pages.
    for (const PageAnnotation &each : p_annotations)
        entities << new ZoFPDFZoAnnotationReportEntity(each.first, each.second);
    const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, id()), p_changeKind,
                                   ZoPDFChangeReport::Annotations, entities,
                                   p_aspects ? new ZoAnnotationReportExtraInfos(p_aspects) : nullptr);
    view->dispatchChangeReport(report);
}

void ZoPDFCommentTool::handOver(const QList<PageAnnotation> &p_made)
{
    ZoPDFDocumentView *view = documentView();
    // An empty result keeps the drawing tool active, so a stray click does not switch tools.
    if (!view || p_made.isEmpty())
        return;
    // Switched first, so that the new comment becomes the hand tool's selection.
    view->toolManager()->setActiveTool(ZoPDFTool::HandTool);
    report(ZoPDFChangeReport::SelectionChanged, p_made);
}

// The order matters. The result is reported as created before it is reported as selected, and the
// preview state is cleared before the repaint is requested. The tool switch comes last, when
// nothing is left to draw here. The view must not be null.
void ZoPDFCommentTool::finishDrawing(ZoPDFDocumentSingleView *p_view, const QList<PageAnnotation> &p_made)
{
    report(ZoPDFChangeReport::Created, p_made);
    reset();
    applyCursor(p_view);
    // Invalidated: the page's image must show the new comment.
    p_view->requestRepaint(true, !p_made.isEmpty());
    handOver(p_made);
}

// Two opposite corners are enough for a page turned in quarter steps; normalized() then restores
// the order of edges that such a turn may have swapped.
QRectF ZoPDFCommentTool::pageRect(const ZoPDFDocumentSingleView *p_view, int p_pageIndex)
{
    int page = p_pageIndex;
    const QPointF a = p_view->mapPoint(QPointF(0, 0), Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace, &page);
    page = p_pageIndex;
    const QPointF b = p_view->mapPoint(QPointF(1, 1), Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace, &page);
    return QRectF(a, b).normalized();
}
