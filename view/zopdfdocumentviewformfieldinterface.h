// What a document view and its hand tool need of the form layer bound to it: binding once
// the view sits in its tab, preparing for the close, the highlighting of form fields, and
// the input the hand tool hands on. The form layer sits above the view layer and implements
// this.
#pragma once

#include "pdf/zopdfdocumentformfieldinterface.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;

// The document-model side is a virtual base: the form layer's own base implements it too.
class ZoPDFDocumentViewFormFieldInterface : public virtual ZoPDFDocumentFormFieldInterface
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
    // The field in focus commits its value and loses the focus.
    virtual void killFocus(bool p_force);
    // The view is going: nothing may reach it any more. The base does nothing.
    virtual void releaseDocumentView();

    // Input of a single view that the interaction manager left: a handler accepts the event
    // when a form field took it. The base takes nothing.
    virtual void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    // Tab key events of any type, before Qt's focus handling; presses and releases go on
    // to the two handlers above.
    virtual void keyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event);
};
