// The action tree editor: an action with its follow-up chain, one property page at a time.
#include "forms/editors/zopdfactiontreeeditwidget.h"

#include "app/zofilepath.h"
#include "app/zoiconloader.h"
#include "app/zotextutils.h"
#include "engine_ext/fpdf_zoaction.h"
#include "forms/actions/zopdfaction.h"
#include "forms/actions/zopdfformresetaction.h"
#include "forms/actions/zopdfformsubmitaction.h"
#include "forms/actions/zopdfgotoaction.h"
#include "forms/actions/zopdfjavascriptaction.h"
#include "forms/actions/zopdflaunchaction.h"
#include "forms/actions/zopdfnamedaction.h"
#include "forms/actions/zopdfremotegotoaction.h"
#include "forms/actions/zopdfunsupportedaction.h"
#include "forms/actions/zopdfuriaction.h"
#include "forms/editors/zopdfacroformfieldselectionwidget.h"
#include "forms/editors/zopdfjavascriptcodeeditwidget.h"
#include "interaction/zopdfitemhandles.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "view/zopdfviewactionexecutor.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zomenu.h"

#include "ui_zopdfactiontreeeditwidget.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMutexLocker>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace {

// The names of the named-action combo's entries; entry 0 is no name.
const char *const namedActionNames[] = {"", "NextPage", "PrevPage", "FirstPage", "LastPage", "Print", "SaveAs"};
// Counts the empty entry too, which gives 7; valid combo indexes are 0 to 6.
constexpr int NamedActionCount = int(sizeof(namedActionNames) / sizeof(namedActionNames[0]));

// The search starts at 1 and falls back to 0, so a name that is not in the table is shown as no
// name. Showing it does not change the action, as the combo's handler is held off by updating.
int namedActionIndex(const QString &p_name)
{
    for (int i = 1; i < NamedActionCount; ++i) {
        if (p_name == QLatin1String(namedActionNames[i]))
            return i;
    }
    return 0;
}

// Both go-to kinds share one page, on which fillDestinationPage shows or hides the row for the
// file. A kind without a page gets the empty one.
int pageOfKind(int p_kind)
{
    switch (p_kind) {
    case ZoPDFAction::Unsupported:
        return ZoPDFActionTreeEditWidget::UnsupportedPage;
    case ZoPDFAction::Goto:
    case ZoPDFAction::RemoteGoto:
        return ZoPDFActionTreeEditWidget::DestinationPage;
    case ZoPDFAction::Uri:
        return ZoPDFActionTreeEditWidget::UriPage;
    case ZoPDFAction::Launch:
        return ZoPDFActionTreeEditWidget::LaunchPage;
    case ZoPDFAction::Named:
        return ZoPDFActionTreeEditWidget::NamedPage;
    case ZoPDFAction::FormReset:
        return ZoPDFActionTreeEditWidget::FormResetPage;
    case ZoPDFAction::FormSubmit:
        return ZoPDFActionTreeEditWidget::FormSubmitPage;
    case ZoPDFAction::JavaScript:
        return ZoPDFActionTreeEditWidget::JavaScriptPage;
    default:
        return ZoPDFActionTreeEditWidget::EmptyPage;
    }
}

// The subtree of an item, parents before their children.
std::vector<QTreeWidgetItem *> subtree(QTreeWidgetItem *p_item)
{
    // The vector serves as queue and result at once, level by level. It grows during the loop, so
    // items are reached by index; an iterator could become invalid when the vector moves its
    // storage.
    std::vector<QTreeWidgetItem *> items{p_item};
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (int child = 0; child < items[i]->childCount(); ++child)
            items.push_back(items[i]->child(child));
    }
    return items;
}

} // namespace

