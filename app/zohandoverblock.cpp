// The layout of the hand-over block.
#include "app/zohandoverblock.h"

#include <QtEndian>

QByteArray ZoHandOverBlock::encode(const QStringList &p_arguments)
{
    QByteArray block(blockSize, '\0');
    block[0] = statePending;
    qint64 used = 1;
    for (const QString &argument : p_arguments) {
        const QByteArray utf8 = argument.toUtf8();
        if (utf8.isEmpty())
            continue;
        if (used + 4 + utf8.size() > blockSize)
            break;
        qToLittleEndian<qint32>(qint32(utf8.size()), block.data() + used);
        memcpy(block.data() + used + 4, utf8.constData(), size_t(utf8.size()));
        used += 4 + utf8.size();
    }
    return block;
}

QStringList ZoHandOverBlock::decode(const char *p_block, int p_size)
{
    QStringList arguments;
    if (!p_block)
        return arguments;
    // 64-bit arithmetic: a length near 2^31 written by someone else must not wrap the
    // bounds check below.
    qint64 pos = 1;
    while (pos + 4 <= p_size) {
        const qint32 length = qFromLittleEndian<qint32>(p_block + pos);
        if (length < 1)
            break;
        if (pos + 4 + length > p_size)
            break;
        arguments.append(QString::fromUtf8(p_block + pos + 4, length));
        pos += 4 + length;
    }
    return arguments;
}
