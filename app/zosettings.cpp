// The settings store and its file settings.json.
#include "app/zosettings.h"

#include "app/zosettingdefinition.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

constexpr int SaveDelayMs = 10000;

void (*beforeCommitHook)() = nullptr;

// The value a numeric setting is clamped to, or an invalid variant when it fits.
// The comparison runs on doubles: a hand-edited 1e30 for an int setting must be caught
// before anything converts it to int, where it would overflow.
QVariant clampedNumber(const ZoSettingDefinition &p_def, const QVariant &p_value)
{
    const double value = p_value.toDouble();
    if (std::isnan(value))
        return p_def.defaultValue;
    if (p_def.type == QMetaType::Int) {
        // Rounded as the conversion to int rounds, so that 0.6 for a minimum of 1 stays.
        const double rounded = std::round(value);
        if (p_def.minimum.isValid() && rounded < p_def.minimum.toInt())
            return p_def.minimum;
        if (p_def.maximum.isValid() && rounded > p_def.maximum.toInt())
            return p_def.maximum;
        // Unbounded int settings still have to fit an int for their readers.
        if (rounded < std::numeric_limits<int>::min())
            return QVariant(std::numeric_limits<int>::min());
        if (rounded > std::numeric_limits<int>::max())
            return QVariant(std::numeric_limits<int>::max());
    } else {
        if (p_def.minimum.isValid() && value < p_def.minimum.toDouble())
            return p_def.minimum;
        if (p_def.maximum.isValid() && value > p_def.maximum.toDouble())
            return p_def.maximum;
    }
    return QVariant();
}

} // namespace

ZoSettings::ZoSettings(const QString &p_filePath) : filePath(p_filePath)
{
    for (const ZoSettingDefinition &def : settingDefinitions)
        setValue(def.key, def.defaultValue);
    if (!filePath.isEmpty()) {
        // Parented only so that tests can observe it; it is still deleted explicitly first.
        saveTimer = new QTimer(this);
        saveTimer->setSingleShot(true);
        saveTimer->setTimerType(Qt::VeryCoarseTimer);
        connect(saveTimer, &QTimer::timeout, this, &ZoSettings::save);
    }
    load();
}

ZoSettings::ZoSettings()
{
    validate();
}

ZoSettings::ZoSettings(const ZoSettings &p_other) : QObject(), values(p_other.values)
{
}

ZoSettings::~ZoSettings()
{
    if (saveTimer) {
        disconnect(saveTimer, nullptr, this, nullptr);
        saveTimer->stop();
        delete saveTimer;
        saveTimer = nullptr;
    }
    save();
}

QVariant ZoSettings::value(const QString &p_key) const
{
    return values.value(p_key);
}

bool ZoSettings::contains(const QString &p_key) const
{
    return values.contains(p_key);
}

void ZoSettings::setValue(const QString &p_key, const QVariant &p_value)
{
    auto it = values.find(p_key);
    if (it != values.end()) {
        const bool unchanged = (it.value() == p_value);
        it.value() = p_value;
        if (unchanged)
            return;
    } else {
        values.insert(p_key, p_value);
    }
    restartSaveTimer();
}

void ZoSettings::restartSaveTimer()
{
    if (saveTimer) {
        saveTimer->stop();
        saveTimer->start(SaveDelayMs);
    }
}

void ZoSettings::resetToDefaults(int p_groupMask)
{
    for (const ZoSettingDefinition &def : settingDefinitions) {
        if (p_groupMask == AllGroups || (def.groupMask & p_groupMask) != 0)
            setValue(def.key, def.defaultValue);
    }
    restartSaveTimer();
}

bool ZoSettings::equals(const ZoSettings *p_other, int p_groupMask) const
{
    if (!p_other)
        return false;
    if (p_groupMask == AllGroups)
        return values == p_other->values;
    for (const ZoSettingDefinition &def : settingDefinitions) {
        if ((def.groupMask & p_groupMask) == 0)
            continue;
        auto mine = values.constFind(def.key);
        auto theirs = p_other->values.constFind(def.key);
        if (mine == values.constEnd() || theirs == p_other->values.constEnd() || mine.value() != theirs.value())
            return false;
    }
    return true;
}

void ZoSettings::validate()
{
    for (const ZoSettingDefinition &def : settingDefinitions) {
        const QVariant stored = values.value(def.key);
        const bool usable = stored.isValid() && !stored.isNull() && stored.canConvert(def.type);
        if (!usable) {
            setValue(def.key, def.defaultValue);
            continue;
        }
        if (def.type == QMetaType::Int || def.type == QMetaType::Double) {
            const QVariant bound = clampedNumber(def, stored);
            if (bound.isValid())
                setValue(def.key, bound);
        }
    }
}

bool ZoSettings::load()
{
    if (filePath.isEmpty())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Decoding and re-encoding turns invalid byte sequences into replacement characters
    // and drops a byte-order mark, so that a damaged file still parses where it can.
    const QByteArray bytes = QString::fromUtf8(file.readAll()).toUtf8();
    file.close();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    values = doc.object().toVariantMap();
    validate();
    return true;
}

bool ZoSettings::save()
{
    if (filePath.isEmpty())
        return false;
    // Written beside the file and renamed over it, so that a crash or a full disk in the
    // middle of a save never costs the settings, the recent files and the counters.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << "ZoSettings: cannot write" << filePath << file.errorString();
        return false;
    }
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented);
    file.write(json);
    if (beforeCommitHook)
        beforeCommitHook();
    if (!file.commit()) {
        qDebug() << "ZoSettings: saving" << filePath << "failed:" << file.errorString();
        return false;
    }
    return true;
}

void ZoSettings::setBeforeCommitHookForTesting(void (*p_hook)())
{
    beforeCommitHook = p_hook;
}
