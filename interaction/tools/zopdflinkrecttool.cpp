// The link rectangle tool: drawing on one page, and the link it makes.
#include "interaction/tools/zopdflinkrecttool.h"

#include "pdf/zocursor.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>

using Graph = ZoPDFDocSingleViewTransformGraph;

// Turns a left-button drag on one page into a link annotation. The press fixes the page and the
// first corner, moves update the second corner, and the release creates the link, reports it and
// switches to the hand tool. Both corners are kept in page points of drawingPage with y up, and
// are mapped to view pixels for painting and to PDF user space for the engine. The page must
// therefore be set before a point is clamped and must stay set until the link is made.
// Deactivation or a change of view drops the drawing.
ZoPDFLinkRectTool::ZoPDFLinkRectTool(ZoPDFDocumentView *p_documentView) : ZoPDFTool(ToolId, p_documentView) {}

ZoPDFLinkRectTool::~ZoPDFLinkRectTool() = default;

void ZoPDFLinkRectTool::reset()
{
    drawing = false;
    start = QPointF();
    current = QPointF();
    drawingPage = -1;
}

void ZoPDFLinkRectTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

// Clamps in the normalised page space, where the page spans 0 to 1 on both axes whatever its size,
// and then maps to page points. A pointer beyond an edge, say at x = 1.2, becomes 1.0 and lands on
// that edge. It reads drawingPage, so that has to be valid first.
QPointF ZoPDFLinkRectTool::clampToPage(const ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint) const
{
    int page = drawingPage;
    QPointF normalised = p_view->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpaceNormalisedPageYUp, &page);
    normalised.setX(std::clamp(normalised.x(), 0.0, 1.0));
    normalised.setY(std::clamp(normalised.y(), 0.0, 1.0));
    // mapPoint takes the page by pointer, so the drawing page is set again before the second
    // mapping.
    page = drawingPage;
    return p_view->mapPoint(normalised, Graph::SpaceNormalisedPageYUp, Graph::SpacePagePointsYUp, &page);
}

// Sends one annotation change with this tool as its source. createLink uses it for the creation
// and mouseReleaseEvent for the selection.
void ZoPDFLinkRectTool::dispatch(int p_changeKind, FPDF_ZOANNOTATION p_link, int p_page)
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::Tool, id()), p_changeKind,
                                   ZoPDFChangeReport::Annotations,
                                   {new ZoFPDFZoAnnotationReportEntity(p_link, p_page)}, nullptr);
    view->dispatchChangeReport(report);
}

FPDF_ZOANNOTATION ZoPDFLinkRectTool::createLink(ZoPDFDocumentSingleView *p_view)
{
    // A click without a drag leaves both corners equal and yields no link.
    if (!p_view || drawingPage < 0 || (qFuzzyCompare(start.x(), current.x()) && qFuzzyCompare(start.y(), current.y())))
        return nullptr;
    ZoPDFDocument *document = p_view->pdfDocument();
    if (!document || !document->engineDocument())
        return nullptr;
    const int page = drawingPage;
    FPDF_ZOANNOTATION link = nullptr;
    {
        // Held for the mapping to user space as well as for the creation. The block ends before
        // dispatch, so this lock is released when the report's receivers run.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const auto toPdf = [p_view, page](const QPointF &p_point) {
            int onPage = page;
            return p_view->mapPoint(p_point, Graph::SpacePagePointsYUp, Graph::SpacePDFUserSpace, &onPage);
        };
        const QRectF rect = QRectF(toPdf(start), toPdf(current)).normalized();
        // Handed over as left, top = smaller y, right, bottom = larger y: the engine writes
        // [left bottom right top] of that record, two opposite corners of the rectangle.
        const FS_RECTF pdfRect = {float(rect.left()), float(rect.top()), float(rect.right()), float(rect.bottom())};
        // y points up here while QRectF calls the smaller y its top, so bottom() is the upper edge
        // on the page. Corners (100, 700) and (200, 650) give top 650 and bottom 700, hence the
        // upper left (100, 700).
        const QRectF drawn = QRectF(start, current).normalized();
        const QPointF upperLeft = toPdf(QPointF(drawn.left(), drawn.bottom()));
        const QPointF upperRight = toPdf(QPointF(drawn.right(), drawn.bottom()));
        const QPointF lowerLeft = toPdf(QPointF(drawn.left(), drawn.top()));
        const QPointF lowerRight = toPdf(QPointF(drawn.right(), drawn.top()));
        // The corners go in as upper left, upper right, lower left, lower right. Each was mapped
        // on its own, so a turn between page points and user space carries over into the quad.
        const FS_QUADPOINTSF quad = {float(upperLeft.x()),  float(upperLeft.y()),  float(upperRight.x()),
                                     float(upperRight.y()), float(lowerLeft.x()),  float(lowerLeft.y()),
                                     float(lowerRight.x()), float(lowerRight.y())};
        link = ZoPDFAnnotationHelper::createLink(document->engineDocument(), page, &pdfRect, {quad});
    }
    if (link)
        dispatch(ZoPDFChangeReport::Created, link, page);
    return link;
}

