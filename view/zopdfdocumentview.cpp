// The document view's ownership of its document, tools and pop-up host, and the choice of
// the active single view.
#include "view/zopdfdocumentview.h"

#include "pdf/zopdfdocument.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentsingleview.h"

#include <QFileInfo>

ZoPDFDocumentView::ZoPDFDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager)
    : ZoDocumentView(p_parent, p_document, p_parentManager), tools(this),
      popups(std::make_unique<ZoPDFCommentPopupManagerInterface>())
{
}

ZoPDFDocumentView::~ZoPDFDocumentView()
{
    deactivateSingleView(active);
    // The base deletes the document before the child widgets go; render threads of the
    // single views read it, so they end first.
    const QList<ZoPDFDocumentSingleViewBase *> views = findChildren<ZoPDFDocumentSingleViewBase *>();
    for (ZoPDFDocumentSingleViewBase *view : views)
        view->stopRendering();
}

ZoPDFDocument *ZoPDFDocumentView::pdfDocument() const
{
    return qobject_cast<ZoPDFDocument *>(document());
}

ZoPDFDocumentFormFieldInterface *ZoPDFDocumentView::viewFormField() const
{
    ZoPDFDocument *document = pdfDocument();
    return document ? document->formField() : nullptr;
}

ZoPDFCommentPopupManagerInterface *ZoPDFDocumentView::commentPopupManager() const
{
    return popups.get();
}

void ZoPDFDocumentView::setCommentPopupManager(ZoPDFCommentPopupManagerInterface *p_manager)
{
    popups.reset(p_manager ? p_manager : new ZoPDFCommentPopupManagerInterface());
}

ZoPDFDocumentSingleView *ZoPDFDocumentView::activeSingleView() const
{
    return active;
}

void ZoPDFDocumentView::setActiveSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (p_view == active)
        return;
    deactivateSingleView(active);
    if (!p_view)
        return;
    active = p_view;
    p_view->setActive(true);
    commandManager()->refreshCommandActions(false);
    tools.activateSingleView(p_view);
    popups->onSingleViewActivated(p_view);
    emit sSingleViewActivated(p_view);
}

void ZoPDFDocumentView::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || p_view != active)
        return;
    active = nullptr;
    p_view->setActive(false);
    p_view->clearFocus();
    tools.deactivateSingleView(p_view);
    popups->onSingleViewDeactivated(p_view);
    emit sSingleViewDeactivated(p_view);
}

QString ZoPDFDocumentView::caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const
{
    QString name = tr("Unnamed");
    QString suffix;
    ZoPDFDocument *document = pdfDocument();
    if (document && !document->title().isEmpty())
        name = document->title();
    const QString path = document ? document->currentPath() : QString();
    if (!path.isEmpty()) {
        if (p_markReadOnly && document->isWriteProtected())
            suffix += QStringLiteral(" (") + tr("READ ONLY") + QStringLiteral(")");
        name = p_fullPath ? path : QFileInfo(path).fileName();
    }
    if (p_markModified && document && document->isModified())
        suffix += QStringLiteral("*");
    return name + suffix;
}

void ZoPDFDocumentView::beginSplitDrag(bool) {}

void ZoPDFDocumentView::updateSplitDrag(bool) {}

void ZoPDFDocumentView::endSplitDrag(bool) {}

int ZoPDFDocumentView::rememberedActionDecision(int p_kind) const
{
    return actionDecisions.value(p_kind, 0);
}

void ZoPDFDocumentView::setRememberedActionDecision(int p_kind, int p_decision)
{
    actionDecisions.insert(p_kind, p_decision);
}
