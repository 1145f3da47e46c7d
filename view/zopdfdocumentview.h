// The view of one open PDF document: it owns the document, its tools and the comment
// pop-up host, and decides which of its single views is active. For now it holds what a
// single view needs of it; panes, splitting, side menus, overlays and the document
// commands come with the rest of the document view.
#pragma once

#include "app/commands/zocommandcontext.h"
#include "app/zodocumentview.h"
#include "view/zopdftoolmanager.h"

#include <QMap>
#include <QPointer>

#include <memory>

class ZoPDFCommentPopupManagerInterface;
class ZoPDFDocument;
class ZoPDFDocumentFormFieldInterface;
class ZoPDFDocumentSingleView;

class ZoPDFDocumentView : public ZoDocumentView, public ZoCommandContext
{
    Q_OBJECT

public:
    // Takes ownership of p_document.
    ZoPDFDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager);
    ~ZoPDFDocumentView() override;

    // Null for a document of another kind.
    ZoPDFDocument *pdfDocument() const;
    // The document's form-fill environment; null without one.
    ZoPDFDocumentFormFieldInterface *viewFormField() const;

    ZoPDFToolManager *toolManager() { return &tools; }
    // Never null: without pop-ups of its own the view answers with a host that does nothing.
    ZoPDFCommentPopupManagerInterface *commentPopupManager() const;
    // Takes ownership; null returns to the host that does nothing.
    void setCommentPopupManager(ZoPDFCommentPopupManagerInterface *p_manager);

    // 0 not split, 1 side by side, 2 one above the other.
    int splitMode() const { return split; }

    ZoPDFDocumentSingleView *activeSingleView() const;
    void setActiveSingleView(ZoPDFDocumentSingleView *p_view);
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view);

    QString caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const override;

    // A split drag from a scroll view's handle; p_horizontal is true for the handle beside
    // the horizontal scroll bar. Splitting comes with the panes; until then a drag does
    // nothing.
    virtual void beginSplitDrag(bool p_horizontal);
    virtual void updateSplitDrag(bool p_horizontal);
    virtual void endSplitDrag(bool p_horizontal);

    // Security decisions remembered until the document closes: 0 ask, 1 allow, 2 deny; per
    // action kind (1 to 6), and one for document JavaScript.
    int rememberedActionDecision(int p_kind) const;
    void setRememberedActionDecision(int p_kind, int p_decision);
    int rememberedJavaScriptDecision() const { return javaScriptDecision; }
    void setRememberedJavaScriptDecision(int p_decision) { javaScriptDecision = p_decision; }

signals:
    void sSingleViewActivated(ZoPDFDocumentSingleView *p_singleView);
    void sSingleViewDeactivated(ZoPDFDocumentSingleView *p_singleView);

private:
    ZoPDFToolManager tools;
    std::unique_ptr<ZoPDFCommentPopupManagerInterface> popups;
    QPointer<ZoPDFDocumentSingleView> active;
    int split = 0;
    QMap<int, int> actionDecisions;
    int javaScriptDecision = 0;
};
