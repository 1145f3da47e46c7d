// Application-menu separator.
#include "widgets/ribbon/zoribbonmainmenuseparator.h"

#include "widgets/ribbon/zoribbonstyle.h"
#include "widgets/misc/zouiscale.h"

// Sets up a label without text, 5 pixels high before scaling, that gets its look from a style
// sheet. The variant becomes part of the file name: 2 gives mainmenuseparator2.qss.
ZoRibbonMainMenuSeparator::ZoRibbonMainMenuSeparator(QWidget *p_parent, const QString &p_variant)
    : QLabel(p_parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(uiScaled(5, this));
    setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/mainmenuseparator%1.qss").arg(p_variant), this));
}

ZoRibbonMainMenuSeparator::~ZoRibbonMainMenuSeparator() = default;
