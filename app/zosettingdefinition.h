// One record of the settings key table, and the table itself: the schema that seeds,
// repairs, resets and compares the settings store.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class ZoSettingDefinition
{
public:
    ZoSettingDefinition(const QString &p_key, int p_groupMask, int p_type, const QVariant &p_defaultValue,
                        const QVariant &p_minimum = QVariant(), const QVariant &p_maximum = QVariant());

    QString key;
    int groupMask;
    int type;
    QVariant defaultValue;
    QVariant minimum;
    QVariant maximum;
};

// Built during static initialisation and only read afterwards; walked in table order.
extern const QList<ZoSettingDefinition> settingDefinitions;
