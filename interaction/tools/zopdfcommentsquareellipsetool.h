// The rectangle and ellipse tools: a drag on a page spans a Square or Circle comment, a
// square or circle with Shift.
#pragma once

#include "interaction/tools/zopdfcommenttool.h"

class ZoPDFCommentSquareEllipseTool : public ZoPDFCommentTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId RectangleTool = 25;
    static constexpr ZoPDFToolId EllipseTool = 26;

    ZoPDFCommentSquareEllipseTool(ZoPDFDocumentView *p_documentView, bool p_isSquare);
    ~ZoPDFCommentSquareEllipseTool() override;

    bool isSquare() const { return square; }
    bool isDrawing() const { return drawing; }
    int pageIndex() const { return page; }
    // Page space.
    QPointF startPoint() const { return start; }
    QPointF endPoint() const { return end; }

    // The end moved so that both sides are as long as the shorter of the two, on the side
    // of the drag.
    static QPointF squaredEnd(const QPointF &p_start, const QPointF &p_end);

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void reset() override;
    void applyCursor(ZoPDFDocumentSingleView *p_view) override;
    PageAnnotation annotationInProgress() const override;

private:
    // A visible outline or fill.
    static bool draws(const Formatting &p_formatting);
    FPDF_ZOANNOTATION create();

    const bool square;
    bool drawing = false;
    int page = -1;
    QPointF start;
    QPointF end;
};
