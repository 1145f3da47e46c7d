// The "links" panel: the document's links grouped by page.
#include "sidemenus/zopdflinkssidemenu.h"

#include "app/zoiconloader.h"
#include "app/zotooltip.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfdocumentformfieldinterface.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zotreewidget.h"
#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMutexLocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Annotation subtype of links in the engine's numbering.
constexpr int LinkSubtype = 2;

} // namespace

// Lists the document's links in a tree, link rows under a row for their page, and keeps the tree,
// the page view and the link properties panel in step. The tree is built when the panel is first
// shown or when a reported selection contains a link; after that, change reports add, remove and
// select rows. A link row stores the engine's annotation handle and page index, and the handlers
// work from these. A new current row scrolls the view, sends a report and rebinds the one shared
// properties object. The updating flag marks changes made by code, so they are not reported as the
// user's selection.
ZoPDFLinksSideMenu::ZoPDFLinksSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view)
    : ZoPDFSideMenu(p_parent, p_view, Links), treeWidget(new ZoTreeWidget(this))
{
    const auto makeAction = [this](const QString &p_text, const char *p_icon, const QString &p_whatsThis) {
        auto *action = new QAction(p_icon ? loadIcon(QLatin1String(p_icon)) : QIcon(), p_text, this);
        action->setWhatsThis(p_whatsThis);
        // The icons are meant for the toolbar; the context menu shows the same actions as text.
        action->setIconVisibleInMenu(false);
        return action;
    };
    actionFoldAll = makeAction(tr("Fold all"), ":img/misc/fold_all.svg", tr("Collapse all groups."));
    actionUnfoldAll = makeAction(tr("Unfold all"), ":img/misc/unfold_all.svg", tr("Expand all groups."));
    actionPrevious = makeAction(tr("Previous"), ":img/misc/prev.svg", tr("Select previous link."));
    actionNext = makeAction(tr("Next"), ":img/misc/next.svg", tr("Select next link."));
    actionDelete = makeAction(tr("Delete"), ":img/misc/delete.svg", tr("Delete selected link."));
    actionActivate = makeAction(tr("Activate"), ":img/misc/execute.svg", tr("Activate/execute selected link."));
    actionProperties = makeAction(tr("Properties"), nullptr, tr("Edit link properties."));
    actionPrevious->setShortcut(QKeySequence(QKeySequence::MoveToPreviousLine));
    actionNext->setShortcut(QKeySequence(QKeySequence::MoveToNextLine));
    // Up and Down belong to the page view, the caret and form fields everywhere else in the
    // window; only inside the panel do they step through the links.
    actionPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actionNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actionDelete->setShortcut(QKeySequence(QKeySequence::Delete));
    // Works while the tree itself has the focus, as the action is added to it below, and leaves
    // the Delete key to the other widgets of the window.
    actionDelete->setShortcutContext(Qt::WidgetShortcut);
    for (QAction *action : {actionFoldAll, actionUnfoldAll, actionPrevious, actionNext, actionDelete, actionActivate,
                            actionProperties})
        applyActionTooltip(action);
    // These need a current link row, and there is none yet; onCurrentItemChanged() switches them
    // from here on. Folding works without one.
    for (QAction *action : {actionPrevious, actionNext, actionDelete, actionActivate, actionProperties})
        action->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto *toolBar = new QToolBar(this);
    toolBar->setIconSize(uiScaled(QSize(24, 24), toolBar));
    toolBar->addActions({actionActivate, actionDelete, actionPrevious, actionNext, actionUnfoldAll, actionFoldAll});
    layout->addWidget(toolBar);
    layout->addWidget(treeWidget);

    treeWidget->setHeaderHidden(true);
    treeWidget->setDragEnabled(false);
    treeWidget->setAcceptDrops(false);
    treeWidget->setDropIndicatorShown(false);
    treeWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Lets Qt measure one row instead of each of them, which matters with thousands of links. It
    // holds as long as the rows have the same height.
    treeWidget->setUniformRowHeights(true);
    treeWidget->setIndentation(10);
    treeWidget->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/treewidget.qss"), treeWidget));
    // With this policy the tree's own action list is its context menu, so the order of the
    // addActions() call below is the order of the menu.
    treeWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Makes a new action per call, because a widget lists the same action just once and a shared
    // separator would show up in one place.
    const auto separator = [this] {
        auto *action = new QAction(treeWidget);
        action->setSeparator(true);
        return action;
    };
    treeWidget->addActions({actionActivate, actionDelete, separator(), actionPrevious, actionNext, separator(),
                            actionFoldAll, actionUnfoldAll, separator(), actionProperties});
    // The shortcut context counts from the widget that owns the action, so the panel gets these
    // two as well; the keys then work with the focus on any child of it.
    addActions({actionPrevious, actionNext});

    connect(treeWidget, &QTreeWidget::itemDoubleClicked, this, &ZoPDFLinksSideMenu::onItemDoubleClicked);
    // Mouse, keyboard, Next and Previous, and selection from code all change the current item, so
    // they end in the same slot.
    connect(treeWidget, &QTreeWidget::currentItemChanged, this, &ZoPDFLinksSideMenu::onCurrentItemChanged);
    connect(actionFoldAll, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionFoldAllTriggered);
    connect(actionUnfoldAll, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionUnfoldAllTriggered);
    connect(actionPrevious, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionPrevTriggered);
    connect(actionNext, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionNextTriggered);
    connect(actionDelete, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionDeleteTriggered);
    connect(actionActivate, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionExecuteTriggered);
    connect(actionProperties, &QAction::triggered, this, &ZoPDFLinksSideMenu::onActionEditTriggered);
}

