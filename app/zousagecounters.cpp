// The two usage counters kept in the settings.
#include "app/zousagecounters.h"

#include "app/zosettings.h"
#include "app/zotextutils.h"

// Keeps numbers in the settings as scrambled text. Writing turns the value into decimal digits,
// scrambles them with the counter's key and encodes the result as Base64; reading undoes these
// steps in reverse, so a change on one side has to be matched on the other.
const char *const runTimeCounterKey = "intern/art";
const char *const startCountCounterKey = "intern/as";

namespace {

// Each counter mixes with a key of its own, so one counter's text cannot simply be
// copied over the other's.
QString scrambleKeyFor(const QString &p_settingKey)
{
    if (p_settingKey == QLatin1String(runTimeCounterKey))
        return QStringLiteral("q7#Lw2@vRt9!mZ4xK0sp");
    return QStringLiteral("Hn3$eP8^cY1&uJ6*oT5gB");
}

constexpr qint64 advertIntervalSeconds = 36000;

} // namespace

qint64 readUsageCounter(const ZoSettings *p_settings, const QString &p_settingKey)
{
    if (!p_settings)
        return 0;
    const QString stored = p_settings->value(p_settingKey).toString();
    if (stored.isEmpty())
        return 0;
    const QByteArray scrambled = QByteArray::fromBase64(stored.toUtf8());
    bool ok = false;
    const qint64 value = unscrambleText(scrambled, scrambleKeyFor(p_settingKey)).toLongLong(&ok, 10);
    return ok ? value : 0;
}

void writeUsageCounter(ZoSettings *p_settings, const QString &p_settingKey, qint64 p_value)
{
    if (!p_settings)
        return;
    const QByteArray scrambled = scrambleText(QString::number(p_value, 10), scrambleKeyFor(p_settingKey));
    p_settings->setValue(p_settingKey, QString::fromLatin1(scrambled.toBase64()));
}

bool runTimeCrossesAdvertBoundary(qint64 p_previousSeconds, qint64 p_totalSeconds)
{
    // Rounds the old total down to a multiple of 36000 and goes one interval up. From 35000 to
    // 36500 the boundary is 36000 and is crossed; starting at exactly 36000 it is 72000, so the
    // same mark does not count twice.
    const qint64 boundary = (p_previousSeconds / advertIntervalSeconds) * advertIntervalSeconds + advertIntervalSeconds;
    return p_previousSeconds < boundary && p_totalSeconds >= boundary;
}