// Starts without a document or an action: the field choosers are missing and the empty page is
// shown until setAction is called.
ZoPDFActionTreeEditWidget::ZoPDFActionTreeEditWidget(QWidget *p_parent, bool p_showTreeLabel)
    : QWidget(p_parent), ui(std::make_unique<Ui::ZoPDFActionTreeEditWidget>())
{
    // This also connects the slots named after a form object and its signal, such as
    // on_uriLineEdit_textChanged. Renaming the slot or the object cuts that connection without a
    // compile error.
    ui->setupUi(this);
    // One zero-delay shot per burst of edits: a restart while it waits merges them.
    changeTimer.setTimerType(Qt::PreciseTimer);
    changeTimer.setSingleShot(true);
    connect(&changeTimer, &QTimer::timeout, this, &ZoPDFActionTreeEditWidget::sDelayedChangesMade);
    ui->moveActionUpButton->setIcon(loadIcon(QStringLiteral(":/img/misc/up_16x16.png")));
    ui->moveActionDownButton->setIcon(loadIcon(QStringLiteral(":/img/misc/down_16x16.png")));
    ui->newActionButton->setIcon(loadIcon(QStringLiteral(":/img/misc/new_16x16.png")));
    ui->deleteActionButton->setIcon(loadIcon(QStringLiteral(":/img/misc/delete_16x16.png")));
    ui->uriOpenButton->setIcon(loadIcon(QStringLiteral(":/img/misc/execute_16x16.png")));
    const QIcon browse = loadIcon(QStringLiteral(":/img/misc/browse_16x16.png"));
    ui->fileBrowseButton->setIcon(browse);
    ui->remoteFileBrowseButton->setIcon(browse);
    const QIcon warning = loadIcon(QStringLiteral(":/img/messagebox/warning_16x16.png"));
    ui->formSubmitNonEditableIconLabel->setPixmap(warning.pixmap(16, 16));
    ui->formSubmitFormatComboBox->setItemIcon(0, loadIcon(QStringLiteral(":/img/misc/checkbox_tick_16x16.png")));
    // Entry 0 is the supported export format and gets the tick; the others get the warning, in
    // line with the tool tips set when the format changes.
    for (int i = 1; i < ui->formSubmitFormatComboBox->count(); ++i)
        ui->formSubmitFormatComboBox->setItemIcon(i, warning);

    ui->actionPropertiesStackedWidget->setSizeFollowsCurrentPage(false, true);
    ui->actionTreeLabel->setVisible(p_showTreeLabel);

    auto *menu = new ZoMenu(ui->newActionButton);
    // Each pair holds the type number that gives the menu text and the kind that is stored in the
    // entry. The first is the number engineType() returns, such as 2 for a remote go-to and 6 for
    // a URI action; the two must not be mixed up.
    static const int menuTypes[][2] = {{1, ZoPDFAction::Goto},        {2, ZoPDFAction::RemoteGoto},
                                       {6, ZoPDFAction::Uri},         {4, ZoPDFAction::Launch},
                                       {10, ZoPDFAction::Named},      {12, ZoPDFAction::FormReset},
                                       {11, ZoPDFAction::FormSubmit}, {14, ZoPDFAction::JavaScript}};
    for (const auto &entry : menuTypes)
        menu->addAction(ZoPDFActionHelper::actionTypeName(entry[0], false, false))->setData(entry[1]);
    ui->newActionButton->setMenu(menu);

    updateButtons();
    ui->actionPropertiesStackedWidget->setCurrentIndex(EmptyPage);
    // This slot's name does not follow the pattern for automatic connection, so it is connected by
    // hand.
    connect(ui->destEditWidget, &ZoPDFDestinationEditWidget::sDelayedChangesMade, this,
            &ZoPDFActionTreeEditWidget::onDestEditWidgetDelayedChangesMade);
}

ZoPDFActionTreeEditWidget::~ZoPDFActionTreeEditWidget()
{
    stopDelayedChangesTimer();
    // The tree's items point at the actions: they go first, without announcing anything.
    const QSignalBlocker blocker(ui->actionsTreeWidget);
    ui->actionsTreeWidget->clear();
    rootAction.reset();
}

// Replaces everything shown with a copy of p_action, so edits do not reach the caller's object.
// The old actions are deleted before the copy is made; p_action must therefore not be one of this
// editor's own. A null document or action leaves the editor empty.
void ZoPDFActionTreeEditWidget::setAction(FPDF_DOCUMENT p_document, int p_pageCount, const ZoPDFAction *p_action)
{
    // With no document the two rebuild calls just remove the old choosers, which borrow the old
    // document. The tree goes next and the actions its items point at go last.
    document = nullptr;
    pageCount = 0;
    rebuildFormResetPage();
    rebuildFormSubmitPage();
    clearTree();
    rootAction.reset();
    startDelayedChanges();

    document = p_document;
    pageCount = p_pageCount;
    // The choosers for the new document have to exist before an item becomes current, as its
    // selection is shown in them.
    rebuildFormResetPage();
    rebuildFormSubmitPage();
    if (document && p_action) {
        rootAction.reset(ZoPDFAction::clone(p_action));
        clearTree();
        // The copy may fail, which leaves an empty tree.
        if (rootAction) {
            addActionItem(rootAction.get(), nullptr);
            ui->actionsTreeWidget->expandAll();
        }
    }
    // Restarts the timer begun above, so replacing an action is announced once. It is announced
    // although the user changed nothing; cancelDelayedChanges can drop it.
    startDelayedChanges();
}

