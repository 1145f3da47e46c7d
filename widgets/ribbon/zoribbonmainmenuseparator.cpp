// Application-menu separator.
#include "widgets/ribbon/zoribbonmainmenuseparator.h"

#include "widgets/ribbon/zoribbonstyle.h"

ZoRibbonMainMenuSeparator::ZoRibbonMainMenuSeparator(QWidget *p_parent, const QString &p_variant)
    : QLabel(p_parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(5);
    setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/mainmenuseparator%1.qss").arg(p_variant)));
}

ZoRibbonMainMenuSeparator::~ZoRibbonMainMenuSeparator() = default;