ZoPDFLinksSideMenu::~ZoPDFLinksSideMenu()
{
    // The items go before the properties object; no current-item change may reach the view.
    updating = true;
    // The flag alone is not enough: onCurrentItemChanged() would still call updateProperties(),
    // which does not test it.
    treeWidget->blockSignals(true);
}

// Null when the view or its document is absent; callers then do nothing or fall back to a plain
// label.
FPDF_DOCUMENT ZoPDFLinksSideMenu::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

void ZoPDFLinksSideMenu::showEvent(QShowEvent *p_event)
{
    ZoPDFSideMenu::showEvent(p_event);
    // Scanning the document waits until the panel is really on screen. Later shows keep the tree,
    // since change reports maintain it once it is built.
    if (isVisible() && !built)
        build();
}

void ZoPDFLinksSideMenu::build()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rebuild();
    // The connection is made with the first build, as there are no rows to relabel before. Being
    // unique, it can't double if build() runs again.
    connect(&linkProperties, &ZoPDFProperties::sEdited, this, &ZoPDFLinksSideMenu::editPropertiesEdited,
            Qt::UniqueConnection);
    // Set even when rebuild() found no document and left the tree empty; a later ReloadAll report
    // can still fill it.
    built = true;
    QApplication::restoreOverrideCursor();
}

// Page indexes start at zero and labels at one, so index 4 gives "Page 5". addLinkItem() also
// finds a page's group by comparing this text, so both uses must stay the same.
QString ZoPDFLinksSideMenu::groupText(int p_pageIndex)
{
    return QStringLiteral("%1 %2").arg(tr("Page")).arg(p_pageIndex + 1);
}

// The selectable flag is what tells the two kinds of rows apart: createGroupItem() removes it and
// link rows keep the default. Test this before reading a handle from a row.
bool ZoPDFLinksSideMenu::isLinkItem(const QTreeWidgetItem *p_item)
{
    return p_item && (p_item->flags() & Qt::ItemIsSelectable);
}

// Gives "Link [Action]" or the like for a readable link, and the bare "Link" when there is no
// document, annotation or link behind it or the page index is negative.
QString ZoPDFLinksSideMenu::linkText(FPDF_ZOANNOTATION p_annotation, int p_pageIndex) const
{
    const QString link = tr("Link");
    FPDF_DOCUMENT document = engineDocument();
    if (!document || !p_annotation || p_pageIndex < 0)
        return link;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_LINK handle = FPDFZoAnnot_GetLink(p_annotation);
    if (!handle)
        return link;
    QString kind;
    switch (FPDFLink_GetDestType(handle)) {
    case ZOPDF_TARGET_EXPLICIT_DEST:
        kind = tr("Destination");
        break;
    case ZOPDF_TARGET_NAMED_DEST:
        kind = tr("Named dest.");
        break;
    case ZOPDF_TARGET_ACTION:
        kind = tr("Action");
        break;
    // Takes the type for no target and also values not listed above, so the row still gets a
    // label.
    default:
        kind = tr("None");
        break;
    }
    return link + QStringLiteral(" [") + kind + QLatin1Char(']');
}

