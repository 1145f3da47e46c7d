// A link annotation under the hand tool: a click runs its action, or goes to its
// destination when it has no action.
#pragma once

#include "interaction/zopdfannotationinteractable.h"

class ZoPDFLinkInteractable : public ZoPDFAnnotationInteractable
{
    Q_OBJECT

public:
    ZoPDFLinkInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFLinkInteractable() override;

    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return false; }
    // A link is followed unless an edit mode lets it be reshaped instead.
    bool isActivatable(bool p_editMode) const override { return !p_editMode; }
    bool isMovable() const override { return true; }
    bool constrainsMove() const override { return true; }
    bool isSelectableInMode(bool) const override { return true; }

    // May ask the user first (the action's security question) and so run a nested event
    // loop: the caller must not rely on this object, its view or its document afterwards.
    void activate(ZoPDFDocumentSingleView *p_view) override;
};
