// A push button drawn turned by a quarter.
#include "widgets/misc/zoorientablepushbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// Draws a normal push button through a turned painter and swaps its size hint to match.
ZoOrientablePushButton::ZoOrientablePushButton(int p_orientation, const QString &p_text, QWidget *p_parent)
    : QPushButton(p_text, p_parent), turn(p_orientation)
{
}

ZoOrientablePushButton::~ZoOrientablePushButton() = default;

QSize ZoOrientablePushButton::sizeHint() const
{
    const QSize hint = QPushButton::sizeHint();
    return turn == Normal ? hint : hint.transposed();
}

void ZoOrientablePushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (turn == Clockwise) {
        painter.rotate(90);
        // Turning about the origin moves the drawing off the widget; this brings it back. For a
        // button 30 wide and 100 high, the caption's start lands at the top right, (30, 0).
        painter.translate(0, -width());
        option.rect = option.rect.transposed();
    } else if (turn == CounterClockwise) {
        painter.rotate(-90);
        // Here the caption starts at the bottom left, (0, 100) for the same button, and runs
        // upwards.
        painter.translate(-height(), 0);
        option.rect = option.rect.transposed();
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}
