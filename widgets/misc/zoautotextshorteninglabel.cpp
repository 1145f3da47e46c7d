// A label that shortens its text to its width.
#include "widgets/misc/zoautotextshorteninglabel.h"

#include "app/zotextutils.h"

#include <QMouseEvent>
#include <QPainter>

// Draws one line of text cut to the widget's width and remembers whether anything was cut. One
// function works out the visible string for both painting and the shortened flag, so the two
// agree. A change of text or suffix refreshes the flag, the layout and the picture, and a resize
// refreshes the flag again. Left clicks and double clicks are passed on as signals.
ZoAutoTextShorteningLabel::ZoAutoTextShorteningLabel(QWidget *p_parent) : QWidget(p_parent) {}

ZoAutoTextShorteningLabel::ZoAutoTextShorteningLabel(const QString &p_text, QWidget *p_parent)
    : QWidget(p_parent), labelText(p_text)
{
    refresh();
}

ZoAutoTextShorteningLabel::~ZoAutoTextShorteningLabel() = default;

void ZoAutoTextShorteningLabel::setText(const QString &p_text)
{
    labelText = p_text;
    refresh();
}

void ZoAutoTextShorteningLabel::setSuffixText(const QString &p_suffix)
{
    suffix = p_suffix;
    refresh();
}

void ZoAutoTextShorteningLabel::setAlignment(Qt::Alignment p_alignment)
{
    // Alignment moves the text but changes neither its length nor the size hint, so a repaint is
    // enough.
    textAlignment = p_alignment;
    update();
}

QString ZoAutoTextShorteningLabel::shownText() const
{
    return elideText(width(), font(), true, labelText, suffix, ZoElideRight);
}

// The shortened state is known before the next paint, so a tooltip asked for right after
// a resize already sees it.
void ZoAutoTextShorteningLabel::refresh()
{
    // Shortening is detected by comparing with the full string; an empty label never counts as
    // shortened.
    textShortened = (!labelText.isEmpty() || !suffix.isEmpty()) && shownText() != labelText + suffix;
    updateGeometry();
    update();
}

QSize ZoAutoTextShorteningLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Asks for the full, uncut text plus 4 spare pixels of width.
    return QSize(metrics.horizontalAdvance(labelText + suffix) + 4, metrics.height());
}

QSize ZoAutoTextShorteningLabel::minimumSizeHint() const
{
    // Shortening is the point: only the height is a minimum.
    return QSize(0, QFontMetrics(font()).height());
}

void ZoAutoTextShorteningLabel::paintEvent(QPaintEvent *)
{
    if (labelText.isEmpty() && suffix.isEmpty())
        return;
    const QString shown = shownText();
    // Worked out again here because the font may have changed without a call to refresh().
    textShortened = shown != labelText + suffix;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(QRect(0, 0, width(), height()), int(textAlignment), shown);
}

void ZoAutoTextShorteningLabel::resizeEvent(QResizeEvent *p_event)
{
    QWidget::resizeEvent(p_event);
    textShortened = (!labelText.isEmpty() || !suffix.isEmpty()) && shownText() != labelText + suffix;
}

void ZoAutoTextShorteningLabel::mouseReleaseEvent(QMouseEvent *p_event)
{
    // A double click has two releases, so it emits sClicked, sDoubleClicked and sClicked again.
    QWidget::mouseReleaseEvent(p_event);
    if (p_event->button() == Qt::LeftButton)
        emit sClicked();
}

void ZoAutoTextShorteningLabel::mouseDoubleClickEvent(QMouseEvent *p_event)
{
    QWidget::mouseDoubleClickEvent(p_event);
    if (p_event->button() == Qt::LeftButton)
        emit sDoubleClicked();
}