void ZoPDFLinkRectTool::onActivated()
{
    reset();
    applyCursor(currentSingleView());
}

void ZoPDFLinkRectTool::onDeactivated()
{
    // Cleared before the repaint, because paint draws the rectangle as long as drawing is set.
    reset();
    if (ZoPDFDocumentSingleView *view = currentSingleView())
        view->requestRepaint();
}

void ZoPDFLinkRectTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView)
{
    reset();
    if (p_oldView)
        p_oldView->requestRepaint();
    if (isActive())
        applyCursor(p_newView);
}

void ZoPDFLinkRectTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        applyCursor(p_view);
}

void ZoPDFLinkRectTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    const int page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    // Set before clampToPage, which maps and clamps relative to this page.
    drawingPage = page;
    drawing = true;
    start = current = clampToPage(p_view, p_event->localPos());
    p_event->accept();
}

void ZoPDFLinkRectTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !drawing || !(p_event->buttons() & Qt::LeftButton))
        return;
    QPointF point = clampToPage(p_view, p_event->localPos());
    if (p_event->modifiers() & Qt::ShiftModifier) {
        // The longer side shrinks to the shorter one, so the square stays on the page.
        const double dx = point.x() - start.x();
        const double dy = point.y() - start.y();
        // With dx = 80 and dy = -30, x moves to start.x + 30 and gives a 30 by 30 square. copysign
        // keeps the direction of the drag.
        if (std::abs(dx) > std::abs(dy))
            point.setX(start.x() + std::copysign(std::abs(dy), dx));
        else if (std::abs(dx) < std::abs(dy))
            point.setY(start.y() + std::copysign(std::abs(dx), dy));
    }
    current = point;
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFLinkRectTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !drawing)
        return;
    FPDF_ZOANNOTATION link = createLink(p_view);
    // Copied because drawingPage is cleared next, while the selection report below still needs the
    // page. createLink reads the member, so it has to run before that.
    const int page = drawingPage;
    drawing = false;
    drawingPage = -1;
    applyCursor(p_view);
    p_view->requestRepaint(true, true);
    if (link && documentView()) {
        // The hand tool is made active before the new link is reported as selected. When no link
        // was made, this tool stays active for another try.
        documentView()->toolManager()->setActiveTool(ZoPDFTool::HandTool);
        dispatch(ZoPDFChangeReport::SelectionChanged, link, page);
    }
    p_event->accept();
}

void ZoPDFLinkRectTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView() || !drawing || drawingPage < 0)
        return;
    int page = drawingPage;
    // Mapped anew at each paint, so the rectangle stays on its place on the page when the view
    // scrolls or zooms.
    const QPointF a = p_view->mapPoint(start, Graph::SpacePagePointsYUp, Graph::SpaceViewPixels, &page);
    page = drawingPage;
    const QPointF b = p_view->mapPoint(current, Graph::SpacePagePointsYUp, Graph::SpaceViewPixels, &page);
    const QRectF rect = QRectF(a, b).normalized();
    p_painter->save();
    p_painter->fillRect(rect, QColor(48, 96, 255, 96));
    p_painter->setPen(QPen(QBrush(QColor(48, 96, 255, 255)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawRect(rect);
    p_painter->restore();
}
