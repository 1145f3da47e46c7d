// A scrolling strip of tool buttons.
#include "widgets/misc/zotoolbarscrollwidget.h"

#include "app/zoapplication.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Thickness of an arrow button and the distance one press scrolls.
constexpr int arrowThickness = 15;
constexpr int scrollStep = 40;

} // namespace

ZoToolbarScrollWidget::ZoToolbarScrollWidget(QWidget *p_parent, Qt::Orientation p_orientation, QWidget *p_widget,
                                             bool p_widgetResizable, const QString &p_styleSuffix)
    : QWidget(p_parent), orientation(p_orientation)
{
    auto *layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("toolbarScrollArea"));
    if (const ZoApplication *app = ZoApplication::instance())
        scrollArea->setStyleSheet(app->styleSheetLoader()->loadStyleSheet(
            QStringLiteral(":style/toolbarscrollarea%1.qss").arg(p_styleSuffix)));
    scrollArea->setWidgetResizable(p_widgetResizable);
    // The hidden scroll bars still keep their range and value, and these are what the arrows read
    // and change.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (p_widget)
        scrollArea->setWidget(p_widget);
    layout->addWidget(scrollArea);
    // Only the bar along the strip is kept, so step and the visibility tests in updateArrows need
    // no case for the orientation.
    scrollBar = orientation == Qt::Horizontal ? static_cast<QAbstractSlider *>(scrollArea->horizontalScrollBar())
                                              : static_cast<QAbstractSlider *>(scrollArea->verticalScrollBar());
    // The range changes with the size of the content or the viewport, the value with scrolling of
    // any kind. updateArrows uses both buttons, so nothing may change the bar between here and
    // their creation below.
    connect(scrollBar, &QAbstractSlider::rangeChanged, this, &ZoToolbarScrollWidget::updateArrows);
    connect(scrollBar, &QAbstractSlider::valueChanged, this, &ZoToolbarScrollWidget::updateArrows);

    // The arrows stay out of the layout: updateArrows lays them over the ends of the scroll area,
    // so showing or hiding one does not move the content.
    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setArrowType(orientation == Qt::Horizontal ? Qt::LeftArrow : Qt::UpArrow);
    forwardButton = new QToolButton(this);
    forwardButton->setObjectName(QStringLiteral("forwardButton"));
    forwardButton->setArrowType(orientation == Qt::Horizontal ? Qt::RightArrow : Qt::DownArrow);
    for (QToolButton *button : {backButton, forwardButton})
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(backButton, &QToolButton::pressed, this, [this] { step(-scrollStep); });
    connect(forwardButton, &QToolButton::pressed, this, [this] { step(scrollStep); });
    updateArrows();
}

ZoToolbarScrollWidget::~ZoToolbarScrollWidget() = default;

void ZoToolbarScrollWidget::step(int p_delta)
{
    // Near an end the step is cut short: at value 20 with a minimum of 0, a step of -40 goes to 0.
    // A changed value comes back through valueChanged and updates the arrows.
    scrollBar->setValue(std::clamp(scrollBar->value() + p_delta, scrollBar->minimum(), scrollBar->maximum()));
}

void ZoToolbarScrollWidget::updateArrows()
{
    if (orientation == Qt::Horizontal) {
        // Each arrow sticks out of the strip by one pixel, which is clipped. At a width of 200 the
        // forward arrow starts at 186 and covers 186 to 200, while the last visible column is 199.
        backButton->setGeometry(-1, 0, arrowThickness, height());
        forwardButton->setGeometry(width() - arrowThickness + 1, 0, arrowThickness, height());
    } else {
        backButton->setGeometry(0, -1, width(), arrowThickness);
        forwardButton->setGeometry(0, height() - arrowThickness + 1, width(), arrowThickness);
    }
    // An empty range means that the whole content fits, so there is nothing to scroll to.
    if (scrollBar->minimum() == scrollBar->maximum()) {
        backButton->hide();
        forwardButton->hide();
        return;
    }
    backButton->setVisible(scrollBar->value() > scrollBar->minimum());
    forwardButton->setVisible(scrollBar->value() < scrollBar->maximum());
    // The arrows overlap their sibling, the scroll area, and must lie above it to be seen and
    // pressed.
    backButton->raise();
    forwardButton->raise();
}

void ZoToolbarScrollWidget::resizeEvent(QResizeEvent *p_event)
{
    QWidget::resizeEvent(p_event);
    // Listeners run before the arrows are placed, so updateArrows works with whatever size and
    // range they leave behind. The call is needed even if the range stays the same, as the arrows'
    // positions depend on the size.
    emit sSizeChanged(p_event->oldSize(), p_event->size());
    updateArrows();
}
