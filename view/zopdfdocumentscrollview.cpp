// The pane's widget tree, the scroll bars that mirror the single view, and the split
// handles' drag.
#include "view/zopdfdocumentscrollview.h"

#include "app/zoapplication.h"
#include "app/zosettingvalue.h"
#include "app/zostylesheetloader.h"
#include "view/zopdfdocumentrulerview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zoscrollbar.h"

#include <QAbstractSlider>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Layout sizes are sums of products: a canvas fitted to the view may come out a rounding
// error wider, which must not count as overflowing it.
constexpr double overflowTolerance = 1e-6;

double overflow(double p_extent, double p_viewLength)
{
    const double over = p_extent - p_viewLength;
    return over > overflowTolerance ? over : 0.0;
}

QBoxLayout *tightBox(QBoxLayout::Direction p_direction)
{
    auto *box = new QBoxLayout(p_direction);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

} // namespace

ZoPDFDocumentScrollView::ZoPDFDocumentScrollView(QWidget *p_parent, ZoPDFDocumentView *p_documentView,
                                                 ZoCommandManager *p_parentManager)
    : QWidget(p_parent), documentView(p_documentView)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QBoxLayout *left = tightBox(QBoxLayout::TopToBottom);
    QBoxLayout *right = tightBox(QBoxLayout::TopToBottom);
    outer->addLayout(left);
    outer->addLayout(right);

    auto *grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    left->addLayout(grid);
    QBoxLayout *bottom = tightBox(QBoxLayout::LeftToRight);
    left->addLayout(bottom);

    view = new ZoPDFDocumentSingleView(this, p_documentView, p_parentManager);
    corner = new ZoPDFDocumentRulerView(this, ZoPDFDocumentRulerView::CornerRuler, view);
    horizontalRulerView = new ZoPDFDocumentRulerView(this, ZoPDFDocumentRulerView::HorizontalRuler, view);
    verticalRulerView = new ZoPDFDocumentRulerView(this, ZoPDFDocumentRulerView::VerticalRuler, view);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(horizontalRulerView, 0, 1);
    grid->addWidget(verticalRulerView, 1, 0);
    grid->addWidget(view, 1, 1);
    corner->hide();
    horizontalRulerView->hide();
    verticalRulerView->hide();

    horizontalHandle = new QWidget(this);
    horizontalHandle->setFixedWidth(SplitHandleLength);
    horizontalHandle->setFixedHeight(BarThickness);
    horizontalHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalHandle->setCursor(Qt::SplitHCursor);
    horizontalBar = new ZoScrollBar(Qt::Horizontal, this);
    horizontalBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As thick as the handle beside it, whatever the style's own extent: otherwise the
    // pane's width changes in two steps when bar and handle show, and a fit that toggles
    // the bar cycles through three zooms, which the fit's guard does not recognise.
    horizontalBar->setFixedHeight(BarThickness);
    bottom->addWidget(horizontalHandle);
    bottom->addWidget(horizontalBar);

    verticalHandle = new QWidget(this);
    verticalHandle->setFixedHeight(SplitHandleLength);
    verticalHandle->setFixedWidth(BarThickness);
    verticalHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    verticalHandle->setCursor(Qt::SplitVCursor);
    verticalBar = new ZoScrollBar(Qt::Vertical, this);
    verticalBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    verticalBar->setFixedWidth(BarThickness);
    right->addWidget(verticalHandle);
    right->addWidget(verticalBar);

    if (const ZoApplication *app = ZoApplication::instance()) {
        const QString sheet =
            app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/scrollbar_viewsplitter_handle.qss"));
        horizontalHandle->setStyleSheet(sheet);
        verticalHandle->setStyleSheet(sheet);
    }
    // Plain widgets draw a style sheet's background only with this attribute.
    horizontalHandle->setAttribute(Qt::WA_StyledBackground);
    verticalHandle->setAttribute(Qt::WA_StyledBackground);
    horizontalBar->setReportMousePosition(true);
    verticalBar->setReportMousePosition(true);

    horizontalHandle->installEventFilter(this);
    verticalHandle->installEventFilter(this);
    horizontalBar->installEventFilter(this);
    verticalBar->installEventFilter(this);

    connect(view, &ZoPDFDocumentSingleViewBase::sViewChanged, this,
            &ZoPDFDocumentScrollView::onSingleView_ViewChanged);
    // A bar that a new size shows or hides changes the view's size once more; known at the
    // resize, the change is laid out before the next paint, so that no page is rendered for
    // a size and fit zoom the view only has until the delivery of its view changes.
    connect(view, &ZoPDFDocumentSingleView::sResized, this, &ZoPDFDocumentScrollView::updateScrollBars);
    connect(horizontalBar, &QAbstractSlider::actionTriggered, this,
            &ZoPDFDocumentScrollView::onHorizontalScrollBarSliderActionTriggered);
    connect(verticalBar, &QAbstractSlider::actionTriggered, this,
            &ZoPDFDocumentScrollView::onVerticalScrollBarSliderActionTriggered);
    connect(horizontalBar, &ZoScrollBar::sMousePosRelToSliderChanged, this,
            &ZoPDFDocumentScrollView::onHorizontalScrollBarMousePosRelToSliderChanged);
    connect(verticalBar, &ZoScrollBar::sMousePosRelToSliderChanged, this,
            &ZoPDFDocumentScrollView::onVerticalScrollBarMousePosRelToSliderChanged);

    updateScrollBars();
}