QTreeWidgetItem *ZoPDFLinksSideMenu::createGroupItem(int p_pageIndex) const
{
    auto *group = new QTreeWidgetItem(QStringList(groupText(p_pageIndex)));
    group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
    // The page index sits in the role where link rows keep their annotation handle. addLinkItem()
    // reads it back as a number to keep the groups in page order.
    group->setData(0, ZoPDFItemHandles::HandleRole, QVariant::fromValue<qlonglong>(p_pageIndex));
    return group;
}

// Appends the row to the group, which owns it from then on. Within a page the rows therefore keep
// the order in which they are added.
QTreeWidgetItem *ZoPDFLinksSideMenu::createLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex,
                                                    QTreeWidgetItem *p_group)
{
    auto *item = new QTreeWidgetItem(QStringList(linkText(p_annotation, p_pageIndex)));
    item->setData(0, ZoPDFItemHandles::HandleRole, ZoPDFItemHandles::handleToVariant(p_annotation));
    item->setData(0, ZoPDFItemHandles::PageIndexRole, p_pageIndex);
    p_group->addChild(item);
    return item;
}

void ZoPDFLinksSideMenu::rebuild()
{
    {
        // The old value is restored instead of false, because a caller may have raised the flag
        // already. Clearing can change the current item, which would otherwise be reported as a
        // selection.
        const bool wasUpdating = updating;
        updating = true;
        treeWidget->clear();
        updating = wasUpdating;
    }
    FPDF_DOCUMENT document = engineDocument();
    ZoPDFDocument *pdf = documentView() ? documentView()->pdfDocument() : nullptr;
    if (!document || !pdf)
        return;
    // The pages come in order, so the groups do too: one pass builds them.
    QList<QTreeWidgetItem *> groups;
    {
        // linkText() takes this mutex again for each row created below, so it has to be a
        // recursive one.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const int pages = pdf->pageCount();
        for (int page = 0; page < pages; ++page) {
            QTreeWidgetItem *group = nullptr;
            const int count = FPDFZoAnnot_Count(document, page);
            for (int entry = 0; entry < count; ++entry) {
                FPDF_ZOANNOTATION annotation = FPDFZoAnnot_Get(document, page, entry);
                if (!annotation || FPDFZoAnnot_GetSubtype(annotation) != LinkSubtype)
                    continue;
                // The group is made at the first link found, so a page without links gets no row.
                if (!group) {
                    group = createGroupItem(page);
                    groups << group;
                }
                createLinkItem(annotation, page, group);
            }
        }
    }
    // The rows are put together outside the tree and added in one go, which spares the view an
    // update per row. Expanding has to follow, since it acts on rows already in the tree.
    treeWidget->addTopLevelItems(groups);
    treeWidget->expandAll();
}

// Adds one link to an existing tree and creates the page's group in the right place if needed.
// Returns null for a null annotation or one of another subtype, so a caller can pass what it gets.
QTreeWidgetItem *ZoPDFLinksSideMenu::addLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
{
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!p_annotation || FPDFZoAnnot_GetSubtype(p_annotation) != LinkSubtype)
            return nullptr;
    }
    const QString text = groupText(p_pageIndex);
    QTreeWidgetItem *group = nullptr;
    int insertAt = treeWidget->topLevelItemCount();
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = treeWidget->topLevelItem(i);
        if (top->text(0) == text) {
            group = top;
            break;
        }
        // Keeps the first group of a later page as the insert position; the count means none was
        // found yet. With groups for indexes 0, 2 and 5, index 3 gets position 2, before the group
        // of 5, while index 7 keeps position 3 and goes to the end.
        if (insertAt == treeWidget->topLevelItemCount() &&
            top->data(0, ZoPDFItemHandles::HandleRole).toLongLong() > p_pageIndex)
            insertAt = i;
    }
    if (!group) {
        group = createGroupItem(p_pageIndex);
        treeWidget->insertTopLevelItem(insertAt, group);
    }
    return createLinkItem(p_annotation, p_pageIndex, group);
}

