// A ribbon group and its folding into a drop-down button.
#include "widgets/ribbon/zoribboncategory.h"

#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonstyle.h"
#include "widgets/misc/zouiscale.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

// Lays out a ribbon group as content over a caption, with a separator to the right, and folds it
// on request. There is a single content widget: setCollapsed moves it between the group's grid and
// the drop-down's popup page, and the drop-down button takes over the grid cell it leaves. The
// items are therefore the same objects in both states, and just their parent, size level and
// arrangement change.
ZoRibbonCategory::ZoRibbonCategory(QWidget *p_parent, const QString &p_name, const QString &p_label,
                                   const QIcon &p_icon)
    : QWidget(p_parent), icon(p_icon)
{
    setObjectName(p_name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Heights before scaling add up: the content fixes itself at 84 and the caption below takes
    // 16, which fills the 100. When folded, the 78 of the button replace the 84.
    setFixedHeight(uiScaled(100, this));
    grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    contentWidget = new ZoRibbonCategoryContent(this);
    grid->addWidget(contentWidget, 0, 0);

    label = new QLabel(p_label, this);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    label->setFixedHeight(uiScaled(16, this));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/categorylabel.qss"), this));
    grid->addWidget(label, 1, 0);

    auto *separator = new QLabel(this);
    separator->setFixedSize(uiScaled(QSize(5, 100), this));
    separator->setAlignment(Qt::AlignCenter);
    separator->setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/separator.qss"), this));
    grid->addWidget(separator, 0, 1, 2, 1);

    // Created without parent: it joins the group only while the group is collapsed.
    dropDownButton = new QToolButton;
    dropDownButton->hide();
    dropDownButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    dropDownButton->setPopupMode(QToolButton::InstantPopup);
    dropDownButton->setIconSize(uiScaled(QSize(48, 48), this));
    dropDownButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    dropDownButton->setFixedHeight(uiScaled(78, this));
    dropDownButton->setText(p_label);
    dropDownButton->setIcon(icon);
    auto *menu = new ZoMenu(dropDownButton);
    dropDownWidget = new QWidget;
    auto *popupLayout = new QVBoxLayout(dropDownWidget);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->setSizeConstraint(QLayout::SetMinimumSize);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(dropDownWidget);
    menu->addAction(action);
    dropDownButton->setMenu(menu);
}

// The button owns the menu, the menu owns the widget action, and that owns dropDownWidget, so
// deleting the button frees the whole chain. While collapsed the button is a child and goes with
// the group, taking the content in its popup along.
ZoRibbonCategory::~ZoRibbonCategory()
{
    // While expanded the drop-down button (with its popup and, in it, nothing of ours)
    // belongs to nobody.
    if (dropDownButton && dropDownButton->parent() != this)
        delete dropDownButton;
}

void ZoRibbonCategory::setCollapsed(bool p_collapsed)
{
    // Repeating the current state must do nothing: a second setCollapsed(false) would otherwise
    // throw a content that has since grown back to the small level.
    if (p_collapsed == collapsed)
        return;
    collapsed = p_collapsed;
    contentWidget->hide();
    if (collapsed) {
        grid->removeWidget(contentWidget);
        contentWidget->setParent(dropDownWidget);
        dropDownWidget->layout()->addWidget(contentWidget);
        dropDownButton->setParent(this);
        grid->addWidget(dropDownButton, 0, 0);
        dropDownButton->show();
        contentWidget->resetToLargest();
    } else {
        dropDownButton->hide();
        grid->removeWidget(dropDownButton);
        dropDownWidget->layout()->removeWidget(contentWidget);
        contentWidget->setParent(this);
        grid->addWidget(contentWidget, 0, 0);
        // Unfolding starts at the smallest level; a caller that finds room left can enlarge the
        // content step by step with grow() and arrangeItems().
        contentWidget->resetToSmallest();
    }
    // Has to follow both the new parent and the new size level, because arrangeItems() reads the
    // level and activates the layout of whatever parent the content has at that moment.
    contentWidget->arrangeItems();
    // A widget is left hidden by setParent, so it needs an explicit show in its new place.
    contentWidget->show();
    grid->activate();
    updateGeometry();
    dropDownWidget->layout()->activate();
    dropDownWidget->updateGeometry();
    dropDownWidget->adjustSize();
    label->setEnabled(!collapsed);
}
