// Text and number helpers shared by the whole program: number formatting for what the user
// sees and for settings, number lists (dash patterns travel as such lists), shortening
// text to a pixel width, small string fixes and the scrambling of the usage counters.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QFont;

// With format 'h': fixed notation with p_precision decimals, where the point and the
// decimals are dropped only when every decimal is '0' ("2.00" gives "2", "2.50" stays).
// Any other format is QString::number's. The decimal point is always '.'.
QString numberToText(double p_value, char p_format, int p_precision);

// A number as the ribbon items, rulers, magnifier and document sheet show it: format 'h'
// with p_decimals decimals and a comma for the point ("0,3000", "3").
QString commaNumberText(double p_value, int p_decimals);
// A fraction as such a number of percent with two decimals ("12,50%", "100%").
QString commaPercentText(double p_fraction);

// Every value preceded by the separator, so a non-empty result begins with it.
QString floatListToString(const QVector<float> &p_list, QChar p_separator, int p_precision);

// Reads what floatListToString writes: empty parts are skipped; at the first part that
// is not a number the list is emptied and false returned.
bool parseFloatList(const QString &p_text, QVector<float> &p_list, QChar p_separator);
bool parseDoubleList(const QString &p_text, QVector<double> &p_list, QChar p_separator);

QString joinStrings(const QStringList &p_strings, const QString &p_separator);

// The number of lines QTextStream::readLine gives: a final line break adds no line.
int countLines(const QString &p_text);

// Splits "unitRadioButton3" into 3 and "unitRadioButton"; a '-' right before the digits
// belongs to the number. False without trailing digits (outputs untouched) or when the
// digits do not fit an int (number 0, prefix set).
bool splitTrailingNumber(const QString &p_text, int &p_number, QString *p_prefix = nullptr);

QString removeWhitespace(const QString &p_text);

// Engine getters report lengths with the terminator included; this drops it (and any
// further NULs at the end) but keeps NULs inside the text.
QString stripTrailingNulls(const QString &p_text);

enum ZoElideMode
{
    ZoElideLeft = 0,
    ZoElideRight = 1
};

// Shortens p_text one character at a time (from its end for ZoElideRight, from its start
// otherwise) until it, the ellipsis and p_suffix fit p_width pixels of p_font. The
// suffix is always kept whole; the ellipsis "..." stands at the shortened end in the
// left and right modes and is left out in any other mode.
QString elideText(int p_width, const QFont &p_font, bool p_ellipsis, const QString &p_text, const QString &p_suffix,
                  int p_mode);

// A reversible obfuscation of small values kept in the settings file (not encryption):
// the Base64 form of the text, mixed byte by byte with the key.
QByteArray scrambleText(const QString &p_text, const QString &p_key);
QString unscrambleText(const QByteArray &p_bytes, const QString &p_key);
