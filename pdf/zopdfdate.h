// PDF date strings, D:YYYYMMDDHHmmSSOHH'mm', read into and written from QDateTime.
#pragma once

#include <QDateTime>
#include <QString>

// True when p_text is a PDF date and gives a valid date-time. The "D:" prefix is optional (any
// case); fields after the year may be left off from any point on (month and day then 1,
// time 0); a field out of range fails. A sign '+', '-' or 'Z' after the last field gives an
// offset from UTC (hours of any size, minutes up to 59, the closing apostrophe optional);
// without one the time is local. *p_result is always overwritten, with an invalid
// date-time on failure.
bool parsePdfDate(const QString &p_text, QDateTime *p_result);

// "D:YYYYMMDDHHmmSS" followed by the offset from UTC ("+01'00'", "Z00'00'") when p_withOffset
// is set or the date-time is not in local time. A null string for an invalid date-time or a
// negative year.
QString formatPdfDate(const QDateTime &p_dateTime, bool p_withOffset);
