// Application-menu headline.
#include "widgets/ribbon/zoribbonmainmenuheadline.h"

#include "widgets/ribbon/zoribbonstyle.h"
#include "widgets/misc/zouiscale.h"

ZoRibbonMainMenuHeadline::ZoRibbonMainMenuHeadline(QWidget *p_parent, const QString &p_text)
    : QLabel(p_text, p_parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(uiScaled(20, this));
    setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    setStyleSheet(loadRibbonStyleSheet(QStringLiteral(":style/ribbon/mainmenuheadline.qss"), this));
}

ZoRibbonMainMenuHeadline::~ZoRibbonMainMenuHeadline() = default;
