// A scroll bar that reports the pointer's place on its handle.
#include "widgets/misc/zoscrollbar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace {

// Compares the old and new pointer fractions so that rounding noise raises no signal. The
// tolerance is relative to the smaller value, except at zero, where it would shrink to nothing and
// an absolute one is used.
bool differs(double p_a, double p_b)
{
    if (p_a == 0.0 || p_b == 0.0)
        return std::abs(p_a - p_b) > 1e-12;
    return std::abs(p_a - p_b) > 1e-12 * std::min(std::abs(p_a), std::abs(p_b));
}

} // namespace

ZoScrollBar::ZoScrollBar(Qt::Orientation p_orientation, QWidget *p_parent) : QScrollBar(p_orientation, p_parent) {}

ZoScrollBar::~ZoScrollBar() = default;

void ZoScrollBar::mouseMoveEvent(QMouseEvent *p_event)
{
    // The base class moves the handle first, so the rectangle below is its new place.
    QScrollBar::mouseMoveEvent(p_event);
    if (!(p_event->buttons() & Qt::LeftButton) || !reportMousePosition)
        return;
    const QPoint pos = mapFromGlobal(QCursor::pos());
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (handle.width() <= 0 || handle.height() <= 0)
        return;
    // With a handle starting at 40 and 20 wide, a pointer at 45 gives 0.25; beyond the handle the
    // result stays at 0 or 1.
    const QPointF next(std::clamp(double(pos.x() - handle.left()) / handle.width(), 0.0, 1.0),
                       std::clamp(double(pos.y() - handle.top()) / handle.height(), 0.0, 1.0));
    const bool changed = differs(next.x(), relativePosition.x()) || differs(next.y(), relativePosition.y());
    // Stored before the signal, so a slot reads the new position.
    relativePosition = next;
    if (changed)
        emit sMousePosRelToSliderChanged();
}