// The first half of setAction on its own: choosers, tree and actions go in that order, and the
// change is announced.
void ZoPDFActionTreeEditWidget::clear()
{
    document = nullptr;
    pageCount = 0;
    rebuildFormResetPage();
    rebuildFormSubmitPage();
    clearTree();
    rootAction.reset();
    startDelayedChanges();
}

// Drops an announcement that is still waiting, for instance the one left by setAction or clear.
// The edits themselves stay.
void ZoPDFActionTreeEditWidget::cancelDelayedChanges()
{
    stopDelayedChangesTimer();
}

void ZoPDFActionTreeEditWidget::startDelayedChanges()
{
    // Filling a page is not an edit and must not be announced.
    if (!updating)
        changeTimer.start(0);
}

void ZoPDFActionTreeEditWidget::stopDelayedChangesTimer()
{
    changeTimer.stop();
}

// Follows the current item. The root has no parent, so it can be deleted but not moved; of three
// siblings the first can only go down, the last only up. A new action is always possible, because
// without a current item it is added to the root or becomes the root.
void ZoPDFActionTreeEditWidget::updateButtons()
{
    QTreeWidgetItem *current = ui->actionsTreeWidget->currentItem();
    QTreeWidgetItem *parent = current ? current->parent() : nullptr;
    ui->deleteActionButton->setEnabled(current != nullptr);
    const int index = parent ? parent->indexOfChild(current) : -1;
    ui->moveActionUpButton->setEnabled(parent && index > 0);
    ui->moveActionDownButton->setEnabled(parent && index < parent->childCount() - 1);
    ui->newActionButton->setEnabled(true);
    ui->actionPropertiesLabel->setVisible(current != nullptr);
}

void ZoPDFActionTreeEditWidget::rebuildFormResetPage()
{
    rebuildFieldSelectionPage(ui->formResetPage, ui->verticalLayout_4, tr("Reset all fields"),
                              tr("Reset selected fields"), tr("Reset all but selected fields"),
                              &ZoPDFActionTreeEditWidget::onFormResetPageFieldSelectWidgetChanged);
}

void ZoPDFActionTreeEditWidget::rebuildFormSubmitPage()
{
    rebuildFieldSelectionPage(ui->formSubmitPage, ui->verticalLayout_5, tr("Submit all fields"),
                              tr("Submit selected fields"), tr("Submit all but selected fields"),
                              &ZoPDFActionTreeEditWidget::onFormSubmitPageFieldSelectWidgetChanged);
}

// Takes the widgets out of a page's layout and, if there is a document with pages, puts in a new
// field chooser. The choosers read their fields once, so a new document needs new ones. p_changed
// is the slot that stores the selection in the matching kind of action.
void ZoPDFActionTreeEditWidget::rebuildFieldSelectionPage(QWidget *p_page, QVBoxLayout *p_layout,
                                                          const QString &p_allText, const QString &p_selectedText,
                                                          const QString &p_allButSelectedText,
                                                          void (ZoPDFActionTreeEditWidget::*p_changed)())
{
    // Nested layouts stay: the submit page keeps its grid.
    for (int i = p_layout->count() - 1; i >= 0; --i) {
        if (p_layout->itemAt(i)->layout())
            continue;
        // Going from the last index down keeps the remaining indexes valid. A layout item taken
        // out belongs to the caller and does not own its widget, so both are deleted; for a spacer
        // the widget is null, which delete accepts.
        QLayoutItem *item = p_layout->takeAt(i);
        delete item->widget();
        delete item;
    }
    // The page then has no chooser, and fieldSelectionWidget returns null for it.
    if (!document || pageCount <= 0)
        return;
    auto *chooser = new ZoPDFAcroFormFieldSelectionWidget(p_page, document, pageCount, p_allText, p_selectedText,
                                                          p_allButSelectedText, true, true, true, QString());
    connect(chooser, &ZoPDFAcroFormFieldSelectionWidget::sChanged, this, p_changed);
    p_layout->addWidget(chooser);
}

