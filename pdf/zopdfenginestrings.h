// Texts the engine hands out by the two-call pattern (length first, then the bytes), decoded
// into QString. Callers hold the engine lock.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace ZoPDFEngineStrings {

// Asks p_read for the length with a null buffer, reads into a buffer of that size and
// returns the bytes; empty when the length is 0 or the second read reports another length.
QByteArray readBytes(const std::function<unsigned long(void *, unsigned long)> &p_read);
// The bytes as UTF-16LE or UTF-8, trailing NUL characters removed.
QString fromUtf16Le(const QByteArray &p_bytes);
QString fromUtf8(const QByteArray &p_bytes);
// UTF-16LE without byte-order mark, followed by a 2-byte terminator that the byte length
// handed to the engine leaves out (size() - 2).
QByteArray toUtf16Le(const QString &p_text);

} // namespace ZoPDFEngineStrings
