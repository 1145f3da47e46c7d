// The standard ribbon button.
#include "widgets/ribbon/zoribbontoolbutton.h"

ZoRibbonToolButton::ZoRibbonToolButton(QWidget *p_parent, int p_allowedSizes)
    : QToolButton(p_parent), ZoRibbonItem(p_allowedSizes)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoRaise(true);
    applySize();
}

ZoRibbonToolButton::~ZoRibbonToolButton() = default;

void ZoRibbonToolButton::sizeChanged(int, int)
{
    applySize();
}

void ZoRibbonToolButton::applySize()
{
    switch (ZoRibbonItem::size()) {
    case Small:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(24, 24));
        setFixedSize(28, 28);
        break;
    case Medium:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(24, 24));
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(28);
        break;
    case Large:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(48, 48));
        setFixedSize(78, 78);
        break;
    default:
        break;
    }
}