// Looks through link rows alone, so the page number a group keeps in the handle role can't be
// mistaken for a handle. Both handle and page must match; null is returned for a null annotation
// or no match.
QTreeWidgetItem *ZoPDFLinksSideMenu::findLinkItem(FPDF_ZOANNOTATION p_annotation, int p_pageIndex) const
{
    if (!p_annotation)
        return nullptr;
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = treeWidget->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            QTreeWidgetItem *item = group->child(j);
            if (variantToHandle<FPDF_ZOANNOTATION>(item->data(0, ZoPDFItemHandles::HandleRole)) == p_annotation &&
                item->data(0, ZoPDFItemHandles::PageIndexRole).toInt() == p_pageIndex)
                return item;
        }
    }
    return nullptr;
}

// Accepts null, so the result of findLinkItem() can be passed on unchecked.
void ZoPDFLinksSideMenu::updateItemText(QTreeWidgetItem *p_item)
{
    if (!p_item)
        return;
    p_item->setText(0, linkText(variantToHandle<FPDF_ZOANNOTATION>(p_item->data(0, ZoPDFItemHandles::HandleRole)),
                                p_item->data(0, ZoPDFItemHandles::PageIndexRole).toInt()));
}

// itemBelow() walks the rows as displayed, so links in folded groups are passed over, and group
// rows are skipped by the test. From the last link of page 1 this steps over the "Page 2" row to
// the first link below it. No start row gives null.
QTreeWidgetItem *ZoPDFLinksSideMenu::selectableBelow(QTreeWidgetItem *p_item) const
{
    for (QTreeWidgetItem *at = p_item ? treeWidget->itemBelow(p_item) : nullptr; at; at = treeWidget->itemBelow(at)) {
        if (isLinkItem(at))
            return at;
    }
    return nullptr;
}

// The mirror of selectableBelow(). For the topmost link there is just its group row above, so the
// result is null and Previous is disabled.
QTreeWidgetItem *ZoPDFLinksSideMenu::selectableAbove(QTreeWidgetItem *p_item) const
{
    for (QTreeWidgetItem *at = p_item ? treeWidget->itemAbove(p_item) : nullptr; at; at = treeWidget->itemAbove(at)) {
        if (isLinkItem(at))
            return at;
    }
    return nullptr;
}

// The report names this panel as its source. Without an annotation it carries no entity, which is
// how a cleared selection is announced.
void ZoPDFLinksSideMenu::sendReport(int p_changeKind, FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::SideMenuPanel, Links), 0, 0, {},
                             nullptr);
    report.setChangeKind(p_changeKind);
    report.addFlags(ZoPDFChangeReport::Annotations);
    if (p_annotation)
        report.addEntity(new ZoFPDFZoAnnotationReportEntity(p_annotation, p_pageIndex));
    view->dispatchChangeReport(report);
}

