// The link rectangle tool: a rectangle dragged on a page becomes a new link there, without
// an action yet. The tool then hands over to the hand tool with the new link selected, so
// that the user gives it its destination or action in the links panel.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "view/zopdftool.h"

#include <QPointF>

class ZoPDFLinkRectTool : public ZoPDFTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId ToolId = 34;

    explicit ZoPDFLinkRectTool(ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFLinkRectTool() override;

    bool isDrawing() const { return drawing; }
    // The page the drawing started on, -1 for none; the corners are page points of it with
    // y up (space 11), inside the page.
    int pageIndex() const { return drawingPage; }
    QPointF startPoint() const { return start; }
    QPointF currentPoint() const { return current; }

    // A view point on the drawing page, clamped into the page (space 11).
    QPointF clampToPage(const ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint) const;
    // Makes the link of the drawn rectangle and reports it created; null for a rectangle
    // without area or when the document refuses (no author name).
    FPDF_ZOANNOTATION createLink(ZoPDFDocumentSingleView *p_view);

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;

    // Drops a drawing in progress.
    virtual void reset();
    virtual void applyCursor(ZoPDFDocumentSingleView *p_view);

private:
    void dispatch(int p_changeKind, FPDF_ZOANNOTATION p_link, int p_page);

    bool drawing = false;
    int drawingPage = -1;
    QPointF start;
    QPointF current;
};