// Finds at most one, since the rebuild deletes the old chooser at once before adding the next.
// Null without a document, so callers check it.
ZoPDFAcroFormFieldSelectionWidget *ZoPDFActionTreeEditWidget::fieldSelectionWidget(const QWidget *p_page)
{
    return p_page->findChild<ZoPDFAcroFormFieldSelectionWidget *>();
}

// Makes an item that belongs to no tree yet; the caller has to add it. The label comes from the
// engine's raw type if the action is bound to an engine action, otherwise from the type the class
// itself reports.
QTreeWidgetItem *ZoPDFActionTreeEditWidget::createActionItem(ZoPDFAction *p_action) const
{
    int type = p_action->engineType();
    if (p_action->isBound()) {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        type = FPDFAction_GetRawType(p_action->engineAction());
    }
    auto *item = new QTreeWidgetItem({ZoPDFActionHelper::actionTypeName(type, true, true)});
    // The item borrows the action, which belongs to rootAction or to an action below it. Items
    // must therefore be gone or out of use when their action is deleted.
    item->setData(0, ZoPDFItemHandles::HandleRole, ZoPDFItemHandles::handleToVariant(p_action));
    return item;
}

void ZoPDFActionTreeEditWidget::addActionItem(ZoPDFAction *p_action, QTreeWidgetItem *p_parent)
{
    // Depth first without recursion: a chain read from a file is bounded, but one made in
    // the editor is as deep as the user makes it.
    std::vector<std::pair<ZoPDFAction *, QTreeWidgetItem *>> pending{{p_action, p_parent}};
    while (!pending.empty()) {
        const auto [action, parent] = pending.back();
        pending.pop_back();
        QTreeWidgetItem *item = createActionItem(action);
        if (parent)
            parent->addChild(item);
        else
            ui->actionsTreeWidget->addTopLevelItem(item);
        // Pushed last to first, since the stack returns the latest entry first: actions 0, 1, 2 go
        // in as 2, 1, 0 and are added to the item as 0, 1, 2.
        for (int i = action->nextActionCount() - 1; i >= 0; --i)
            pending.emplace_back(action->nextAction(i), item);
    }
}

void ZoPDFActionTreeEditWidget::clearTree()
{
    {
        // Blocked, so that the current-item slot does not run while items are being deleted. It is
        // called by hand below with no item, which empties the page and updates the buttons.
        // Callers that also delete the actions must do so after this.
        const QSignalBlocker blocker(ui->actionsTreeWidget);
        ui->actionsTreeWidget->clear();
    }
    on_actionsTreeWidget_currentItemChanged(nullptr, nullptr);
}

// Accepts a null item and returns null for it, so callers can pass on a missing current item or
// parent unchecked.
ZoPDFAction *ZoPDFActionTreeEditWidget::itemAction(const QTreeWidgetItem *p_item)
{
    return p_item ? variantToHandle<ZoPDFAction *>(p_item->data(0, ZoPDFItemHandles::HandleRole)) : nullptr;
}

ZoPDFAction *ZoPDFActionTreeEditWidget::currentAction() const
{
    return itemAction(ui->actionsTreeWidget->currentItem());
}

QString ZoPDFActionTreeEditWidget::lineCountText(const QString &p_script) const
{
    // An empty script is shown as 0 lines without asking countLines.
    return QStringLiteral("%1 %2").arg(p_script.isEmpty() ? 0 : countLines(p_script)).arg(tr("Line(s)"));
}

