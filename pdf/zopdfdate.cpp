// PDF date strings.
#include "pdf/zopdfdate.h"

#include <cstdlib>

namespace {

// Converts between PDF date strings and QDateTime. Parsing moves one position through the text: an
// optional prefix, a four-digit year, up to five two-digit fields, then an optional offset. The
// digit helpers check for the end of the text, so the parser can look ahead freely. The real date
// and time are filled in only once the fields are collected, and QDateTime has the last word on
// validity. Formatting shares no state with parsing.
bool isDigit(const QString &p_text, int p_at)
{
    return p_at < p_text.size() && p_text[p_at] >= QLatin1Char('0') && p_text[p_at] <= QLatin1Char('9');
}

// The two digits at p_at, when both are there.
bool twoDigits(const QString &p_text, int p_at, int *p_value)
{
    if (!isDigit(p_text, p_at) || !isDigit(p_text, p_at + 1))
        return false;
    *p_value = (p_text[p_at].unicode() - '0') * 10 + (p_text[p_at + 1].unicode() - '0');
    return true;
}

} // namespace

bool parsePdfDate(const QString &p_text, QDateTime *p_result)
{
    *p_result = QDateTime();
    // QDate has no year 0, so the result stays invalid on the early returns.
    p_result->setDate(QDate(0, 1, 1));
    p_result->setTime(QTime(0, 0, 0, 0));

    int at = p_text.startsWith(QLatin1String("D:"), Qt::CaseInsensitive) ? 2 : 0;
    if (p_text.size() < at + 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!isDigit(p_text, at + i))
            return false;
    }
    const int year = p_text.mid(at, 4).toInt(nullptr, 10);
    at += 4;

    // Month, day, hour, minute, second: each read only after the one before it, each with
    // its own range; a field that is not two digits ends the fields.
    int fields[5] = {1, 1, 0, 0, 0};
    static const int lowest[5] = {1, 1, 0, 0, 0};
    static const int highest[5] = {12, 31, 23, 59, 59};
    for (int i = 0; i < 5; ++i) {
        int value = 0;
        if (!twoDigits(p_text, at, &value))
            break;
        // Two digits out of range fail the whole text, so month 13 is an error, while a missing
        // month leaves 1 January.
        if (value < lowest[i] || value > highest[i])
            return false;
        fields[i] = value;
        at += 2;
    }

    bool hasOffset = false;
    int offsetSeconds = 0;
    if (at < p_text.size()) {
        const QChar signCharacter = p_text[at];
        int sign = 0;
        if (signCharacter == QLatin1Char('+'))
            sign = 1;
        else if (signCharacter == QLatin1Char('-'))
            sign = -1;
        if (sign != 0 || signCharacter == QLatin1Char('Z')) {
            hasOffset = true;
            ++at;
            int hours = 0;
            int minutes = 0;
            if (!(at < p_text.size() && p_text[at] == QLatin1Char('Z')) && twoDigits(p_text, at, &hours)) {
                at += 2;
                if (at < p_text.size() && p_text[at] == QLatin1Char('\'') && twoDigits(p_text, at + 1, &minutes)) {
                    if (minutes > 59)
                        return false;
                } else {
                    minutes = 0;
                }
            } else {
                hours = 0;
            }
            // -05'30' gives -(5 * 60 + 30) * 60 = -19800 seconds. After Z the sign is 0, and so is
            // the offset.
            offsetSeconds = sign * (hours * 60 + minutes) * 60;
        }
    }

    if (hasOffset)
        p_result->setOffsetFromUtc(offsetSeconds);
    // The table above allows day 31 in every month: 30 February passes it, makes an invalid QDate
    // and fails at isValid().
    p_result->setDate(QDate(year, fields[0], fields[1]));
    p_result->setTime(QTime(fields[2], fields[3], fields[4], 0));
    return p_result->isValid();
}

QString formatPdfDate(const QDateTime &p_dateTime, bool p_withOffset)
{
    const QString digits = p_dateTime.toString(QStringLiteral("yyyyMMddhhmmss"));
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')))
        return QString();
    QString offset;
    if (p_withOffset || p_dateTime.timeSpec() != Qt::LocalTime) {
        const int seconds = p_dateTime.offsetFromUtc();
        const char sign = seconds == 0 ? 'Z' : (seconds > 0 ? '+' : '-');
        // For -19800 seconds this is 330, written as -05'30'; the sign is already kept apart.
        const int minutes = std::abs(seconds / 60);
        offset = QString::asprintf("%c%02d'%02d'", sign, minutes / 60, minutes % 60);
    }
    return QStringLiteral("D:") + digits + offset;
}
