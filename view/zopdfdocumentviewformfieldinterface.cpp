// The view-bound form layer's interface: no form field takes input.
#include "view/zopdfdocumentviewformfieldinterface.h"

// Empty defaults for the input and focus hooks, so an implementation overrides just those its
// fields use. An event that reaches a default comes back as it was, neither accepted nor ignored,
// and the caller sees that no field took it.
ZoPDFDocumentViewFormFieldInterface::~ZoPDFDocumentViewFormFieldInterface() = default;

void ZoPDFDocumentViewFormFieldInterface::killFocus(bool)
{
}

void ZoPDFDocumentViewFormFieldInterface::releaseDocumentView()
{
}

void ZoPDFDocumentViewFormFieldInterface::keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}

// Does not pass the event on: an implementation that wants Tab in its press and release handlers
// overrides this too.
void ZoPDFDocumentViewFormFieldInterface::keyEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::mouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::mouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFDocumentViewFormFieldInterface::wheelEvent(ZoPDFDocumentSingleView *, QWheelEvent *)
{
}