void ZoPDFLinksSideMenu::onCurrentItemChanged(QTreeWidgetItem *p_current, QTreeWidgetItem *)
{
    // False for a group row as well as for no row, and the five link actions are then disabled
    // together.
    const bool link = isLinkItem(p_current);
    actionNext->setEnabled(link && selectableBelow(p_current));
    actionPrevious->setEnabled(link && selectableAbove(p_current));
    actionDelete->setEnabled(link);
    actionActivate->setEnabled(link);
    actionProperties->setEnabled(link);

    ZoPDFDocumentView *view = documentView();
    // While the flag is up the view is not moved and nothing is reported; the actions above and
    // the properties below still follow the current row.
    if (!updating && view) {
        FPDF_ZOANNOTATION annotation =
            link ? variantToHandle<FPDF_ZOANNOTATION>(p_current->data(0, ZoPDFItemHandles::HandleRole)) : nullptr;
        const int page = link ? p_current->data(0, ZoPDFItemHandles::PageIndexRole).toInt() : -1;
        ZoPDFDocumentSingleView *singleView = view->activeSingleView();
        if (annotation && singleView) {
            FS_RECTF rect{};
            bool read = false;
            {
                QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
                read = FPDFZoAnnot_GetRect(annotation, &rect);
            }
            // PDF coordinates grow upwards, so bottom is the smaller value and takes the place of
            // Qt's top. Left 100, bottom 700, right 200, top 720 becomes a rectangle at (100,
            // 700), 100 wide and 20 high. Normalizing also handles swapped corners; an empty
            // rectangle fails the isValid() test and the view stays put.
            const QRectF pageRect = QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)).normalized();
            if (read && pageRect.isValid()) {
                int pageIndex = page;
                const QPointF a = singleView->mapPoint(pageRect.topLeft(), ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                                       ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels, &pageIndex);
                const QPointF b = singleView->mapPoint(pageRect.bottomRight(), ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                                       ZoPDFDocSingleViewTransformGraph::SpaceLayoutPixels, &pageIndex);
                // Mapping can flip or turn the axes, so the first corner need not be the top left
                // one any more; normalizing restores the order.
                const QRectF layoutRect = QRectF(a, b).normalized();
                if (layoutRect.isValid()) {
                    // Outside continuous mode the link's page is opened before the view is asked
                    // to show the area; the jump is skipped when that page is already shown.
                    if (!singleView->isContinuousViewMode() && singleView->actualPageNr() != page)
                        singleView->goToPage(2, page, false, true, false);
                    singleView->ensureVisible(layoutRect);
                }
            }
        }
        // Also sent for a group row or no row, with a null annotation and page -1, so others learn
        // that no link is selected.
        sendReport(ZoPDFChangeReport::SelectionChanged, annotation, page);
    }
    updateProperties(false);
}

void ZoPDFLinksSideMenu::updateProperties(bool p_openTab)
{
    ZoPDFDocumentView *view = documentView();
    if (!view)
        return;
    // One properties object serves all the links, so the panel must let go of it before its fields
    // change. Otherwise edits still pending for the old link would be applied to the new one.
    view->showPropertiesSideMenu(nullptr, false);
    QTreeWidgetItem *current = treeWidget->currentItem();
    ZoPDFDocument *document = view->pdfDocument();
    // For a group row, no row or no document the panel stays empty, as the call above left it.
    if (!isLinkItem(current) || !document || !document->engineDocument())
        return;
    FPDF_ZOANNOTATION annotation = variantToHandle<FPDF_ZOANNOTATION>(current->data(0, ZoPDFItemHandles::HandleRole));
    FPDF_LINK link = nullptr;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        link = annotation ? FPDFZoAnnot_GetLink(annotation) : nullptr;
    }
    if (!link)
        return;
    ZoPDFDocumentFormFieldInterface *form = document->formField();
    linkProperties.setEngineDocument(document->engineDocument());
    linkProperties.setPageCount(document->pageCount());
    // The form handle stays null when the document offers no form interface.
    linkProperties.setFormHandle(form ? form->formHandle() : nullptr);
    linkProperties.setAnnotation(annotation);
    linkProperties.setPageIndex(current->data(0, ZoPDFItemHandles::PageIndexRole).toInt());
    linkProperties.setLink(link);
    view->showPropertiesSideMenu(&linkProperties, p_openTab);
}

void ZoPDFLinksSideMenu::onActionEditTriggered()
{
    updateProperties(true);
}

// Applying may have changed the kind of target, which is part of the label. The row is looked up
// by the edited link, because the current row may be a different one by now.
void ZoPDFLinksSideMenu::editPropertiesEdited()
{
    updateItemText(findLinkItem(linkProperties.annotation(), linkProperties.pageIndex()));
}

// The action works on the current row, which the click has already set; a group row is turned away
// there, so double-clicking it activates nothing.
void ZoPDFLinksSideMenu::onItemDoubleClicked(QTreeWidgetItem *p_item, int)
{
    if (p_item)
        onActionExecuteTriggered();
}

