// What a document view needs of the form layer bound to it: binding once the view sits in
// its tab, preparing for the close, and the highlighting of form fields. The form layer
// sits above the view layer and implements this.
#pragma once

#include "pdf/zopdfdocumentformfieldinterface.h"

class ZoPDFDocumentView;

class ZoPDFDocumentViewFormFieldInterface : public ZoPDFDocumentFormFieldInterface
{
public:
    ZoPDFDocumentViewFormFieldInterface() = default;
    ~ZoPDFDocumentViewFormFieldInterface() override;

    // Binds once (a second call does nothing), runs the document's open actions and shows
    // its form hints over the view.
    virtual void setDocumentView(ZoPDFDocumentView *p_documentView, bool p_silent) = 0;
    // Before the view closes: leaves the current page and runs the will-close action;
    // with p_skip true it does nothing.
    virtual void prepareClose(bool p_skip) = 0;
    virtual bool fieldsHighlighted() const = 0;
    virtual void setFieldsHighlighted(bool p_on) = 0;
    virtual bool isAcroForm() const = 0;
    virtual bool isXFA() const = 0;
};
