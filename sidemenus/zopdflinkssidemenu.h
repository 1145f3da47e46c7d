// The "links" panel: every link of the document in a tree grouped by page, built on first
// show from the pages' annotation arrays (no page is loaded), kept in step with the document
// through change reports, and in step with what is selected on the page in both directions.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdflinkproperties.h"
#include "view/zopdfsidemenu.h"

class QAction;
class QTreeWidgetItem;
class ZoTreeWidget;

class ZoPDFLinksSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFLinksSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view);
    ~ZoPDFLinksSideMenu() override;

    void onChangeReport(const ZoPDFChangeReport &p_report) override;

    bool isBuilt() const { return built; }
    ZoTreeWidget *tree() const { return treeWidget; }
    ZoPDFLinkProperties *properties() const { return const_cast<ZoPDFLinkProperties *>(&linkProperties); }
    QAction *foldAllAction() const { return actionFoldAll; }
    QAction *unfoldAllAction() const { return actionUnfoldAll; }
    QAction *previousAction() const { return actionPrevious; }
    QAction *nextAction() const { return actionNext; }
    QAction *deleteAction() const { return actionDelete; }
    QAction *activateAction() const { return actionActivate; }
    QAction *propertiesAction() const { return actionProperties; }

    // The link item of the annotation on the page; null when there is none.
    QTreeWidgetItem *findLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex) const;

public slots:
    void onItemDoubleClicked(QTreeWidgetItem *p_item, int p_column);
    void onCurrentItemChanged(QTreeWidgetItem *p_current, QTreeWidgetItem *p_previous);
    void onActionFoldAllTriggered();
    void onActionUnfoldAllTriggered();
    void onActionNextTriggered();
    void onActionPrevTriggered();
    void onActionDeleteTriggered();
    void onActionExecuteTriggered();
    void onActionEditTriggered();
    void editPropertiesEdited();

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    FPDF_DOCUMENT engineDocument() const;
    void build();
    void rebuild();
    QTreeWidgetItem *addLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    QTreeWidgetItem *createLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex, QTreeWidgetItem *p_group);
    QTreeWidgetItem *createGroupItem(int p_pageIndex) const;
    void updateItemText(QTreeWidgetItem *p_item);
    void updateProperties(bool p_openTab);
    QString linkText(FPDF_ZOANNOTATION p_annotation, int p_pageIndex) const;
    static QString groupText(int p_pageIndex);
    static bool isLinkItem(const QTreeWidgetItem *p_item);
    QTreeWidgetItem *selectableBelow(QTreeWidgetItem *p_item) const;
    QTreeWidgetItem *selectableAbove(QTreeWidgetItem *p_item) const;
    // Takes the item out of the tree; a link whose properties are bound is let go first,
    // without asking about pending edits: it is being removed.
    void removeLinkItem(QTreeWidgetItem *p_item);
    void sendReport(int p_changeKind, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);

    ZoTreeWidget *treeWidget;
    QAction *actionFoldAll;
    QAction *actionUnfoldAll;
    QAction *actionPrevious;
    QAction *actionNext;
    QAction *actionDelete;
    QAction *actionActivate;
    QAction *actionProperties;
    ZoPDFLinkProperties linkProperties;
    bool built = false;
    bool updating = false;
};
