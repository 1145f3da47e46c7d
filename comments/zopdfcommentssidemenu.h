// The "comments" panel: the document's comments in a tree grouped by page, type, author,
// day, review state or marking, with their replies beneath them; stepping through them
// shows each in the view, and the panel marks, answers, sets review states and deletes.
// Built on first show and kept in step with the document through change reports.
#pragma once

#include "comments/zopdfcommentitemdelegate.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfannotationstatehistory.h"
#include "view/zopdfsidemenu.h"

#include <QHash>
#include <QModelIndex>

class QAction;
class QToolBar;
class QTreeWidgetItem;
class ZoMenu;
class ZoPDFCommentTreeWidgetWithVariableRowHeight;

class ZoPDFCommentsSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    // What the Group by action's data holds.
    enum Grouping
    {
        ByPage = 0,
        ByType = 1,
        ByAuthor = 2,
        ByDate = 3,
        ByState = 4,
        ByMarking = 5
    };

    ZoPDFCommentsSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFCommentsSideMenu() override;

    // The panel of the comments tab; the side-menu creator hands kind 2 here.
    static ZoPDFSideMenu *create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView);

    void onChangeReport(const ZoPDFChangeReport &p_report) override;

    static QString annotationTypeName(int p_subtype);
    static QString datesToolTip(const QString &p_lastModified, const QString &p_created);
    static QString stateAuthorsToolTip(const ZoPDFAnnotationStateHistory &p_history, int p_state);
    static QString stateHistoryToolTip(const ZoPDFAnnotationStateHistory &p_history, int p_maxEntries);

    bool isFilled() const { return filled; }
    int grouping() const;
    // Changes the grouping as the group-by menu does.
    void setGrouping(int p_mode);
    ZoPDFCommentTreeWidgetWithVariableRowHeight *tree() const { return treeWidget; }
    ZoPDFCommentItemDelegate *itemDelegate() { return &delegate; }
    QToolBar *toolBar() const { return bar; }
    ZoMenu *statusMenu() const { return reviewStateMenu; }
    QAction *foldAllAction() const { return actionFoldAll; }
    QAction *unfoldAllAction() const { return actionUnfoldAll; }
    QAction *previousAction() const { return actionPrevious; }
    QAction *nextAction() const { return actionNext; }
    QAction *groupByAction() const { return actionGroupBy; }
    QAction *markedAction() const { return actionMarked; }
    QAction *statusAction() const { return actionStatus; }
    QAction *replyAction() const { return actionReply; }
    QAction *deleteAction() const { return actionDelete; }

    // The item of the annotation on the page, searched depth first; null when there is none.
    QTreeWidgetItem *findItem(FPDF_ZOANNOTATION p_annotation, int p_page, QTreeWidgetItem *p_parent,
                              bool p_recursive) const;

public slots:
    void onCurrentItemChanged(QTreeWidgetItem *p_current, QTreeWidgetItem *p_previous);
    void onItemDelegateMarkedChanged(QModelIndex p_index, bool p_marked);
    void onActionFoldAllTriggered();
    void onActionUnfoldAllTriggered();
    void onActionNextTriggered();
    void onActionPrevTriggered();
    void onActionGroupByTriggered();
    void onActionGroupBySubActionTriggered(QAction *p_action);
    void onActionMarkedStateTriggered(bool p_checked);
    void onActionReviewStateMenuAboutToShow();
    void onActionReviewStateSubActionTriggered(QAction *p_action);
    void onActionRespondTriggered();
    void onActionDeleteTriggered();

protected:
    void showEvent(QShowEvent *p_event) override;

private:
    // What one pass over a page tells about its annotations: replies by the annotation they
    // answer, and review-state histories by target. Built once per page for a whole fill, so
    // that no comment reads its page again.
    struct PageIndex
    {
        int page = -1;
        QHash<FPDF_ZOANNOTATION, QList<FPDF_ZOANNOTATION>> replies;
        QHash<FPDF_ZOANNOTATION, ZoPDFAnnotationStateHistory> histories;
    };

    FPDF_DOCUMENT engineDocument() const;
    void readPage(PageIndex &p_index, int p_page) const;
    bool isListed(FPDF_ZOANNOTATION p_annotation) const;
    bool isShownReply(FPDF_ZOANNOTATION p_annotation) const;
    void groupOf(FPDF_ZOANNOTATION p_annotation, int p_page, int p_mode, const QString &p_userName,
                 const ZoPDFAnnotationStateHistory *p_history, QString &p_title, qint64 &p_key) const;
    void rebuildTree();
    QTreeWidgetItem *insertCommentItem(FPDF_ZOANNOTATION p_annotation, int p_page, QTreeWidgetItem *p_parent);
    QTreeWidgetItem *groupItemFor(const QString &p_title, qint64 p_key);
    QTreeWidgetItem *createCommentItem(FPDF_ZOANNOTATION p_annotation, int p_page, QTreeWidgetItem *p_parent,
                                       const PageIndex *p_index);
    void addReplyItems(QTreeWidgetItem *p_item, const PageIndex *p_index);
    QTreeWidgetItem *findChildItem(FPDF_ZOANNOTATION p_annotation, int p_page, QTreeWidgetItem *p_item,
                                   bool p_recursive) const;
    QTreeWidgetItem *nextCommentItem(QTreeWidgetItem *p_item) const;
    QTreeWidgetItem *previousCommentItem(QTreeWidgetItem *p_item) const;
    void updateItemData(QTreeWidgetItem *p_item, bool p_withStates, const ZoPDFAnnotationStateHistory *p_history = nullptr);
    // A listed comment whose group no longer fits it (a new date, state or mark) moves to
    // the group it now belongs to, keeping its place as current and its open branches.
    void regroup(QTreeWidgetItem *p_item);
    void removeItem(QTreeWidgetItem *p_item);
    void sendReport(int p_changeKind, FPDF_ZOANNOTATION p_annotation, int p_page);
    static void deleteChildTreeItems(QTreeWidgetItem *p_item);
    static bool isCommentItem(const QTreeWidgetItem *p_item);
    static FPDF_ZOANNOTATION annotationOf(const QTreeWidgetItem *p_item);
    static int pageOf(const QTreeWidgetItem *p_item);

    ZoPDFCommentTreeWidgetWithVariableRowHeight *treeWidget;
    ZoPDFCommentItemDelegate delegate;
    QToolBar *bar;
    QAction *actionFoldAll;
    QAction *actionUnfoldAll;
    QAction *actionPrevious;
    QAction *actionNext;
    QAction *actionGroupBy;
    QAction *actionMarked;
    QAction *actionStatus;
    QAction *actionReply;
    QAction *actionDelete;
    ZoMenu *reviewStateMenu;
    bool filled = false;
    bool applyingSelection = false;
};
