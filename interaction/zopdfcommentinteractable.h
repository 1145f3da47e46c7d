// The interactable of a comment under the hand tool: selected with others, moved, its pop-up
// opened and closed by a double click, and its formatting read and written for the ribbon.
// Every edit goes straight into the document, dates the comment, draws its appearance anew
// and is reported. One subclass per family of comment kinds adds the kind's geometry.
#pragma once

#include "app/zopdftypedcolor.h"
#include "interaction/zopdfannotationinteractable.h"

#include <QPen>
#include <QVector>

class ZoPDFCommentInteractable : public ZoPDFAnnotationInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFCommentInteractable() override;

    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return true; }
    bool isActivatable(bool) const override { return false; }
    bool isMovable() const override { return true; }
    bool constrainsMove() const override { return false; }
    bool paintsOnHover() const override { return false; }
    bool isSelectableInMode(bool) const override { return true; }

    // Opens the comment's pop-up, creating it first when it has none, or closes it.
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active) override;
    // A comment has no grips unless its kind gives it some.
    void rebuildHandles() override;

    // ---- Formatting, for the ribbon while the hand tool is active. Each takes the engine
    // lock; the setters that change something date the comment, draw it anew and report it.
    ZoPDFTypedColor strokeColor() const;
    // ZoPDFColorType bits; 0 when the comment has no stroke colour to choose.
    int strokeColorPossibleTypes() const;
    QColor effectiveStrokeColor() const;
    // 0..1; a comment has one opacity for stroke and fill.
    double opacity() const;
    ZoPDFTypedColor fillColor() const;
    int fillColorPossibleTypes() const;
    QColor effectiveFillColor() const;
    double strokeWidth() const;
    bool isStrokeWidthAvailable() const;
    // Empty for a solid border.
    QVector<float> dashPattern() const;
    bool isDashPatternAvailable() const;
    // FPDFZOANNOT_LE_* of a line or polyline; 0 (none) for other kinds.
    int lineStartStyle() const;
    int lineEndStyle() const;
    bool hasLineEndings() const;
    // Index of the note icon; 9 (Note) for anything but a note.
    int icon() const;
    bool isIconAvailable() const;

    // p_type is a ZoPDFColorType; with Automatic and p_useAutomatic the kind's default colour
    // replaces p_color. None on the stroke means no border.
    void setStrokeColor(int p_type, const QColor &p_color, bool p_useAutomatic);
    void setFillColor(int p_type, const QColor &p_color, bool p_useAutomatic);
    void setOpacity(double p_opacity);
    void setStrokeWidth(double p_width);
    // One length or none: a solid border.
    void setDashPattern(const QVector<float> &p_lengths);
    void setLineStartStyle(int p_style);
    void setLineEndStyle(int p_style);
    void setIcon(int p_icon);

protected:
    // The annotation's subtype, under the engine lock.
    int subtype() const;
    // The engine document of the single view's document; null without one.
    static FPDF_DOCUMENT engineDocumentOf(ZoPDFDocumentSingleView *p_view);
    // A grip of a line end, a vertex or a rectangle: square, joined to its neighbours.
    static ZoPDFInteractableHandle shapeHandle(const QPointF &p_pos, int p_index);
    // Black, dotted, one pixel: what a comment looks like while it is being moved or resized.
    static QPen previewPen();
    // Dates the comment, draws its appearance anew (always ours), rebuilds the grips and
    // reports the change.
    void commit();
    // commit without the report.
    void refresh(FPDF_DOCUMENT p_document);

private:
    void setLineEnding(bool p_start, int p_style);
    // A text note that is not a review-state note.
    bool isPlainNote() const;
};
