// The line and arrow tools: a drag on a page draws a line comment from the press to the
// release, in one of eight directions with Shift. The line endings are the tool's own; the
// ribbon's ending settings do not apply to drawing.
#pragma once

#include "interaction/tools/zopdfcommenttool.h"

class ZoPDFCommentLineTool : public ZoPDFCommentTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId LineTool = 23;
    static constexpr ZoPDFToolId ArrowTool = 24;
    // Line-ending styles.
    static constexpr int NoEnding = 0;
    static constexpr int OpenArrowEnding = 4;

    ZoPDFCommentLineTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id, int p_startStyle, int p_endStyle);
    ~ZoPDFCommentLineTool() override;

    int startStyle() const { return startEnding; }
    int endStyle() const { return endEnding; }
    bool isDrawing() const { return drawing; }
    int pageIndex() const { return page; }
    // Page space.
    QPointF startPoint() const { return start; }
    QPointF endPoint() const { return end; }

    // The end moved onto one of the eight directions 45 degrees apart around the start,
    // keeping the length, then pulled back along that direction into p_bounds when it left
    // them (the start lies inside).
    static QPointF snappedEnd(const QPointF &p_start, const QPointF &p_end, const QRectF &p_bounds);

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void reset() override;
    void applyCursor(ZoPDFDocumentSingleView *p_view) override;
    PageAnnotation annotationInProgress() const override;

private:
    FPDF_ZOANNOTATION create();

    const int startEnding;
    const int endEnding;
    bool drawing = false;
    int page = -1;
    QPointF start;
    QPointF end;
};
