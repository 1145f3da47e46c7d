// Freehand ink: the pen draws one Ink comment per stroke; the eraser cuts the strokes of
// every ink comment of the page where it passes and deletes the ink comments that lose all
// their strokes. Unlike the other comment tools it stays active after drawing.
#pragma once

#include "interaction/tools/zopdfcommenttool.h"

#include <QPointF>
#include <QRectF>

class ZoPDFCommentInkTool : public ZoPDFCommentTool
{
    Q_OBJECT

public:
    enum Variant
    {
        Pen = 0,
        Eraser = 1
    };
    static constexpr ZoPDFToolId PenTool = 21;
    static constexpr ZoPDFToolId EraserTool = ZoPDFTool::InkEraserTool;

    // Smallest distances, in view pixels, between two pen points and between two erasing
    // steps: a slow drag must not flood the engine with tiny edits.
    static constexpr double MinPointDistance = 3.0;
    static constexpr double MinEraserStep = 1.0;

    ZoPDFCommentInkTool(ZoPDFDocumentView *p_documentView, Variant p_variant);
    ~ZoPDFCommentInkTool() override;

    bool isEraser() const { return eraser; }
    bool isDrawing() const { return drawing; }
    int pageIndex() const { return page; }

    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void reset() override;
    void applyCursor(ZoPDFDocumentSingleView *p_view) override;
    PageAnnotation annotationInProgress() const override;

private:
    // The colour and width the variant works with, when they allow drawing at all.
    bool readFormatting(QColor *p_color, double *p_width) const;
    void stopDrawing();
    void penStep(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint, const QPointF &p_viewPoint,
                 const QColor &p_color, double p_width);
    void eraserStep(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint, const QPointF &p_viewPoint,
                    double p_width);

    const bool eraser;
    bool drawing = false;
    FPDF_ZOANNOTATION annotation = nullptr;
    int page = -1;
    QPointF lastViewPoint;
    QPointF lastPagePoint;
    // Page space; the Rect written for the stroke under way.
    QRectF strokeRect;
};
