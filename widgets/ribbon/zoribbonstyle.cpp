// Style sheets of the ribbon through the application's loader.
#include "widgets/ribbon/zoribbonstyle.h"

#include "app/zoapplication.h"
#include "app/zostylesheetloader.h"

QString loadRibbonStyleSheet(const QString &p_path)
{
    if (const ZoApplication *app = ZoApplication::instance())
        return app->styleSheetLoader()->loadStyleSheet(p_path);
    return QString();
}
