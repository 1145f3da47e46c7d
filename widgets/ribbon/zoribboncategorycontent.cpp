// Grid arrangement of a ribbon group's items.
#include "widgets/ribbon/zoribboncategorycontent.h"

#include "widgets/ribbon/zoribbonitem.h"
#include "widgets/misc/zouiscale.h"

#include <QGridLayout>

ZoRibbonCategoryContent::ZoRibbonCategoryContent(QWidget *p_parent)
    : QWidget(p_parent), contentSize(ZoRibbonItem::Large)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setFixedHeight(uiScaled(84, this));
    grid = new QGridLayout(this);
    grid->setContentsMargins(0, uiScaled(3, this), 0, uiScaled(3, this));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int row = 0; row < 3; ++row)
        grid->setRowStretch(row, 1);
}

ZoRibbonCategoryContent::~ZoRibbonCategoryContent() = default;

bool ZoRibbonCategoryContent::addItem(ZoRibbonItem *p_item)
{
    if (!p_item)
        return false;
    // An item made here already is not reparented: that would style it once more.
    QWidget *widget = p_item->widget();
    if (widget && widget->parentWidget() != this)
        widget->setParent(this);
    items.append(p_item);
    return true;
}

bool ZoRibbonCategoryContent::canGrow() const
{
    return contentSize < ZoRibbonItem::Large;
}

bool ZoRibbonCategoryContent::canShrink() const
{
    return contentSize > ZoRibbonItem::Small;
}

void ZoRibbonCategoryContent::grow()
{
    contentSize = nextLargerSize(contentSize);
}

void ZoRibbonCategoryContent::shrink()
{
    contentSize = nextSmallerSize(contentSize);
}

void ZoRibbonCategoryContent::resetToLargest()
{
    contentSize = ZoRibbonItem::Large;
}

void ZoRibbonCategoryContent::resetToSmallest()
{
    contentSize = ZoRibbonItem::Small;
}

void ZoRibbonCategoryContent::arrangeItems()
{
    // Every item's widget goes back into the grid below, so widgets stay shown while the
    // cells are rebuilt: hiding and showing them again was nearly all of a width step.
    for (int index = grid->count() - 1; index >= 0; --index)
        delete grid->takeAt(index);
    int row = 0;
    int column = 0;
    for (ZoRibbonItem *item : qAsConst(items)) {
        QWidget *widget = item->widget();
        int size = item->maxSize();
        if (contentSize < item->maxSize()) {
            // The smallest allowed size at or above the level: an item without a medium
            // size shows large at the medium level rather than small.
            size = contentSize;
            while (!(size & item->allowedSizes()) && size < item->maxSize())
                size = nextLargerSize(size);
        }
        item->setSize(size);
        if (!widget)
            continue;
        if (size == ZoRibbonItem::Small || size == ZoRibbonItem::Medium) {
            grid->addWidget(widget, row, column, 1, 1);
            if (++row == 3) {
                row = 0;
                ++column;
            }
        } else if (size == ZoRibbonItem::Large) {
            if (row != 0)
                ++column;
            grid->addWidget(widget, 0, column, 3, 1);
            row = 0;
            ++column;
        }
    }
    for (ZoRibbonItem *item : qAsConst(items))
        if (QWidget *widget = item->widget())
            widget->show();
    updateGeometry();
    adjustSize();
    // The holder (group or popup page) keeps a minimum size from its last layout run;
    // the page measures itself synchronously during adaptation, so the holder's layout
    // has to catch up now rather than on the next event-loop turn.
    if (QWidget *holder = parentWidget()) {
        if (QLayout *holderLayout = holder->layout())
            holderLayout->activate();
        holder->updateGeometry();
    }
}
