// Style sheets of the ribbon through the application's loader.
#include "widgets/ribbon/zoribbonstyle.h"

#include "app/zoapplication.h"
#include "app/zostylesheetloader.h"
#include "widgets/misc/zouiscale.h"

QString loadRibbonStyleSheet(const QString &p_path, const QWidget *p_widget)
{
    if (const ZoApplication *app = ZoApplication::instance())
        return uiScaledStyleSheet(app->styleSheetLoader()->loadStyleSheet(p_path), p_widget);
    return QString();
}
