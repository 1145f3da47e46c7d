// A stacked widget sized by its current page.
#include "widgets/misc/zostackedwidget.h"

// Makes the stack's size hint come from the current page by rewriting the pages' size policies. A
// page switch and a call to setSizeFollowsCurrentPage both run the same pass over the pages. While
// neither direction is followed, the pass does nothing and QStackedWidget's own sizing applies.
ZoStackedWidget::ZoStackedWidget(QWidget *p_parent) : QStackedWidget(p_parent)
{
    connect(this, &QStackedWidget::currentChanged, this, &ZoStackedWidget::onCurrentChanged);
}

ZoStackedWidget::~ZoStackedWidget() = default;

void ZoStackedWidget::setSizeFollowsCurrentPage(bool p_horizontal, bool p_vertical)
{
    horizontalFollowsCurrent = p_horizontal;
    verticalFollowsCurrent = p_vertical;
    updatePages();
}

void ZoStackedWidget::onCurrentChanged(int)
{
    updatePages();
}

void ZoStackedWidget::updatePages()
{
    if (!horizontalFollowsCurrent && !verticalFollowsCurrent)
        return;
    // A page with the Ignored policy adds nothing to the stack's size hint.
    for (int i = 0; i < count(); ++i) {
        QWidget *page = widget(i);
        const bool current = i == currentIndex();
        QSizePolicy policy = page->sizePolicy();
        // A direction that is not followed keeps the page's own policy.
        if (horizontalFollowsCurrent)
            policy.setHorizontalPolicy(current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        if (verticalFollowsCurrent)
            policy.setVerticalPolicy(current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
    // The new policies change the hint: the stack resizes itself to it, and updateGeometry tells a
    // surrounding layout to ask for it again.
    adjustSize();
    updateGeometry();
}