// Brings up the page for the action and fills it. The buttons depend on the current item too and
// are updated first. It ends with updating switched off, even if it was on before, so a caller
// must not rely on the flag across this call.
void ZoPDFActionTreeEditWidget::on_actionsTreeWidget_currentItemChanged(QTreeWidgetItem *p_current,
                                                                        QTreeWidgetItem *p_previous)
{
    Q_UNUSED(p_previous);
    // Setting texts and indexes emits the same signals as typing does. With the flag set, the
    // handlers do not write the values just shown back into the action.
    updating = true;
    updateButtons();
    ZoPDFAction *action = itemAction(p_current);
    ui->actionPropertiesStackedWidget->setCurrentIndex(action ? pageOfKind(action->kind()) : EmptyPage);
    if (auto *uri = dynamic_cast<ZoPDFUriAction *>(action)) {
        ui->uriLineEdit->setText(uri->uri());
    } else if (auto *launch = dynamic_cast<ZoPDFLaunchAction *>(action)) {
        ui->fileLineEdit->setText(launch->filePath());
    } else if (auto *named = dynamic_cast<ZoPDFNamedAction *>(action)) {
        ui->namedActionComboBox->setCurrentIndex(namedActionIndex(named->name()));
    } else if (auto *reset = dynamic_cast<ZoPDFFormResetAction *>(action)) {
        if (ZoPDFAcroFormFieldSelectionWidget *chooser = fieldSelectionWidget(ui->formResetPage))
            chooser->setSelection(reset->fieldSelection());
    } else if (auto *submit = dynamic_cast<ZoPDFFormSubmitAction *>(action)) {
        ui->formSubmitUrlFileLineEdit->setText(submit->url());
        ui->formSubmitNonEditableIconLabel->hide();
        ui->formSubmitNonEditableLabel->hide();
        ui->formSubmitFormatComboBox->setCurrentIndex(submit->format());
        // setCurrentIndex emits nothing when the index stays the same, so the handler is called
        // directly to make sure the tool tip fits. With updating set it leaves the action alone.
        on_formSubmitFormatComboBox_currentIndexChanged(submit->format());
        ui->formSubmitNonEditableIconLabel->setVisible(submit->hasOtherFlags());
        ui->formSubmitNonEditableLabel->setVisible(submit->hasOtherFlags());
        if (ZoPDFAcroFormFieldSelectionWidget *chooser = fieldSelectionWidget(ui->formSubmitPage))
            chooser->setSelection(submit->fieldSelection());
    } else if (auto *script = dynamic_cast<ZoPDFJavaScriptAction *>(action)) {
        // The field shows the number of lines; the script itself is edited in its own window.
        ui->javaScriptLineEdit->setText(lineCountText(script->script()));
    } else if (dynamic_cast<ZoPDFGotoAction *>(action)) {
        // The cast to the base class also takes in the remote go-to action, so one branch serves
        // both.
        fillDestinationPage(action);
    }
    updating = false;
}

// Expects a go-to action; the static casts rely on the check made by the caller. For a kind with
// neither a name nor an explicit destination, both values are shown empty.
void ZoPDFActionTreeEditWidget::fillDestinationPage(ZoPDFAction *p_action)
{
    auto *goTo = static_cast<ZoPDFGotoAction *>(p_action);
    const bool remote = goTo->kind() == ZoPDFAction::RemoteGoto;
    QString name;
    ZoPDFDestination destination;
    if (goTo->destinationKind() == ZoPDFGotoAction::NamedDestination) {
        name = goTo->namedDestination();
        // A name in another document cannot be looked up here.
        if (!remote)
            destination = ZoPDFLinkHelper::findNamedDestination(document, name);
    } else if (goTo->destinationKind() == ZoPDFGotoAction::ExplicitDestination) {
        destination = goTo->destination();
    }
    ZoPDFDestinationEditWidget *editor = ui->destEditWidget;
    editor->setUpdating(true);
    // The pages of another file are not known here, so a remote action gets no document.
    editor->setDocument(remote ? nullptr : document);
    editor->setDestinationKind(goTo->destinationKind());
    editor->setNamedDestination(name);
    editor->setDestination(destination);
    editor->setUpdating(false);
    // The destination editor announces changes with a delay, by which time updating would be off
    // again. Dropping the pending signal keeps the mere showing of an action from counting as an
    // edit.
    editor->cancelDelayedChanges();

    for (QWidget *widget : {static_cast<QWidget *>(ui->remoteFileLabel), static_cast<QWidget *>(ui->remoteFileLineEdit),
                            static_cast<QWidget *>(ui->remoteFileBrowseButton)}) {
        widget->setVisible(remote);
        widget->setEnabled(remote);
    }
    if (remote)
        ui->remoteFileLineEdit->setText(static_cast<ZoPDFRemoteGotoAction *>(goTo)->filePath());
    // The combo's entries must be in the order of the destination kinds, because the kind is used
    // as the index here and the index as the kind in the combo's handler.
    ui->destTypeComboBox->setCurrentIndex(goTo->destinationKind());
}

