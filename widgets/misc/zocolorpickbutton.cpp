// The colour push button.
#include "widgets/misc/zocolorpickbutton.h"

#include "widgets/misc/zouiscale.h"

#include <QColorDialog>
#include <QPainter>

namespace {

// The rectangle's distance from the button's edges at 96 dpi, clear of the button's frame.
constexpr int sideInset = 8;
constexpr int topInset = 6;
// A disabled button shows its colour half transparent.
constexpr int disabledAlpha = 128;

} // namespace

ZoColorPickButton::ZoColorPickButton(QWidget *p_parent) : QPushButton(p_parent)
{
    connect(this, &QPushButton::clicked, this, &ZoColorPickButton::onClicked);
}

ZoColorPickButton::~ZoColorPickButton() = default;

void ZoColorPickButton::setColor(const QColor &p_color)
{
    if (p_color == current)
        return;
    const QColor old = current;
    current = p_color;
    update();
    emit sPickedColorChanged(old, current);
}

void ZoColorPickButton::onClicked()
{
    const QColor chosen = QColorDialog::getColor(current, nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        setColor(chosen);
}

void ZoColorPickButton::paintEvent(QPaintEvent *p_event)
{
    QPushButton::paintEvent(p_event);
    QPainter painter(this);
    // Before any colour only the outline shows.
    if (current.isValid()) {
        QColor fill = current;
        if (!isEnabled())
            fill = QColor(current.red(), current.green(), current.blue(), disabledAlpha);
        painter.setBrush(fill);
    }
    const int side = uiScaled(sideInset, this);
    const int top = uiScaled(topInset, this);
    painter.drawRect(rect().adjusted(side, top, -side, -top));
}
