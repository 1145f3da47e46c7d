// Token readers for stamp information in appearance streams.
#include "app/zocontenttokens.h"

// Reads tokens one after another from a text through a position that the caller owns and passes
// from one reader to the next. Each reader clears or zeroes its result first, moves past white
// space with skipWhitespace, which also lifts a negative position to 0, and fills the result only
// on success. A failed read does not put the position back, so a caller that wants to try another
// reader on the same spot must remember it.
static void skipWhitespace(const QString &p_text, int &p_position)
{
    if (p_position < 0)
        p_position = 0;
    while (p_position < p_text.size() && p_text.at(p_position).isSpace())
        ++p_position;
}

bool readContentOperator(const QString &p_text, int &p_position, QString &p_word)
{
    p_word.clear();
    if (p_position >= p_text.size())
        return false;
    skipWhitespace(p_text, p_position);
    const int start = p_position;
    while (p_position < p_text.size()) {
        const QChar c = p_text.at(p_position);
        if (c.isSpace())
            break;
        // p_word is assigned only after the loop, so it is still empty here: "cm/" fails with the
        // position on the '/', not with the word "cm".
        if (!c.isLetter())
            return false;
        ++p_position;
    }
    p_word = p_text.mid(start, p_position - start);
    return !p_word.isEmpty();
}

bool readDictionaryDelimiter(const QString &p_text, int &p_position, bool p_open)
{
    skipWhitespace(p_text, p_position);
    const QChar bracket = p_open ? QLatin1Char('<') : QLatin1Char('>');
    // The length test must come first, since it guards both at() calls. A single bracket at the
    // end of the text therefore fails without being consumed.
    if (p_position + 1 >= p_text.size() || p_text.at(p_position) != bracket || p_text.at(p_position + 1) != bracket)
        return false;
    p_position += 2;
    return true;
}

bool readContentName(const QString &p_text, int &p_position, QString &p_name)
{
    p_name.clear();
    skipWhitespace(p_text, p_position);
    if (p_position >= p_text.size() || p_text.at(p_position) != QLatin1Char('/'))
        return false;
    // The slash is consumed before the length of the name is known, so a lone "/" fails with the
    // position behind it.
    const int start = ++p_position;
    while (p_position < p_text.size() && !p_text.at(p_position).isSpace())
        ++p_position;
    p_name = p_text.mid(start, p_position - start);
    return !p_name.isEmpty();
}

// QChar::isDigit would also accept the decimal digits of other scripts.
static bool isAsciiDigit(QChar p_c)
{
    return p_c >= QLatin1Char('0') && p_c <= QLatin1Char('9');
}

bool readContentNumber(const QString &p_text, int &p_position, double &p_value)
{
    p_value = 0.0;
    skipWhitespace(p_text, p_position);
    if (p_position >= p_text.size())
        return false;
    QChar c = p_text.at(p_position);
    if (c != QLatin1Char('+') && c != QLatin1Char('-') && !isAsciiDigit(c))
        return false;

    // The number is rebuilt rather than cut from the text, so that a '+' can be dropped and
    // missing zeros added: "-.5" becomes "-0.5" and "+5." becomes "5.0".
    QString number;
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        if (c == QLatin1Char('-'))
            number += c;
        ++p_position;
    }
    while (p_position < p_text.size() && isAsciiDigit(p_text.at(p_position)))
        number += p_text.at(p_position++);
    if (p_position < p_text.size() && p_text.at(p_position) == QLatin1Char('.')) {
        // The C-locale conversion wants a digit on both sides of the point.
        if (number.isEmpty() || number == QLatin1String("-"))
            number += QLatin1Char('0');
        number += p_text.at(p_position++);
        while (p_position < p_text.size() && isAsciiDigit(p_text.at(p_position)))
            number += p_text.at(p_position++);
        if (number.endsWith(QLatin1Char('.')))
            number += QLatin1Char('0');
    }
    // A sign without digits ends here: "-" does not convert, p_value keeps its 0 and the position
    // stays behind the sign.
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return false;
    p_value = value;
    return true;
}
