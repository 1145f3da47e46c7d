// The standard ribbon button.
#include "widgets/ribbon/zoribbontoolbutton.h"

#include "widgets/misc/zouiscale.h"

#include <QAction>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// The sizes at 96 dpi; uiScaled gives them for the button's screen.
constexpr int smallSide = 28;
constexpr int smallIcon = 24;
// At 96 dpi a 78 pixel button less the 48 pixel icon leaves 30 pixels, which captionLines compares
// with the height of two text lines.
constexpr int largeSide = 78;
constexpr int largeIcon = 48;
// Space between the icon and the button's top, and beside the caption. Under the icon
// there is room for two lines of the standard font, just: a second line may reach into the
// icon's own transparent border.
constexpr int largeIconTop = 1;
constexpr int largeCaptionMargin = 3;

} // namespace

ZoRibbonToolButton::ZoRibbonToolButton(QWidget *p_parent, int p_allowedSizes)
    : QToolButton(p_parent), ZoRibbonItem(p_allowedSizes)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoRaise(true);
    // The base class constructor cannot reach this class's sizeChanged override, so the starting
    // size is applied by hand.
    applySize();
}

ZoRibbonToolButton::~ZoRibbonToolButton() = default;

void ZoRibbonToolButton::sizeChanged(int, int)
{
    applySize();
}

// Runs again after size changes, so each case must also undo the limits that another case has set.
void ZoRibbonToolButton::applySize()
{
    switch (ZoRibbonItem::size()) {
    case Small:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(uiScaled(QSize(smallIcon, smallIcon), this));
        setFixedSize(uiScaled(QSize(smallSide, smallSide), this));
        break;
    case Medium:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(uiScaled(QSize(smallIcon, smallIcon), this));
        // The small case fixed both width limits with setFixedSize; unless both are released, a
        // button that grows back stays 28 pixels wide.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(uiScaled(smallSide, this));
        break;
    case Large:
        // The width follows the caption (sizeHint), which may change with the action.
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(uiScaled(QSize(largeIcon, largeIcon), this));
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(uiScaled(largeSide, this));
        break;
    default:
        break;
    }
    // The hint's width depends on the item size, so the layout must ask for it again.
    updateGeometry();
}

int ZoRibbonToolButton::menuArrowWidth() const
{
    // Only a split button (MenuButtonPopup) has a separate arrow part, and its menu may hang on
    // the button or on its default action. With InstantPopup the result is 0.
    if (popupMode() != QToolButton::MenuButtonPopup || (!menu() && !(defaultAction() && defaultAction()->menu())))
        return 0;
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
}

QStringList ZoRibbonToolButton::captionLines() const
{
    // Runs of blanks and line breaks become single blanks, so the loop below can cut at a blank
    // and drop exactly one character.
    const QString caption = text().simplified();
    if (caption.isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    // At 96 dpi and without an arrow this is 78 - 2 * 3 = 72 pixels. A wider caption is broken
    // only if two line spacings fit into the 30 pixels under the icon.
    const int room = uiScaled(largeSide, this) - 2 * uiScaled(largeCaptionMargin, this) - menuArrowWidth();
    const int oneLine = metrics.horizontalAdvance(caption);
    const int below = uiScaled(largeSide, this) - iconSize().height();
    if (oneLine <= room || below < 2 * metrics.lineSpacing())
        return {caption};
    // The break that makes the wider of the two lines narrowest.
    QStringList best{caption};
    int bestWidth = oneLine;
    // With words of 20, 30 and 40 pixels and blanks of 5, the first break gives max(20, 75) = 75
    // and the second max(55, 40) = 55, so the second wins. A caption without a blank stays on one
    // line.
    for (int at = caption.indexOf(QLatin1Char(' ')); at > 0; at = caption.indexOf(QLatin1Char(' '), at + 1)) {
        const QString first = caption.left(at);
        const QString second = caption.mid(at + 1);
        const int width = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (width < bestWidth) {
            bestWidth = width;
            best = QStringList{first, second};
        }
    }
    return best;
}

QSize ZoRibbonToolButton::sizeHint() const
{
    if (ZoRibbonItem::size() != Large)
        return QToolButton::sizeHint();
    int widest = 0;
    for (const QString &line : captionLines())
        widest = qMax(widest, fontMetrics().horizontalAdvance(line));
    // Adds back the margins and arrow that captionLines took off its room. A widest line of 90
    // pixels without an arrow gives 96, while one of 60 gives 66 and is raised to the square's 78.
    const int width = qMax(iconSize().width(), widest) + 2 * uiScaled(largeCaptionMargin, this) + menuArrowWidth();
    return QSize(qMax(uiScaled(largeSide, this), width), uiScaled(largeSide, this));
}

QSize ZoRibbonToolButton::minimumSizeHint() const
{
    return sizeHint();
}

QRect ZoRibbonToolButton::labelRect() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
}

void ZoRibbonToolButton::paintEvent(QPaintEvent *p_event)
{
    if (ZoRibbonItem::size() != Large) {
        QToolButton::paintEvent(p_event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the frame, the hover and pressed looks and the menu arrow; icon and
    // caption come below, laid out for the caption's lines.
    QStyleOptionToolButton frame = option;
    // Emptied in a copy, or the style would draw icon and text a second time; option keeps the
    // full state for the steps below.
    frame.text.clear();
    frame.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, frame);

    const QRect label = labelRect();
    const bool sunken = option.state & (QStyle::State_Sunken | QStyle::State_On);
    // A pressed or checked button moves icon and caption together by the style's own offset.
    const QPoint shift = sunken ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                                : QPoint();
    QIcon::Mode mode = QIcon::Normal;
    if (!isEnabled())
        mode = QIcon::Disabled;
    else if ((option.state & QStyle::State_MouseOver) && (option.state & QStyle::State_AutoRaise))
        mode = QIcon::Active;
    const QSize side = iconSize();
    const QRect iconRect(QPoint(label.left() + (label.width() - side.width()) / 2,
                                label.top() + uiScaled(largeIconTop, this)),
                         side);
    const QPixmap pixmap = icon().pixmap(side, mode, isChecked() ? QIcon::On : QIcon::Off);
    style()->drawItemPixmap(&painter, iconRect.translated(shift), Qt::AlignCenter, pixmap);

    // QRect::bottom() is the last row inside the rectangle, hence the + 1. In a 78 pixel label
    // starting at 0 the icon covers rows 1 to 48, and the caption gets the 29 rows from 49 to 77.
    const QRect captionRect(label.left() + uiScaled(largeCaptionMargin, this), iconRect.bottom() + 1,
                            label.width() - 2 * uiScaled(largeCaptionMargin, this), label.bottom() - iconRect.bottom());
    const QStringList lines = captionLines();
    // Two lines are anchored at the bottom, so that any excess height goes up towards the icon and
    // not out of the button.
    const int alignment = Qt::AlignHCenter | (lines.size() > 1 ? Qt::AlignBottom : Qt::AlignVCenter);
    style()->drawItemText(&painter, captionRect.translated(shift), alignment | Qt::TextShowMnemonic, palette(),
                          isEnabled(), lines.join(QLatin1Char('\n')), QPalette::ButtonText);
}
