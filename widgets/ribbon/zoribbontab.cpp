// Width adaptation of a ribbon page. Shrinking works from the right end and folds groups
// right to left; growing works from the left and unfolds left to right, one group at a
// time, so that a resize never makes the layout oscillate.
#include "widgets/ribbon/zoribbontab.h"

#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"

#include <QHBoxLayout>

namespace {
// What the page loses beside its groups (the scroll strip's frame).
constexpr int widthReserve = 5;
} // namespace

// Holds a row of groups and changes their sizes step by step until the page suits the width on
// offer. A stored builder fills the page on buildContent or on the first ask for its groups, and
// is then dropped. adaptToWidth picks shrinkTo or growTo by the direction of the change; both call
// adjustSize after each step, because their loops test width(). Shrinking folds a group when no
// unfolded one can get smaller, and growing unfolds before it enlarges.
ZoRibbonTab::ZoRibbonTab(QWidget *p_parent, const QString &p_name) : QWidget(p_parent)
{
    setObjectName(p_name);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

ZoRibbonTab::~ZoRibbonTab() = default;

void ZoRibbonTab::setContentBuilder(const ContentBuilder &p_builder)
{
    builder = p_builder;
}

void ZoRibbonTab::buildContent()
{
    if (!builder)
        return;
    // Dropped before it runs: the builder asks for the groups it adds.
    ContentBuilder pending;
    pending.swap(builder);
    pending(this);
}

bool ZoRibbonTab::addCategory(const QString &p_name, const QString &p_label)
{
    return insertCategory(-1, p_name, p_label);
}

bool ZoRibbonTab::insertCategory(int p_index, const QString &p_name, const QString &p_label)
{
    // The name check also runs a waiting builder, so the builder's groups are in place before this
    // one is added.
    if (category(p_name))
        return false;
    auto *boxLayout = static_cast<QHBoxLayout *>(layout());
    auto *group = new ZoRibbonCategory(this, p_name, p_label, QIcon());
    // A negative index appends and one past the end is clamped: with three groups, 7 becomes 3.
    if (p_index < 0)
        boxLayout->addWidget(group, 0, Qt::AlignLeft);
    else
        boxLayout->insertWidget(qBound(0, p_index, boxLayout->count()), group, 0, Qt::AlignLeft);
    return true;
}

ZoRibbonCategory *ZoRibbonTab::category(const QString &p_name) const
{
    // Made on the first ask, so that every caller finds the groups it always found.
    const_cast<ZoRibbonTab *>(this)->buildContent();
    return findChild<ZoRibbonCategory *>(p_name, Qt::FindDirectChildrenOnly);
}

QList<ZoRibbonCategory *> ZoRibbonTab::categories() const
{
    const_cast<ZoRibbonTab *>(this)->buildContent();
    return findChildren<ZoRibbonCategory *>(QString(), Qt::FindDirectChildrenOnly);
}

void ZoRibbonTab::fitToWidth(int p_width)
{
    // Leaving an invisible page alone also keeps categories() from running its builder too early.
    if (!isVisible())
        return;
    for (ZoRibbonCategory *group : categories())
        group->content()->arrangeItems();
    adjustSize();
    // adaptToWidth acts only in the direction of a change, so both directions are played through.
    // For 800 the calls are (800, 799), which fills spare room, and (800, 801), which shrinks a
    // page that is too wide.
    adaptToWidth(p_width, p_width - 1);
    adaptToWidth(p_width, p_width + 1);
}

void ZoRibbonTab::adaptToWidth(int p_newWidth, int p_oldWidth)
{
    // A negative width, as in an unset QSize, gives no usable direction.
    if (p_newWidth < 0 || p_oldWidth < 0)
        return;
    const int limit = qMax(0, p_newWidth - uiScaled(widthReserve, this));
    // A page that is too wide while the space grows, or too narrow while it shrinks, is left as it
    // is.
    if (width() > limit && p_newWidth < p_oldWidth)
        shrinkTo(limit);
    else if (width() < limit && p_newWidth > p_oldWidth)
        growTo(limit);
}

void ZoRibbonTab::shrinkTo(int p_limit)
{
    while (width() > p_limit) {
        const QList<ZoRibbonCategory *> groups = categories();
        ZoRibbonCategory *shrinking = nullptr;
        for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
            // The search runs again from the right after each step, so the rightmost group goes
            // through all its smaller sizes before the next one is touched.
            if (!(*it)->isCollapsed() && (*it)->content()->canShrink()) {
                shrinking = *it;
                break;
            }
        }
        if (shrinking) {
            shrinking->content()->shrink();
            shrinking->content()->arrangeItems();
        } else {
            ZoRibbonCategory *folding = nullptr;
            for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
                if (!(*it)->isCollapsed()) {
                    folding = *it;
                    break;
                }
            }
            // Everything is folded, so the page stays wider than the limit; without this return
            // the loop would not end.
            if (!folding)
                return;
            folding->setCollapsed(true);
        }
        adjustSize();
    }
}

void ZoRibbonTab::growTo(int p_limit)
{
    while (width() < p_limit) {
        const QList<ZoRibbonCategory *> groups = categories();
        ZoRibbonCategory *folded = nullptr;
        for (ZoRibbonCategory *group : groups) {
            if (group->isCollapsed()) {
                folded = group;
                break;
            }
        }
        if (folded) {
            folded->setCollapsed(false);
            adjustSize();
            // The width is known only after the group has been unfolded, so it is tried and undone
            // if it is too much. The return matters: the loop would otherwise pick the same group
            // again.
            if (width() > p_limit) {
                folded->setCollapsed(true);
                adjustSize();
                return;
            }
            // Further folded groups get their turn before any group is enlarged.
            continue;
        }
        ZoRibbonCategory *growing = nullptr;
        for (ZoRibbonCategory *group : groups) {
            if (group->content()->canGrow()) {
                growing = group;
                break;
            }
        }
        // All groups are at their largest, and the page may stay narrower than the limit.
        if (!growing)
            return;
        growing->content()->grow();
        growing->content()->arrangeItems();
        adjustSize();
        // The same try and undo for a size step. With a limit of 795, a step from 760 to 810 is
        // taken back and growing ends, without trying the groups further right.
        if (width() > p_limit) {
            growing->content()->shrink();
            growing->content()->arrangeItems();
            adjustSize();
            return;
        }
    }
}
