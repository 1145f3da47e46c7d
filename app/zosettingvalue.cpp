// Settings read with the key table as the fallback.
#include "app/zosettingvalue.h"

#include "app/zoapplication.h"
#include "app/zosettingdefinition.h"
#include "app/zosettings.h"

#include <QHash>

namespace {

// Routes reads and writes to the application's settings store when there is one. Otherwise a local
// hash takes the writes, and reads try that hash first, then the key table's defaults.
QHash<QString, QVariant> &fallbackValues()
{
    static QHash<QString, QVariant> values;
    return values;
}

} // namespace

QVariant zoSettingValue(const QString &p_key)
{
    if (ZoApplication *app = ZoApplication::instance()) {
        // The store's answer is final: a key it lacks gives an invalid variant, not the table's
        // default.
        if (ZoSettings *settings = app->settings())
            return settings->value(p_key);
    }
    const auto given = fallbackValues().constFind(p_key);
    if (given != fallbackValues().cend())
        return *given;
    for (const ZoSettingDefinition &definition : settingDefinitions) {
        if (definition.key == p_key)
            return definition.defaultValue;
    }
    return QVariant();
}

void zoSetFallbackSettingValue(const QString &p_key, const QVariant &p_value)
{
    // An invalid value removes the entry, so the table's default shows through again.
    if (p_value.isValid())
        fallbackValues().insert(p_key, p_value);
    else
        fallbackValues().remove(p_key);
}

void zoSetSettingValue(const QString &p_key, const QVariant &p_value)
{
    if (ZoApplication *app = ZoApplication::instance()) {
        if (ZoSettings *settings = app->settings()) {
            settings->setValue(p_key, p_value);
            return;
        }
    }
    zoSetFallbackSettingValue(p_key, p_value);
}
