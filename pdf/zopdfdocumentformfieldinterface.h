// What a document needs of the form layer that serves its form-fill environment. The form
// layer sits above the document model and implements this; the document owns the object
// it is given and binds it once the file is loaded.
#pragma once

#include "engine/fpdf_view.h"

class ZoPDFDocument;

class ZoPDFDocumentFormFieldInterface
{
public:
    ZoPDFDocumentFormFieldInterface() = default;
    // Releases the engine's form-fill environment, under the engine lock. The document
    // deletes the object after its pages are gone and before the engine document closes.
    virtual ~ZoPDFDocumentFormFieldInterface();

    ZoPDFDocumentFormFieldInterface(const ZoPDFDocumentFormFieldInterface &) = delete;
    ZoPDFDocumentFormFieldInterface &operator=(const ZoPDFDocumentFormFieldInterface &) = delete;

    // Binds the environment to the document once: connects the document's page, save and
    // print signals and sets up the engine's form-fill environment. Does nothing when
    // already bound, for null, or for a document whose load status is not 0. Called by the
    // document right after a successful load, under the engine lock.
    virtual void setDocument(ZoPDFDocument *p_document) = 0;

    // The engine's form-fill handle that page renders take to draw the form fields; null
    // until the environment is set up.
    virtual FPDF_FORMHANDLE formHandle() const;

    // Runs a reset-form action through the engine's form; false when it did not run.
    virtual bool doResetFormAction(FPDF_ACTION p_action);
};
