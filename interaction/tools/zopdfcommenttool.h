// The base of the tools that draw new comments on a page (ink pen and eraser, line and
// arrow, rectangle and ellipse, polygon and polyline, text note): an unfinished drawing is
// dropped whenever the tool or its single view changes, every drawing reads the formatting
// the ribbon set, points stay inside the page they started on, and new comments are
// announced and handed over to the hand tool alike.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "view/zopdftool.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QVector>

class ZoPDFDocumentSingleView;

class ZoPDFCommentTool : public ZoPDFTool
{
    Q_OBJECT

public:
    // An annotation and the index of its page.
    using PageAnnotation = QPair<FPDF_ZOANNOTATION, int>;

    // What a drawing is made with, read afresh whenever a drawing starts, is painted or
    // becomes a comment. Colours carry the opacity as alpha; type None is transparent.
    struct Formatting
    {
        QColor stroke = Qt::transparent;
        double width = 0.0;
        QColor fill = Qt::transparent;
        QVector<float> dashes;
        int icon = 9;
        double eraserWidth = 0.0;
    };

    ZoPDFCommentTool(ZoPDFDocumentView *p_documentView, ZoPDFToolId p_id);
    ~ZoPDFCommentTool() override;

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;

    // Drops the drawing under way; what was already written into the document stays.
    virtual void reset() = 0;
    virtual void applyCursor(ZoPDFDocumentSingleView *p_view) = 0;
    // The annotation being drawn into now, (null, -1) when none: hits on it are not for the
    // hand tool's objects.
    virtual PageAnnotation annotationInProgress() const = 0;

    // Null without a document view or document.
    FPDF_DOCUMENT engineDocument() const;
    // The document view's comment formatting; the empty values without one.
    Formatting currentFormatting() const;
    // A view point as a point of the page's space (PDF user space), moved onto the page
    // when it lies beside it.
    static QPointF clampedPagePoint(const ZoPDFDocumentSingleView *p_view, int p_pageIndex,
                                    const QPointF &p_widgetPoint);
    // A page point (PDF user space) in view pixels.
    static QPointF viewPoint(const ZoPDFDocumentSingleView *p_view, int p_pageIndex, const QPointF &p_pagePoint);
    // The view pixels of a length in page units, at least p_minimum.
    static double viewLength(const ZoPDFDocumentSingleView *p_view, int p_pageIndex, double p_length, double p_minimum);

protected:
    // Whether the event is for this tool: it came from the tool's own single view.
    bool isOwnView(const ZoPDFDocumentSingleView *p_view) const;
    // One change report from this tool about the annotations, to the document view.
    void report(int p_changeKind, const QList<PageAnnotation> &p_annotations, int p_aspects = 0) const;
    // The end of every drawing that made a comment: the hand tool takes over and selects
    // what was made.
    void handOver(const QList<PageAnnotation> &p_made);
    // The end of a drawing, whether it made something (p_made, announced as created and
    // handed over) or not (the tool stays active).
    void finishDrawing(ZoPDFDocumentSingleView *p_view, const QList<PageAnnotation> &p_made);
    // The page's area in page space.
    static QRectF pageRect(const ZoPDFDocumentSingleView *p_view, int p_pageIndex);
};
