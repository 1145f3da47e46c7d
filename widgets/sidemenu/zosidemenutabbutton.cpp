// A side-menu tab button.
#include "widgets/sidemenu/zosidemenutabbutton.h"

#include "widgets/misc/zouiscale.h"
#include "widgets/sidemenu/zosidemenutab.h"

ZoSideMenuTabButton::ZoSideMenuTabButton(QWidget *p_parent, bool p_mirrored, const QString &p_name, const QIcon &p_icon,
                                         const QString &p_toolTip)
    : QPushButton(p_parent)
{
    setObjectName(p_name);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setIcon(p_icon);
    setIconSize(uiScaled(QSize(28, 28), this));
    // The column is narrower than a push button's own idea of an icon button (icon, four
    // pixels, frame); without this the column would widen past its scroller and hide its
    // line. The icon still fits.
    setMinimumWidth(iconSize().width());
    setToolTip(p_toolTip);
    setStyleSheet(loadScaledStyleSheet(
        QStringLiteral(":style/sidemenu/tabbutton%1.qss").arg(p_mirrored ? QStringLiteral("_mirrored") : QString()),
        this));
    connect(this, &QPushButton::clicked, this, &ZoSideMenuTabButton::onClicked);
}

ZoSideMenuTabButton::~ZoSideMenuTabButton() = default;

void ZoSideMenuTabButton::onClicked(bool p_checked)
{
    emit sTabButtonClicked(this, p_checked);
}
