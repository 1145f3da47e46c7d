// Text and number helpers shared by the whole program.
#include "app/zotextutils.h"

#include <QFontMetrics>
#include <QTextStream>

QString numberToText(double p_value, char p_format, int p_precision)
{
    if (p_format != 'h')
        return QString::number(p_value, p_format, p_precision);

    const QString text = QString::number(p_value, 'f', p_precision);
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    // Only an all-zero fraction goes; "1.50" keeps its zero so that columns of values
    // with the same precision line up. "-0.00" becomes "-0" on purpose: the sign tells
    // the user the value was negative before rounding.
    if (end > 0 && end < text.size() && text.at(end - 1) == QLatin1Char('.'))
        return text.left(end - 1);
    return text;
}

QString commaNumberText(double p_value, int p_decimals)
{
    return numberToText(p_value, 'h', p_decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString commaPercentText(double p_fraction)
{
    return commaNumberText(p_fraction * 100.0, 2) + QLatin1Char('%');
}

QString floatListToString(const QVector<float> &p_list, QChar p_separator, int p_precision)
{
    QString text;
    for (float value : p_list) {
        text += p_separator;
        text += numberToText(value, 'h', p_precision);
    }
    return text;
}

template <typename T, typename Convert>
static bool parseList(const QString &p_text, QVector<T> &p_list, QChar p_separator, Convert p_convert)
{
    p_list.clear();
    const QStringList parts = p_text.trimmed().split(p_separator, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const T value = p_convert(part, &ok);
        if (!ok) {
            p_list.clear();
            return false;
        }
        p_list.append(value);
    }
    return true;
}

bool parseFloatList(const QString &p_text, QVector<float> &p_list, QChar p_separator)
{
    return parseList(p_text, p_list, p_separator, [](const QString &p_part, bool *p_ok) { return p_part.toFloat(p_ok); });
}

bool parseDoubleList(const QString &p_text, QVector<double> &p_list, QChar p_separator)
{
    return parseList(p_text, p_list, p_separator,
                     [](const QString &p_part, bool *p_ok) { return p_part.toDouble(p_ok); });
}

QString joinStrings(const QStringList &p_strings, const QString &p_separator)
{
    return p_strings.join(p_separator);
}

int countLines(const QString &p_text)
{
    QString text = p_text;
    QTextStream stream(&text, QIODevice::ReadOnly);
    int count = 0;
    while (!stream.atEnd()) {
        stream.readLine();
        ++count;
    }
    return count;
}

bool splitTrailingNumber(const QString &p_text, int &p_number, QString *p_prefix)
{
    const QString text = p_text.trimmed();
    int start = text.size();
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    if (start == text.size())
        return false;
    if (start > 0 && text.at(start - 1) == QLatin1Char('-'))
        --start;
    bool ok = false;
    p_number = text.mid(start).toInt(&ok, 10);
    if (!ok)
        p_number = 0;
    if (p_prefix)
        *p_prefix = text.left(start);
    return ok;
}

QString removeWhitespace(const QString &p_text)
{
    QString result;
    result.reserve(p_text.size());
    for (QChar c : p_text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

QString stripTrailingNulls(const QString &p_text)
{
    int end = p_text.size();
    while (end > 0 && p_text.at(end - 1).isNull())
        --end;
    return end == p_text.size() ? p_text : p_text.left(end);
}

QString elideText(int p_width, const QFont &p_font, bool p_ellipsis, const QString &p_text, const QString &p_suffix,
                  int p_mode)
{
    if ((p_text.isEmpty() && p_suffix.isEmpty()) || p_width <= 0)
        return QString();

    const QFontMetrics metrics(p_font);
    const QString ellipsis = p_ellipsis ? QStringLiteral("...") : QString();
    const int suffixWidth = metrics.horizontalAdvance(p_suffix);
    const int ellipsisWidth = metrics.horizontalAdvance(ellipsis);
    if (metrics.horizontalAdvance(p_text) + suffixWidth <= p_width)
        return p_text + p_suffix;

    // The ellipsis is measured twice (inside the text and on its own): the margin keeps
    // the shortened text clear of the edge whatever the font's kerning does.
    QString shortened = p_text;
    while (!shortened.isEmpty()) {
        if (p_mode == ZoElideRight)
            shortened.chop(1);
        else
            shortened.remove(0, 1);
        if (metrics.horizontalAdvance(shortened + ellipsis) + ellipsisWidth + suffixWidth <= p_width)
            break;
    }

    if (p_mode == ZoElideRight)
        return shortened + ellipsis + p_suffix;
    if (p_mode == ZoElideLeft)
        return ellipsis + shortened + p_suffix;
    return shortened + p_suffix;
}

namespace {

// Any fixed pair works as long as both directions use it; these are the low bytes of the
// FNV-1a offset basis and prime.
const quint8 scrambleSeed = 0xc5;
const quint8 scrambleMultiplier = 0x93;

quint8 keyHash(const QString &p_key)
{
    quint8 hash = scrambleSeed;
    for (uint codePoint : p_key.toUcs4()) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= quint8(codePoint >> shift);
            hash = quint8(hash * scrambleMultiplier);
        }
    }
    return hash;
}

// An empty key would make the byte index modulo its length divide by zero; it mixes in
// zero bytes instead, so the text still round-trips.
quint8 keyByte(const QByteArray &p_key, int p_index)
{
    return p_key.isEmpty() ? 0 : quint8(p_key.at(p_index % p_key.size()));
}

} // namespace

QByteArray scrambleText(const QString &p_text, const QString &p_key)
{
    QByteArray data = p_text.toUtf8().toBase64();
    const QByteArray key = p_key.toUtf8();
    const quint8 hash = keyHash(p_key);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(keyByte(key, i) ^ quint8(hash + quint8(data.at(i))));
    return data;
}

QString unscrambleText(const QByteArray &p_bytes, const QString &p_key)
{
    QByteArray data = p_bytes;
    const QByteArray key = p_key.toUtf8();
    const quint8 hash = keyHash(p_key);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(quint8((keyByte(key, i) ^ quint8(data.at(i))) - hash));
    return QString::fromUtf8(QByteArray::fromBase64(data));
}
