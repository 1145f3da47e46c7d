// Decoding of the engine's text buffers.
#include "pdf/zopdfenginestrings.h"

#include "app/zotextutils.h"

#include <QTextCodec>

#include <limits>

namespace ZoPDFEngineStrings {

QByteArray readBytes(const std::function<unsigned long(void *, unsigned long)> &p_read)
{
    const unsigned long length = p_read(nullptr, 0);
    // A damaged document cannot make us allocate without bound: QByteArray refuses more.
    if (length == 0 || length > static_cast<unsigned long>(std::numeric_limits<int>::max() / 2))
        return QByteArray();
    QByteArray bytes(static_cast<int>(length), '\0');
    if (p_read(bytes.data(), length) != length)
        return QByteArray();
    return bytes;
}

QString fromUtf16Le(const QByteArray &p_bytes)
{
    if (p_bytes.isEmpty())
        return QString();
    // Looked up once: the lookup by name goes through every codec's names and ICU's aliases,
    // and cost more than the decoding itself in a fill of many outline titles.
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-16LE");
    const QString text = codec ? codec->toUnicode(p_bytes)
                               : QString::fromUtf16(reinterpret_cast<const char16_t *>(p_bytes.constData()),
                                                    p_bytes.size() / 2);
    return stripTrailingNulls(text);
}

QString fromUtf8(const QByteArray &p_bytes)
{
    return stripTrailingNulls(QString::fromUtf8(p_bytes));
}

QByteArray toUtf16Le(const QString &p_text)
{
    QByteArray bytes;
    bytes.reserve((p_text.size() + 1) * 2);
    for (const QChar unit : p_text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    bytes.append('\0');
    bytes.append('\0');
    return bytes;
}

} // namespace ZoPDFEngineStrings
