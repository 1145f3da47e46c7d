// Reading a command's custom data the way every data-driven command does: a value counts
// only when the key is there, the value is valid and it has the field's own type.
#pragma once

#include "app/commands/zocommanddatakeys.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantHash>

namespace ZoCommandDataValue {

// True when the value was there and taken.
inline bool readInt(const QVariantHash &p_data, const QString &p_key, int *p_value)
{
    const QVariant value = p_data.value(p_key);
    if (!value.isValid() || value.type() != QVariant::Int)
        return false;
    *p_value = value.toInt();
    return true;
}

inline void readDouble(const QVariantHash &p_data, const QString &p_key, double *p_value)
{
    const QVariant value = p_data.value(p_key);
    if (value.isValid() && value.type() == QVariant::Double)
        *p_value = value.toDouble();
}

inline void readString(const QVariantHash &p_data, const QString &p_key, QString *p_value)
{
    const QVariant value = p_data.value(p_key);
    if (value.isValid() && value.type() == QVariant::String)
        *p_value = value.toString();
}

inline void readColor(const QVariantHash &p_data, const QString &p_key, QColor *p_value)
{
    const QVariant value = p_data.value(p_key);
    if (value.isValid() && value.type() == QVariant::Color)
        *p_value = value.value<QColor>();
}

} // namespace ZoCommandDataValue
