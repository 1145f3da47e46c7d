// The document-view base: ownership of the document and activation of the view's
// commands.
#include "app/zodocumentview.h"

#include "app/zodocument.h"

// Ties a document's lifetime to its view and its commands to the view's activation. The hooks do
// nothing by default, so subclasses override just what they need.
ZoDocumentView::ZoDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager)
    : QWidget(p_parent), doc(p_document), manager(p_parentManager)
{
    manager.setEnabled(false);
}

ZoDocumentView::~ZoDocumentView()
{
    // Runs before the manager and the child widgets are destroyed, so their destructors must not
    // use the document.
    delete doc;
    doc = nullptr;
}

void ZoDocumentView::setActive(bool p_active)
{
    if (active == p_active)
        return;
    active = p_active;
    // The flag and the manager are switched before the hook, which therefore sees the new state.
    manager.setEnabled(p_active);
    if (p_active)
        onActivated();
    else
        onDeactivated();
}

void ZoDocumentView::onActivated() {}

void ZoDocumentView::onDeactivated() {}

void ZoDocumentView::onShownInMainWidget() {}

void ZoDocumentView::onAboutToClose() {}

void ZoDocumentView::setFullScreenMode(bool p_on)
{
    Q_UNUSED(p_on);
}
