// The interactable of one PDF annotation on one page: its identity (annotation and page) and
// its rectangle. The kinds of annotation that can be hovered and selected derive from it.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfinteractable.h"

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

private:
    FPDF_ZOANNOTATION annot;
};
