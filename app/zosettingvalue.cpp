// Settings read with the key table as the fallback.
#include "app/zosettingvalue.h"

#include "app/zoapplication.h"
#include "app/zosettingdefinition.h"
#include "app/zosettings.h"

QVariant zoSettingValue(const QString &p_key)
{
    if (ZoApplication *app = ZoApplication::instance()) {
        if (ZoSettings *settings = app->settings())
            return settings->value(p_key);
    }
    for (const ZoSettingDefinition &definition : settingDefinitions) {
        if (definition.key == p_key)
            return definition.defaultValue;
    }
    return QVariant();
}