void ZoPDFLinksSideMenu::onActionExecuteTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocumentSingleView *singleView = view ? view->activeSingleView() : nullptr;
    FPDF_DOCUMENT document = engineDocument();
    if (!isLinkItem(current) || !singleView || !document)
        return;
    FPDF_ZOANNOTATION annotation = variantToHandle<FPDF_ZOANNOTATION>(current->data(0, ZoPDFItemHandles::HandleRole));
    FPDF_LINK link = nullptr;
    FPDF_ACTION action = nullptr;
    int type = ZOPDF_TARGET_NONE;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        link = annotation ? FPDFZoAnnot_GetLink(annotation) : nullptr;
        if (!link)
            return;
        type = FPDFLink_GetDestType(link);
        // Type and action are read together under the lock and used after it is released. For
        // other types the action stays null and the destination branch decides.
        if (type == ZOPDF_TARGET_ACTION)
            action = FPDFLink_GetAction(link);
    }
    // The action asks its security question in a local event loop, outside the engine lock.
    if (action) {
        const ZoPDFActionOrigin origin = ZoPDFActionOrigin::fromLink(link);
        singleView->executeAction(action, &origin);
    } else if (type == ZOPDF_TARGET_EXPLICIT_DEST || type == ZOPDF_TARGET_NAMED_DEST) {
        // Serves both explicit and named destinations. One that can't be resolved comes back
        // invalid, and the view stays where it is.
        const ZoPDFDestination destination = ZoPDFLinkHelper::destination(document, link);
        if (destination.isValid())
            singleView->goToDestination(destination);
    }
}

// Takes a link row, not a group, and deletes it, so callers must copy what they need from it
// first.
void ZoPDFLinksSideMenu::removeLinkItem(QTreeWidgetItem *p_item)
{
    FPDF_ZOANNOTATION annotation = variantToHandle<FPDF_ZOANNOTATION>(p_item->data(0, ZoPDFItemHandles::HandleRole));
    if (annotation && linkProperties.annotation() == annotation) {
        // Edits pending for a link that is being removed are dropped: applying them would
        // write into a dictionary on its way out of the document.
        linkProperties.setAnnotation(nullptr);
        linkProperties.setLink(nullptr);
        if (ZoPDFDocumentView *view = documentView())
            view->showPropertiesSideMenu(nullptr, false);
    }
    // Deleting an item also takes it out of the tree. That can make another row current and run
    // onCurrentItemChanged(), which is why the panel lets go of the link before this.
    delete p_item;
}

void ZoPDFLinksSideMenu::onActionDeleteTriggered()
{
    QTreeWidgetItem *current = treeWidget->currentItem();
    FPDF_DOCUMENT document = engineDocument();
    if (!isLinkItem(current) || !document)
        return;
    FPDF_ZOANNOTATION annotation = variantToHandle<FPDF_ZOANNOTATION>(current->data(0, ZoPDFItemHandles::HandleRole));
    const int page = current->data(0, ZoPDFItemHandles::PageIndexRole).toInt();
    // The handle and page were copied above because the row is gone after this. The updating flag
    // is not raised here, so the row that becomes current next is shown in the view and reported
    // as a selection.
    removeLinkItem(current);
    if (ZoPDFDocumentView *view = documentView()) {
        view->requestRepaint(true, true);
        sendReport(ZoPDFChangeReport::Deleted, annotation, page);
    }
    // Comes last so that the handle in the report still names an existing annotation while
    // receivers look at it. Should the report reach this panel too, it finds no row left to
    // remove.
    ZoPDFAnnotationHelper::deleteAnnotation(document, annotation, page, true);
}

void ZoPDFLinksSideMenu::onActionNextTriggered()
{
    if (QTreeWidgetItem *target = selectableBelow(treeWidget->currentItem())) {
        // Making the row current is enough: onCurrentItemChanged() then moves the page view, sends
        // the report and updates the actions.
        treeWidget->setCurrentItem(target);
        treeWidget->scrollToItem(target, QAbstractItemView::EnsureVisible);
    }
}

void ZoPDFLinksSideMenu::onActionPrevTriggered()
{
    if (QTreeWidgetItem *target = selectableAbove(treeWidget->currentItem())) {
        treeWidget->setCurrentItem(target);
        treeWidget->scrollToItem(target, QAbstractItemView::EnsureVisible);
    }
}

