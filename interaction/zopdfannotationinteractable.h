// The interactable of one PDF annotation on one page: its identity (annotation and page), its
// rectangle, its deletion (Delete key, the "Remove" context menu), the report that its
// geometry changed, and the turning of its quadrilaterals into rotated-rectangle grips and
// back. The kinds of annotation that can be hovered and selected derive from it.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfinteractable.h"

#include <QPolygonF>

class ZoPDFAnnotationInteractable : public ZoPDFInteractable
{
    Q_OBJECT

public:
    // p_annotation is the document's, not owned; it stays valid while the annotation exists.
    ZoPDFAnnotationInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFAnnotationInteractable() override;

    FPDF_ZOANNOTATION annotation() const { return annot; }
    // Null without a document view, a PDF document or an engine document.
    FPDF_DOCUMENT engineDocument() const;

    // The annotation's Rect, normalised; empty when it cannot be read.
    QRectF boundingRect() const override;
    bool isSame(const ZoPDFInteractable *p_other) const override;
    // Delete on the current object deletes it.
    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event, bool p_active) override;
    // Ends a handle drag; a right click inside the current object offers "Remove".
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active) override;

    // Announces that the annotation's geometry changed; every geometry edit ends with it.
    void reportModified();

    // The quadrilaterals (page space), each from its upper-left corner down, right and up for
    // an unrotated one; the Rect's when there are no QuadPoints. Only quadrilateral
    // p_number when it is 0 or more; empty when that is out of range.
    QList<QPolygonF> quadrilaterals(int p_number = -1) const;
    // The grips of every quadrilateral, as the document has them.
    virtual void rebuildHandles();
    // Puts the positions of p_grips into the grips of quadrilateral p_number; with
    // p_initialise everything else of them too.
    void setHandlePositions(const QList<ZoPDFInteractableHandle> &p_grips, int p_number, bool p_initialise);
    // Writes the grips, moved by the running move's offset, back as QuadPoints and Rect and
    // dates the annotation; false, writing nothing, when a number would not be finite.
    bool applyHandles();

public slots:
    // Reports the deletion, deletes the annotation with its pop-ups and replies, and clears
    // the selection. This object may be gone once the manager let it go: nothing of it is
    // used afterwards.
    void onDeleteRequest();

private:
    FPDF_ZOANNOTATION annot;
};
