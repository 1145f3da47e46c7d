// Page-range expressions.
#include "pdf/zopdfpagerange.h"

#include <QStringList>

namespace {

// A positive whole number written in base 10 (a leading '+' is accepted).
bool positiveNumber(const QString &p_text, int *p_value)
{
    bool ok = false;
    const int value = p_text.toInt(&ok, 10);
    if (!ok || value <= 0)
        return false;
    *p_value = value;
    return true;
}

// Splits p_text at the first p_separator: p_text keeps what is before it, the part after it
// must be a positive number. True when there is no separator.
bool splitNumber(QString *p_text, QChar p_separator, int *p_value)
{
    const int at = p_text->indexOf(p_separator);
    if (at < 0)
        return true;
    const QString number = p_text->mid(at + 1);
    p_text->truncate(at);
    return !number.isEmpty() && positiveNumber(number, p_value);
}

// "e", or an optional 'r' and a positive number.
bool pageEdge(QString p_text, int *p_page, bool *p_fromEnd)
{
    if (p_text.startsWith(QLatin1Char('r'))) {
        if (p_text.size() < 2)
            return false;
        *p_fromEnd = true;
        p_text.remove(0, 1);
    }
    if (p_text == QLatin1String("e")) {
        *p_page = -1;
        return true;
    }
    return positiveNumber(p_text, p_page);
}

} // namespace

ZoPDFPageRange parsePageRange(const QString &p_token)
{
    ZoPDFPageRange range;
    QString text;
    text.reserve(p_token.size());
    for (const QChar character : p_token) {
        if (!character.isSpace())
            text.append(character);
    }
    if (!splitNumber(&text, QLatin1Char('*'), &range.count) || !splitNumber(&text, QLatin1Char(':'), &range.step))
        return range;
    QString startText = text;
    QString endText = text;
    const int dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        startText = text.left(dash);
        endText = text.mid(dash + 1);
        if (endText.isEmpty())
            return range;
    }
    if (!pageEdge(startText, &range.start, &range.startFromEnd) || !pageEdge(endText, &range.end, &range.endFromEnd))
        return range;
    range.valid = true;
    return range;
}

bool parsePageRanges(const QString &p_text, QVector<ZoPDFPageRange> &p_ranges)
{
    p_ranges.clear();
    const QStringList tokens = p_text.split(QLatin1Char(','), Qt::SkipEmptyParts, Qt::CaseSensitive);
    if (tokens.isEmpty())
        return false;
    for (const QString &token : tokens) {
        const ZoPDFPageRange range = parsePageRange(token);
        if (!range.valid)
            return false;
        p_ranges.append(range);
    }
    return true;
}
