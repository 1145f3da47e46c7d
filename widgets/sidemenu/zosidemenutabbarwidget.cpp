// The side menu's tab stack: its frame and layout.
#include "widgets/sidemenu/zosidemenutabbarwidget.h"

#include "widgets/misc/zouiscale.h"

#include <QVBoxLayout>

ZoSideMenuTabBarWidget::ZoSideMenuTabBarWidget(QWidget *p_parent, bool p_mirrored) : QWidget(p_parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setStyleSheet(loadScaledStyleSheet(
        QStringLiteral(":style/sidemenu/tabbar%1.qss").arg(p_mirrored ? QStringLiteral("_mirrored") : QString()),
        this));
    auto *box = new QVBoxLayout(this);
    // Room for the frame the style sheet draws.
    const int frame = uiScaled(1, this);
    box->setContentsMargins(frame, frame, frame, frame);
    box->setSpacing(0);
}

ZoSideMenuTabBarWidget::~ZoSideMenuTabBarWidget() = default;