// Creates an action of the chosen kind, adds it as a follow-up of the current one and makes it
// current. With nothing selected it goes below the root; in an empty editor it becomes the root.
void ZoPDFActionTreeEditWidget::on_newActionButton_triggered(QAction *p_action)
{
    const int kind = p_action ? p_action->data().toInt() : ZoPDFAction::Unsupported;
    if (kind == ZoPDFAction::Unsupported)
        return;
    std::unique_ptr<ZoPDFAction> created(ZoPDFAction::createEmpty(kind));
    // On this and the later early return the pointer still owns the new action and deletes it.
    if (!created || dynamic_cast<ZoPDFUnsupportedAction *>(created.get()))
        return;
    QTreeWidget *tree = ui->actionsTreeWidget;
    QTreeWidgetItem *target = tree->currentItem();
    if (!target && rootAction)
        target = tree->topLevelItem(0);
    QTreeWidgetItem *item = nullptr;
    if (ZoPDFAction *targetAction = itemAction(target)) {
        // The item is made while the pointer still holds the action; release() then hands
        // ownership to the target action, whose follow-ups are shown as the target's children.
        item = createActionItem(created.get());
        targetAction->appendNextAction(created.release());
        target->addChild(item);
    } else if (!target && !rootAction && tree->topLevelItemCount() == 0) {
        item = createActionItem(created.get());
        // Moving the pointer does not move the object, so the address stored in the item stays
        // valid. The root is set before the item enters the tree, so that the slot for the current
        // item finds a live action.
        rootAction = std::move(created);
        tree->addTopLevelItem(item);
    } else {
        return;
    }
    tree->scrollToItem(item);
    // Opens the new action's page through the current-item slot.
    tree->setCurrentItem(item);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_deleteActionButton_clicked()
{
    QTreeWidgetItem *item = ui->actionsTreeWidget->currentItem();
    if (!item)
        return;
    if (QTreeWidgetItem *parent = item->parent()) {
        ZoPDFAction *parentAction = itemAction(parent);
        // If the action is not removed from its parent, the tree stays as it is, so that both keep
        // the same structure.
        if (!parentAction || !parentAction->removeNextAction(itemAction(item)))
            return;
        // Deepest first, so that no item outlives the deletion of its parent's action.
        const std::vector<QTreeWidgetItem *> items = subtree(item);
        // The list has parents before children, so it is run backwards. Deleting an item also
        // deletes its children: starting at the top would leave pointers to deleted items in the
        // list. The current item is the top one and goes last, when no item of a removed action is
        // left to become current.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            delete *it;
        startDelayedChanges();
        return;
    }
    // A top-level item must be the root action's own; its whole chain goes with it.
    if (itemAction(item) != rootAction.get())
        return;
    // The items point at the actions, so the tree is emptied before the root is deleted.
    clearTree();
    rootAction.reset();
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_moveActionUpButton_clicked()
{
    QTreeWidgetItem *item = ui->actionsTreeWidget->currentItem();
    QTreeWidgetItem *parent = item ? item->parent() : nullptr;
    ZoPDFAction *parentAction = itemAction(parent);
    ZoPDFAction *action = itemAction(item);
    // The action is moved first, and the tree follows only if that worked, so the order shown is
    // the order kept.
    if (!parentAction || !action || !parentAction->moveNextActionUp(action))
        return;
    const int index = parent->indexOfChild(item);
    // The item is taken out before it is put back: from index 2 it goes to index 1. This needs an
    // index of at least 1, for which updateButtons enables the button.
    parent->insertChild(index - 1, parent->takeChild(index));
    // Taking an item out of the tree loses its expanded state and its place as current item. Both
    // are restored, which also refreshes the page and the move buttons for the new position.
    for (QTreeWidgetItem *moved : subtree(item))
        moved->setExpanded(true);
    ui->actionsTreeWidget->scrollToItem(item);
    ui->actionsTreeWidget->setCurrentItem(item);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_moveActionDownButton_clicked()
{
    QTreeWidgetItem *item = ui->actionsTreeWidget->currentItem();
    QTreeWidgetItem *parent = item ? item->parent() : nullptr;
    ZoPDFAction *parentAction = itemAction(parent);
    ZoPDFAction *action = itemAction(item);
    if (!parentAction || !action || !parentAction->moveNextActionDown(action))
        return;
    const int index = parent->indexOfChild(item);
    // The new index counts without the item taken out: in X, Y, Z, moving X from 0 leaves Y, Z,
    // and inserting at 1 gives Y, X, Z.
    parent->insertChild(index + 1, parent->takeChild(index));
    for (QTreeWidgetItem *moved : subtree(item))
        moved->setExpanded(true);
    ui->actionsTreeWidget->scrollToItem(item);
    ui->actionsTreeWidget->setCurrentItem(item);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_uriLineEdit_textChanged(QString p_text)
{
    auto *uri = dynamic_cast<ZoPDFUriAction *>(currentAction());
    // textChanged is also emitted when the page is filled, and the current action may be of
    // another kind; in both cases the text must not be stored.
    if (updating || !uri)
        return;
    uri->setUri(p_text);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_uriOpenButton_clicked()
{
    // Takes the address from the action, which on_uriLineEdit_textChanged keeps equal to the text
    // typed.
    auto *uri = dynamic_cast<ZoPDFUriAction *>(currentAction());
    if (!uri)
        return;
    // The address may come from the file: only what a link in the view would open goes to
    // the desktop, never a local file, a share or a program's own scheme.
    const QUrl url = QUrl::fromEncoded(uri->uri().toUtf8(), QUrl::TolerantMode);
    if (ZoPDFViewActionExecutor::isWebAddress(url))
        QDesktopServices::openUrl(url);
}

void ZoPDFActionTreeEditWidget::on_fileLineEdit_textChanged(QString p_text)
{
    // Text chosen by browsing arrives here as well, since chooseFile just sets the line edit.
    auto *launch = dynamic_cast<ZoPDFLaunchAction *>(currentAction());
    if (updating || !launch)
        return;
    launch->setFilePath(p_text);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_fileBrowseButton_clicked()
{
    // Files here need not have an extension; "*.*" would hide those.
    chooseFile(ui->fileLineEdit, QStringLiteral("%1 (*);").arg(tr("All Files")));
}

void ZoPDFActionTreeEditWidget::on_remoteFileLineEdit_textChanged(QString p_text)
{
    auto *remote = dynamic_cast<ZoPDFRemoteGotoAction *>(currentAction());
    if (updating || !remote)
        return;
    remote->setFilePath(p_text);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_remoteFileBrowseButton_clicked()
{
    chooseFile(ui->remoteFileLineEdit, QStringLiteral("%1 (*.pdf);").arg(tr("PDF Files")));
}

// Lets the user pick a file and writes its path into p_lineEdit; the line edit's textChanged
// handler then stores it in the action. Cancelling either dialog leaves the line as it was.
void ZoPDFActionTreeEditWidget::chooseFile(QLineEdit *p_lineEdit, const QString &p_filter)
{
    const QString chosen = QFileDialog::getOpenFileName(window(), QString(), QString(), p_filter);
    if (chosen.isNull())
        return;
    // Relative to the document whose action this is, not to whichever document is active.
    const QString base = ZoPDFDocument::currentPathOf(document);
    // A document without a path gives no folder to be relative to, so the absolute path is used
    // without asking.
    if (base.isEmpty()) {
        p_lineEdit->setText(chosen);
        return;
    }
    QString folder, baseName, extension;
    splitFilePath(base, folder, baseName, extension);
    // For a document in /docs/forms and the chosen file /docs/other/a.pdf this gives
    // ../other/a.pdf.
    const QString relative = QDir(folder).relativeFilePath(chosen);
    const QString text = tr("The choosen file can be set as absolute or relative path.") + QStringLiteral("\n\n") +
                         tr("Absolute path") + QStringLiteral(": ") + chosen + QStringLiteral("\n\n") +
                         tr("Relative path") + QStringLiteral(": ") + relative + QStringLiteral("\n\n") +
                         tr("Do you want to apply the relative path?");
    // Shown as plain text, so that characters in a file name are not taken for markup.
    const int answer =
        execMessageBox(window(), tr("As relative path?"), text, ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel,
                       ZoMessageBoxQuestion, QSize(0, 0), false, Qt::PlainText);
    if (answer == ZoMessageBoxYes)
        p_lineEdit->setText(relative);
    else if (answer == ZoMessageBoxNo)
        p_lineEdit->setText(chosen);
}

void ZoPDFActionTreeEditWidget::on_destTypeComboBox_currentIndexChanged(int p_index)
{
    auto *goTo = dynamic_cast<ZoPDFGotoAction *>(currentAction());
    if (updating || !goTo)
        return;
    goTo->setDestinationKind(p_index);
    // Passes on the kind the action now reports instead of the index, so the editor shows what the
    // action really holds.
    ui->destEditWidget->setDestinationKind(goTo->destinationKind());
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::onDestEditWidgetDelayedChangesMade()
{
    // The signal comes with a delay, so another action may be current by then; the cast keeps the
    // value from going to one that is no go-to action.
    auto *goTo = dynamic_cast<ZoPDFGotoAction *>(currentAction());
    if (updating || !goTo)
        return;
    // Stores just the value that belongs to the action's kind. With any other kind nothing is
    // stored, though the change is still announced.
    if (goTo->destinationKind() == ZoPDFGotoAction::ExplicitDestination)
        goTo->setDestination(ui->destEditWidget->destination());
    else if (goTo->destinationKind() == ZoPDFGotoAction::NamedDestination)
        goTo->setNamedDestination(ui->destEditWidget->namedDestination());
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_namedActionComboBox_currentIndexChanged(int p_index)
{
    auto *named = dynamic_cast<ZoPDFNamedAction *>(currentAction());
    if (updating || !named)
        return;
    // The combo reports -1 when nothing is chosen, which would be outside the table. Index 2 gives
    // PrevPage; the combo's entries must keep the order of the table.
    if (p_index >= 0 && p_index < NamedActionCount)
        named->setName(QLatin1String(namedActionNames[p_index]));
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::onFormResetPageFieldSelectWidgetChanged()
{
    auto *reset = dynamic_cast<ZoPDFFormResetAction *>(currentAction());
    if (updating || !reset)
        return;
    // The selection is read anew as a whole after each click, so there is no difference to track
    // between chooser and action.
    if (ZoPDFAcroFormFieldSelectionWidget *chooser = fieldSelectionWidget(ui->formResetPage))
        reset->setFieldSelection(chooser->selection());
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_formSubmitUrlFileLineEdit_textChanged(QString p_text)
{
    auto *submit = dynamic_cast<ZoPDFFormSubmitAction *>(currentAction());
    if (updating || !submit)
        return;
    submit->setUrl(p_text);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_formSubmitFormatComboBox_currentIndexChanged(int p_index)
{
    // Set before the check of updating, because the current-item slot calls this method with the
    // flag on to refresh the tool tip.
    ui->formSubmitFormatComboBox->setToolTip(p_index == 0 ? tr("Export format is supported")
                                                          : tr("Export format is NOT supported\nbut can be selected."));
    auto *submit = dynamic_cast<ZoPDFFormSubmitAction *>(currentAction());
    if (updating || !submit)
        return;
    // The combo's index is the format number itself, as it is when the page is filled, so the
    // order of the entries is fixed.
    submit->setFormat(p_index);
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::onFormSubmitPageFieldSelectWidgetChanged()
{
    auto *submit = dynamic_cast<ZoPDFFormSubmitAction *>(currentAction());
    if (updating || !submit)
        return;
    // The chooser is looked up for every change, since setAction and clear replace or remove it.
    if (ZoPDFAcroFormFieldSelectionWidget *chooser = fieldSelectionWidget(ui->formSubmitPage))
        submit->setFieldSelection(chooser->selection());
    startDelayedChanges();
}

void ZoPDFActionTreeEditWidget::on_javaScriptEditButton_clicked()
{
    auto *script = dynamic_cast<ZoPDFJavaScriptAction *>(currentAction());
    if (!script)
        return;
    QString text = script->script();
    // Starts as true, so the text is thrown away unless the editor reports otherwise.
    bool cancelled = true;
    execJavaScriptEditor(window(), text, cancelled);
    // The editor's window ran its own event loop: the action may be gone by now.
    if (cancelled || currentAction() != script)
        return;
    script->setScript(text);
    // The current item has not changed, so the page is not filled again and the line count is set
    // here.
    ui->javaScriptLineEdit->setText(lineCountText(text));
    startDelayedChanges();
}
