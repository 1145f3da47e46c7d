// The two usage counters kept in the settings (accumulated run time, number of starts),
// stored obscured so that a casual edit of settings.json does not change them.
#pragma once

#include <QString>
#include <QtGlobal>

class ZoSettings;

extern const char *const runTimeCounterKey;    // "intern/art", seconds
extern const char *const startCountCounterKey; // "intern/as"

// 0 without a store, for an empty setting and for anything that does not decode.
qint64 readUsageCounter(const ZoSettings *p_settings, const QString &p_settingKey);
void writeUsageCounter(ZoSettings *p_settings, const QString &p_settingKey, qint64 p_value);

// The advert window opens whenever the accumulated run time reaches the next multiple of
// ten hours above the previously stored total.
bool runTimeCrossesAdvertBoundary(qint64 p_previousSeconds, qint64 p_totalSeconds);
