// The quick-pin chooser.
#include "sidemenus/zopdfquickpinfunctionchoosewidget.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zomainwidgetinterface.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Offers the pinnable commands as a tree grouped by category and reports the user's choice as a
// list of action pointers. The constructor builds the widgets and fills the tree once, storing
// each action's address in its leaf under this role. Every selection change turns the selected
// leaves back into pointers, kept in the selected member, and that list decides whether the Select
// button is enabled. Select or a double click closes the window and then emits the list; Cancel
// only closes it. The actions are borrowed, so they must stay alive as long as the tree can hand
// out their addresses.
constexpr int actionRole = Qt::UserRole + 1;

// Serves both as the leaf's text and as its sort key, so the order always matches what the user
// reads.
QString shownText(const ZoCommandAction *p_action)
{
    return p_action->hasQuickPinLabel() ? p_action->quickPinLabel() : p_action->text();
}

// Gives null when there is no application object, or when its main widget is null or does not
// implement the interface, since dynamic_cast yields null in both cases.
ZoCommandManager *rootManager()
{
    ZoApplication *app = ZoApplication::instance();
    auto *mainWidget = app ? dynamic_cast<ZoMainWidgetInterface *>(app->mainWidget()) : nullptr;
    return mainWidget ? mainWidget->commandManager() : nullptr;
}

} // namespace

ZoPDFQuickPinFunctionChooseWidget::ZoPDFQuickPinFunctionChooseWidget(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    const int margin = uiScaled(5, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    functionTree = new QTreeWidget(this);
    functionTree->setObjectName(QStringLiteral("quickPinFunctionTree"));
    functionTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    functionTree->setHeaderHidden(true);
    functionTree->setFixedSize(uiScaled(QSize(350, 400), this));
    functionTree->setIconSize(uiScaled(QSize(16, 16), this));
    connect(functionTree, &QTreeWidget::itemSelectionChanged, this,
            &ZoPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemSelectionChanged);
    connect(functionTree, &QTreeWidget::itemDoubleClicked, this,
            &ZoPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemDoubleClicked);
    layout->addWidget(functionTree);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(margin);
    auto *expand = new QPushButton(QIcon(QStringLiteral(":img/misc/unfold_all.svg")), QString(), this);
    expand->setIconSize(uiScaled(QSize(16, 16), this));
    expand->setToolTip(tr("Expand all"));
    connect(expand, &QPushButton::clicked, this, &ZoPDFQuickPinFunctionChooseWidget::onExpandAllButtonClicked);
    auto *collapse = new QPushButton(QIcon(QStringLiteral(":img/misc/fold_all.svg")), QString(), this);
    collapse->setIconSize(uiScaled(QSize(16, 16), this));
    collapse->setToolTip(tr("Collapse all"));
    connect(collapse, &QPushButton::clicked, this, &ZoPDFQuickPinFunctionChooseWidget::onCollapseAllButtonClicked);
    select = new QPushButton(tr("Select"), this);
    connect(select, &QPushButton::clicked, this, &ZoPDFQuickPinFunctionChooseWidget::onSelectButtonClicked);
    cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &ZoPDFQuickPinFunctionChooseWidget::onCancelButtonClicked);
    buttons->addWidget(expand);
    buttons->addWidget(collapse);
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Has to come after the tree and the Select button are created, because filling uses both.
    fillTree();
}

ZoPDFQuickPinFunctionChooseWidget::~ZoPDFQuickPinFunctionChooseWidget() = default;

void ZoPDFQuickPinFunctionChooseWidget::fillTree()
{
    // Done before the early return, so that without a manager the chooser shows an empty tree and
    // a disabled button.
    select->setEnabled(false);
    functionTree->clear();
    ZoCommandManager *manager = rootManager();
    if (!manager)
        return;

    // The first pinnable action made for an id stands for it, as on the panel.
    QMap<QString, QList<const ZoCommandAction *>> byCategory;
    // Shared by all categories: a later action with an id already taken is dropped even if its
    // category differs.
    QSet<ZoCommandId> taken;
    for (const ZoCommandAction *action : manager->quickPinnableActions()) {
        if (taken.contains(action->commandId()))
            continue;
        taken.insert(action->commandId());
        const QString category = action->quickPinCategory().isNull() ? QString() : action->quickPinCategory();
        byCategory[category].append(action);
    }

    // QMap orders its keys with QString's operator<: UTF-16 code units, "" first.
    for (auto it = byCategory.begin(); it != byCategory.end(); ++it) {
        // Passing the tree as parent appends the item and gives the tree ownership, so categories
        // appear in map order.
        auto *categoryItem = new QTreeWidgetItem(functionTree, QStringList{it.key()});
        categoryItem->setIcon(0, QIcon(QStringLiteral(":img/quick/category.svg")));
        // Only the selectable flag is removed; the category stays enabled and can still be folded.
        categoryItem->setFlags(categoryItem->flags() & ~Qt::ItemIsSelectable);
        QList<const ZoCommandAction *> actions = it.value();
        // Compares code units, so "Zoom" (Z is 0x5A) comes before "add" (a is 0x61). Being stable,
        // the sort leaves actions with equal labels in the manager's order.
        std::stable_sort(actions.begin(), actions.end(), [](const ZoCommandAction *a, const ZoCommandAction *b) {
            return shownText(a) < shownText(b);
        });
        for (const ZoCommandAction *action : qAsConst(actions)) {
            auto *item = new QTreeWidgetItem(categoryItem, QStringList{shownText(action)});
            item->setIcon(0, action->icon());
            item->setToolTip(0, action->toolTip());
            // The address is stored as a plain 64-bit number, which QVariant holds without a
            // registered pointer type; the selection handler reads it back the same way.
            item->setData(0, actionRole, QVariant::fromValue(quint64(quintptr(action))));
        }
    }
    functionTree->expandAll();
}

void ZoPDFQuickPinFunctionChooseWidget::onSelectButtonClicked()
{
    // With nothing chosen the window stays open and no signal goes out.
    if (selected.isEmpty())
        return;
    // A local copy keeps the emitted list independent of the member while the window closes and
    // the receivers run.
    const QList<const ZoCommandAction *> chosen = selected;
    closeContentWindow(this);
    emit sQuickPinFunctionChoosen(chosen);
}

void ZoPDFQuickPinFunctionChooseWidget::onCancelButtonClicked()
{
    closeContentWindow(this);
}

void ZoPDFQuickPinFunctionChooseWidget::onExpandAllButtonClicked()
{
    functionTree->expandAll();
}

void ZoPDFQuickPinFunctionChooseWidget::onCollapseAllButtonClicked()
{
    functionTree->collapseAll();
}

void ZoPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemSelectionChanged()
{
    // Rebuilt from scratch on each change, so deselected actions drop out; the order is that of
    // selectedItems(), which need not be the tree's.
    selected.clear();
    const QList<QTreeWidgetItem *> items = functionTree->selectedItems();
    for (const QTreeWidgetItem *item : items) {
        // Top-level items are categories and carry no action.
        if (!item->parent())
            continue;
        // An item without stored data reads as 0 and is skipped below.
        const auto address = quintptr(item->data(0, actionRole).toULongLong());
        if (address)
            selected.append(reinterpret_cast<const ZoCommandAction *>(address));
    }
    select->setEnabled(!selected.isEmpty());
}

void ZoPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemDoubleClicked(QTreeWidgetItem *p_item)
{
    // Takes the same path as the button, so the whole current selection is sent, not just the
    // clicked item.
    if (p_item && select->isEnabled())
        onSelectButtonClicked();
}
