// A slider that jumps to clicks and reports every change as a move.
#include "widgets/misc/zoslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Takes over page keys, left-button dragging and the wheel to set the value directly, and leaves
// other input to QSlider. The handlers finish by emitting sliderMoved, even if the value stayed
// the same, so one connection follows every kind of input.
ZoSlider::ZoSlider(QWidget *p_parent) : QSlider(p_parent) {}

ZoSlider::ZoSlider(Qt::Orientation p_orientation, QWidget *p_parent) : QSlider(p_orientation, p_parent) {}

ZoSlider::~ZoSlider() = default;

void ZoSlider::keyPressEvent(QKeyEvent *p_event)
{
    if (p_event->modifiers() == Qt::NoModifier
        && (p_event->key() == Qt::Key_PageUp || p_event->key() == Qt::Key_PageDown)) {
        const int delta = p_event->key() == Qt::Key_PageUp ? pageStep() : -pageStep();
        // Clamped to the range: 95 with a page step of 10 and a maximum of 100 gives 100.
        setValue(std::clamp(value() + delta, minimum(), maximum()));
        p_event->accept();
    } else {
        QSlider::keyPressEvent(p_event);
    }
    emit sliderMoved(sliderPosition());
}

// Uses the widget's whole length as the span. On a horizontal slider from 0 to 100, 200 wide and
// not inverted, x = 50 gives 25.
void ZoSlider::jumpTo(const QPoint &p_pos)
{
    const bool vertical = orientation() == Qt::Vertical;
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), vertical ? p_pos.y() : p_pos.x(),
                                             vertical ? height() : width(), invertedAppearance()));
}

void ZoSlider::mousePressEvent(QMouseEvent *p_event)
{
    if (jumpToClickPosition && p_event->button() == Qt::LeftButton) {
        // Set before the jump, so the value changes as part of a drag. QSlider may then emit
        // sliderMoved itself, so listeners can get the same position twice.
        setSliderDown(true);
        jumpTo(p_event->pos());
        p_event->accept();
    } else {
        QSlider::mousePressEvent(p_event);
    }
    emit sliderMoved(sliderPosition());
}

void ZoSlider::mouseMoveEvent(QMouseEvent *p_event)
{
    // isSliderDown() limits this to drags that began with a press on the slider.
    if (jumpToClickPosition && (p_event->buttons() & Qt::LeftButton) && isSliderDown()) {
        jumpTo(p_event->pos());
        p_event->accept();
    } else {
        QSlider::mouseMoveEvent(p_event);
    }
    emit sliderMoved(sliderPosition());
}

void ZoSlider::mouseReleaseEvent(QMouseEvent *p_event)
{
    if (jumpToClickPosition && p_event->button() == Qt::LeftButton)
        setSliderDown(false);
    else
        QSlider::mouseReleaseEvent(p_event);
    emit sliderMoved(sliderPosition());
}

void ZoSlider::wheelEvent(QWheelEvent *p_event)
{
    if (p_event->buttons() != Qt::NoButton) {
        QSlider::wheelEvent(p_event);
        emit sliderMoved(sliderPosition());
        return;
    }
    p_event->accept();
    // Horizontal movement takes precedence; the vertical one counts only when there is none.
    int delta = p_event->angleDelta().x();
    if (delta == 0)
        delta = p_event->angleDelta().y();
    if (delta == 0)
        return;
    // One notch of 120 moves by one.
    setValue(std::clamp(value() + int(std::lround(delta / 120.0)), minimum(), maximum()));
    emit sliderMoved(sliderPosition());
}
