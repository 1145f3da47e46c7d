// A setting as the parts of the program below the main window read it: from the
// application's store, or the key table's default where no store exists yet (before
// start-up, and in tests that build widgets without the whole application).
#pragma once

#include <QString>
#include <QVariant>

// An invalid value for a key that is neither stored nor in the key table.
QVariant zoSettingValue(const QString &p_key);

// Where no application store exists, zoSettingValue gives p_value for p_key instead of the
// key table's default (an invalid p_value takes that back): for tests and tools that build
// widgets without the whole application. GUI thread only.
void zoSetFallbackSettingValue(const QString &p_key, const QVariant &p_value);

// Writes p_value under p_key into the application's store, or, where none exists, into the
// values zoSettingValue falls back to. GUI thread only.
void zoSetSettingValue(const QString &p_key, const QVariant &p_value);