ZoPDFDocumentScrollView::~ZoPDFDocumentScrollView()
{
    // The rulers filter the single view's events, its last ones included: they go first,
    // or they would be handed a view that is no longer a single view.
    delete corner;
    delete horizontalRulerView;
    delete verticalRulerView;
}

void ZoPDFDocumentScrollView::setRulersVisible(bool p_visible)
{
    if (p_visible == rulersVisible)
        return;
    rulersVisible = p_visible;
    corner->setVisible(p_visible);
    horizontalRulerView->setVisible(p_visible);
    verticalRulerView->setVisible(p_visible);
}

void ZoPDFDocumentScrollView::setSplitHandlesEnabled(bool p_enabled)
{
    if (p_enabled == splitHandlesEnabled)
        return;
    splitHandlesEnabled = p_enabled;
    const int length = p_enabled ? SplitHandleLength : 0;
    horizontalHandle->setFixedWidth(length);
    verticalHandle->setFixedHeight(length);
}

void ZoPDFDocumentScrollView::updateScrollBars()
{
    const ZoPDFPageLayout &layout = view->pageLayout();
    const QSize viewSize = view->viewSize();
    const QPointF offset = view->scrollOffset();

    // Setting ranges and values emits no slider action, so this never scrolls the view.
    const double total = layout.totalSize.height();
    verticalBar->setMinimum(0);
    verticalBar->setMaximum(qRound(overflow(total, viewSize.height())));
    verticalBar->setSingleStep(viewSize.height() / 30);
    verticalBar->setPageStep(viewSize.height());
    verticalBar->setValue(qRound(offset.y()));
    const bool vertical = overflow(total, viewSize.height()) > 0.0;
    verticalBar->setVisible(vertical);
    verticalHandle->setVisible(vertical);

    double left = 0.0;
    double right = layout.totalSize.width();
    const QList<int> &visible = view->visiblePages();
    if (!view->isContinuousViewMode() && !visible.isEmpty()) {
        const int row = layout.cells[visible.first()].row;
        if (row >= 0 && row < layout.rows.size()) {
            const double gap = zoSettingValue(QStringLiteral("view/page_gap")).toDouble();
            const QRectF band = layout.rows[row].contentRect.adjusted(-gap, -gap, gap, gap);
            left = band.left();
            right = band.right();
        }
    }
    horizontalBar->setMinimum(int(std::floor(left)));
    horizontalBar->setMaximum(int(std::ceil(overflow(right, viewSize.width()))));
    horizontalBar->setSingleStep(viewSize.width() / 30);
    horizontalBar->setPageStep(viewSize.width());
    horizontalBar->setValue(qRound(offset.x()));
    const bool horizontal = overflow(right - left, viewSize.width()) > 0.0;
    horizontalBar->setVisible(horizontal);
    horizontalHandle->setVisible(horizontal);
}

void ZoPDFDocumentScrollView::sliderAction(ZoScrollBar *p_bar, bool p_horizontal, int p_action)
{
    const int position = p_bar->sliderPosition();
    const int page = p_bar->pageStep();
    const QPointF relative = p_bar->mousePosRelToSlider();
    view->scrollBarAction(p_horizontal, p_action, position, position + page / 2, position + page,
                          position + qRound(page * (p_horizontal ? relative.x() : relative.y())));
}

void ZoPDFDocumentScrollView::onVerticalScrollBarSliderActionTriggered(int p_action)
{
    sliderAction(verticalBar, false, p_action);
}

void ZoPDFDocumentScrollView::onHorizontalScrollBarSliderActionTriggered(int p_action)
{
    sliderAction(horizontalBar, true, p_action);
}

void ZoPDFDocumentScrollView::onHorizontalScrollBarMousePosRelToSliderChanged()
{
    onHorizontalScrollBarSliderActionTriggered(QAbstractSlider::SliderMove);
}

void ZoPDFDocumentScrollView::onVerticalScrollBarMousePosRelToSliderChanged()
{
    onVerticalScrollBarSliderActionTriggered(QAbstractSlider::SliderMove);
}

void ZoPDFDocumentScrollView::onSingleView_ViewChanged(ZoPDFViewChangeCauses)
{
    updateScrollBars();
}

bool ZoPDFDocumentScrollView::eventFilter(QObject *p_object, QEvent *p_event)
{
    const bool isBar = p_object == horizontalBar || p_object == verticalBar;
    if (isBar && p_event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(p_event);
        QPoint angle = wheel->angleDelta();
        if (p_object == horizontalBar)
            angle = QPoint(angle.y(), angle.x());
        // In the view's own coordinates: with Ctrl the turn zooms about this point, which
        // in the bar's coordinates would name a point near the view's top-left corner.
        const QPointF position = view->mapFromGlobal(wheel->globalPosition().toPoint())
                                 + (wheel->globalPosition() - wheel->globalPosition().toPoint());
        QWheelEvent forwarded(position, wheel->globalPosition(), QPoint(0, 0), angle, wheel->buttons(),
                              wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        view->forwardWheelEvent(&forwarded);
        return true;
    }

    const bool isHandle = p_object == horizontalHandle || p_object == verticalHandle;
    if (splitHandlesEnabled && isHandle && documentView) {
        const bool horizontal = p_object == horizontalHandle;
        // Only the mouse cases below read it: other events are no mouse events.
        const auto *mouse = dynamic_cast<QMouseEvent *>(p_event);
        switch (mouse ? p_event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                documentView->beginSplitDrag(horizontal);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (mouse->buttons() & Qt::LeftButton) {
                documentView->updateSplitDrag(horizontal);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton) {
                documentView->endSplitDrag(horizontal);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(p_object, p_event);
}
