// The start page over the empty document area.
#include "dialogs/zolandingpagewidget.h"

#include <QLabel>
#include <QVBoxLayout>

ZoLandingPageWidget::ZoLandingPageWidget(QWidget *p_parent) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    label = new QLabel(tr("Open a PDF document or drop it here."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

ZoLandingPageWidget::~ZoLandingPageWidget() = default;

void ZoLandingPageWidget::placeInRect(const QRect &p_area)
{
    const QSize size = sizeHint().boundedTo(p_area.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(p_area.center());
    setGeometry(placed);
}

void ZoLandingPageWidget::updateRecentFilesList() {}