void ZoPDFLinksSideMenu::onActionFoldAllTriggered()
{
    // Next and Previous walk the displayed rows, so links folded away here are out of their reach
    // until their group is opened.
    treeWidget->collapseAll();
}

void ZoPDFLinksSideMenu::onActionUnfoldAllTriggered()
{
    treeWidget->expandAll();
}

void ZoPDFLinksSideMenu::onChangeReport(const ZoPDFChangeReport &p_report)
{
    const int kind = p_report.changeKind();
    // Before the tree exists other reports can be ignored, because build() will read the state of
    // the engine anyway. A selection gets through, as it may be the reason to build.
    if (!built && kind != ZoPDFChangeReport::SelectionChanged)
        return;
    if (!(p_report.flags() & (ZoPDFChangeReport::Annotations | ZoPDFChangeReport::AnnotationsAlternative)))
        return;
    FPDF_DOCUMENT document = engineDocument();
    if (!document)
        return;
    // False for null, for entities of another class and for annotations that aren't links. The
    // cast of the Created branch relies on it.
    const auto isLinkEntity = [](const ZoReportEntity *p_entity) {
        auto *entity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(p_entity);
        if (!entity || !entity->annotation())
            return false;
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_GetSubtype(entity->annotation()) == LinkSubtype;
    };
    switch (kind) {
    case ZoPDFChangeReport::Created: {
        QTreeWidgetItem *last = nullptr;
        for (const ZoReportEntity *entity : p_report.entities()) {
            if (!isLinkEntity(entity))
                continue;
            auto *annotationEntity = static_cast<const ZoFPDFZoAnnotationReportEntity *>(entity);
            if (QTreeWidgetItem *added = addLinkItem(annotationEntity->annotation(), annotationEntity->pageIndex()))
                last = added;
        }
        // With several new links the tree scrolls once, to the last one added, and opens its group
        // if that is folded.
        if (last)
            treeWidget->scrollToItem(last, QAbstractItemView::EnsureVisible);
        break;
    }
    case ZoPDFChangeReport::Deleted: {
        // Removing the current item moves the current item on; that is no selection of the
        // user's to report back.
        const bool wasUpdating = updating;
        updating = true;
        for (const ZoReportEntity *entity : p_report.entities()) {
            auto *annotationEntity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(entity);
            if (!annotationEntity)
                continue;
            // Rows are matched by the stored handle and page with no engine call on the
            // annotation, which may already be gone. Other kinds of annotations find no row.
            if (QTreeWidgetItem *item = findLinkItem(annotationEntity->annotation(), annotationEntity->pageIndex()))
                removeLinkItem(item);
        }
        updating = wasUpdating;
        break;
    }
    case ZoPDFChangeReport::SelectionChanged: {
        // A selection without a link leaves an unbuilt tree alone, so selecting other annotations
        // never costs a scan of the document.
        if (!built) {
            if (std::any_of(p_report.entities().begin(), p_report.entities().end(), isLinkEntity))
                build();
            if (!built)
                return;
        }
        // The selection came from outside, so making the row current must neither scroll the page
        // view nor send a report back.
        updating = true;
        // The tree follows one row, so just the first entity counts. An empty report or an
        // annotation without a row gives a null item, which clears the current row below.
        const ZoReportEntity *first = p_report.entities().isEmpty() ? nullptr : p_report.entities().first();
        auto *annotationEntity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(first);
        QTreeWidgetItem *item =
            annotationEntity ? findLinkItem(annotationEntity->annotation(), annotationEntity->pageIndex()) : nullptr;
        // Nothing to do when the row is already current. Binding it again would release the
        // properties and could bring up the question about unapplied changes.
        if (item && item == treeWidget->currentItem()) {
            updating = false;
            return;
        }
        treeWidget->setCurrentItem(item);
        if (item) {
            treeWidget->scrollToItem(item, QAbstractItemView::EnsureVisible);
            // The change of row has bound the link without opening the tab; this call opens it. It
            // is made inside the flagged section like the rest.
            updateProperties(true);
        }
        updating = false;
        break;
    }
    case ZoPDFChangeReport::ReloadAll:
        // The rows and the handles they hold are thrown away and read anew from the document the
        // view has now.
        rebuild();
        break;
    default:
        break;
    }
}
