// The polygon and polyline tools: each left click on a page fixes a vertex, a rubber band
// follows the mouse to the next one, and a right click, a double click or Escape ends the
// shape as a Polygon or PolyLine comment.
#pragma once

#include "interaction/tools/zopdfcommenttool.h"

class ZoPDFCommentPolyTool : public ZoPDFCommentTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId PolygonTool = 27;
    static constexpr ZoPDFToolId PolylineTool = 28;

    ZoPDFCommentPolyTool(ZoPDFDocumentView *p_documentView, bool p_closed);
    ~ZoPDFCommentPolyTool() override;

    bool isClosed() const { return closed; }
    bool isDrawing() const { return drawing; }
    int pageIndex() const { return page; }
    // Page space: the fixed vertices, then the rubber band's end.
    const QVector<QPointF> &vertices() const { return points; }

    // The points with runs of equal neighbours reduced to one.
    static QVector<QPointF> withoutRepeats(const QVector<QPointF> &p_points);

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void reset() override;
    void applyCursor(ZoPDFDocumentSingleView *p_view) override;
    PageAnnotation annotationInProgress() const override;

private:
    // Whether the formatting draws anything of this shape.
    bool draws(const Formatting &p_formatting) const;
    void finish(ZoPDFDocumentSingleView *p_view);
    FPDF_ZOANNOTATION create();

    const bool closed;
    bool drawing = false;
    int page = -1;
    QPointF lastVertex;
    QVector<QPointF> points;
};
