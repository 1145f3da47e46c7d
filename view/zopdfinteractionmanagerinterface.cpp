// The interaction manager's side of a document view: nothing to select without one.
#include "view/zopdfinteractionmanagerinterface.h"

// Supplies empty bodies for the virtual handlers, so the base can be used as it is and a subclass
// overrides only what it needs. The base keeps no state of its own, and its handlers emit nothing
// and leave their arguments untouched.
ZoPDFInteractionManagerInterface::ZoPDFInteractionManagerInterface(QObject *p_parent) : QObject(p_parent) {}

ZoPDFInteractionManagerInterface::~ZoPDFInteractionManagerInterface() = default;

void ZoPDFInteractionManagerInterface::activateSingleView(ZoPDFDocumentSingleView *) {}

void ZoPDFInteractionManagerInterface::deactivateSingleView(ZoPDFDocumentSingleView *) {}

// Does not emit sSelectionChanged, as nothing was selected; an override that deselects must emit
// it itself.
void ZoPDFInteractionManagerInterface::clearSelection() {}

void ZoPDFInteractionManagerInterface::onChangeReport(const ZoPDFChangeReport &) {}

void ZoPDFInteractionManagerInterface::paint(ZoPDFDocumentSingleView *, QPainter *)
{
}

void ZoPDFInteractionManagerInterface::enterEvent(ZoPDFDocumentSingleView *, QEvent *)
{
}

// The event's accepted flag stays as the caller set it. Qt constructs events as accepted, so that
// flag alone does not show that a handler took the event.
void ZoPDFInteractionManagerInterface::mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFInteractionManagerInterface::mouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFInteractionManagerInterface::mouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFInteractionManagerInterface::mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *)
{
}

void ZoPDFInteractionManagerInterface::tabKeyEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}

void ZoPDFInteractionManagerInterface::keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}

void ZoPDFInteractionManagerInterface::keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *)
{
}
