// Token readers for the small piece of content syntax that stamp comments keep in their
// appearance streams. Each skips white space before its token, advances p_position and
// leaves it on the first character it did not consume.
#pragma once

#include <QString>

// A run of letters ("q", "cm", "DP") ended by white space or the end of the text. False
// at the end of the text, for an empty word, or at a character that is neither letter
// nor white space (the position stays on it).
bool readContentOperator(const QString &p_text, int &p_position, QString &p_word);

// "<<" when p_open, else ">>"; both characters are consumed only on success.
bool readDictionaryDelimiter(const QString &p_text, int &p_position, bool p_open);

// '/' and every character up to the next white space; the name comes without its '/'.
bool readContentName(const QString &p_text, int &p_position, QString &p_name);

// Optional sign, digits, optional '.' and digits ("-.5" and "5." are read too); no
// exponent. p_value is 0 on failure.
bool readContentNumber(const QString &p_text, int &p_position, double &p_value);
