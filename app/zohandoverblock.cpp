// The layout of the hand-over block.
#include "app/zohandoverblock.h"

#include <QtEndian>

namespace {

constexpr int recordHeader = 4;

// The bytes a block needs for p_arguments' records, its state byte included.
qint64 recordBytes(const QByteArray &p_argument)
{
    return p_argument.isEmpty() ? 0 : recordHeader + qint64(p_argument.size());
}

} // namespace

QByteArray ZoHandOverBlock::encode(const QList<QByteArray> &p_arguments)
{
    QByteArray block(blockSize, '\0');
    block[0] = statePending;
    qint64 used = 1;
    for (const QByteArray &argument : p_arguments) {
        if (argument.isEmpty())
            continue;
        if (used + recordBytes(argument) > blockSize)
            break;
        qToLittleEndian<qint32>(qint32(argument.size()), block.data() + used);
        memcpy(block.data() + used + recordHeader, argument.constData(), size_t(argument.size()));
        used += recordBytes(argument);
    }
    return block;
}

QList<QList<QByteArray>> ZoHandOverBlock::splitIntoBlocks(const QList<QByteArray> &p_arguments,
                                                          QList<QByteArray> *p_tooLong)
{
    QList<QList<QByteArray>> blocks;
    QByteArray program = p_arguments.value(0);
    // No path on this system is half a block long; a program path that is would leave
    // no room for the files. The reader takes the first record for the program name
    // whatever it holds.
    if (recordBytes(program) > blockSize / 2)
        program = QByteArrayLiteral("-");
    const qint64 start = 1 + recordBytes(program);
    QList<QByteArray> current{program};
    qint64 used = start;
    for (int i = 1; i < p_arguments.size(); ++i) {
        const QByteArray &argument = p_arguments.at(i);
        const qint64 needed = recordBytes(argument);
        if (needed == 0)
            continue;
        if (start + needed > blockSize) {
            if (p_tooLong)
                p_tooLong->append(argument);
            continue;
        }
        if (used + needed > blockSize) {
            blocks.append(current);
            current = {program};
            used = start;
        }
        current.append(argument);
        used += needed;
    }
    blocks.append(current);
    return blocks;
}

QList<QByteArray> ZoHandOverBlock::decode(const char *p_block, int p_size)
{
    QList<QByteArray> arguments;
    if (!p_block)
        return arguments;
    // 64-bit arithmetic: a length near 2^31 written by someone else must not wrap the
    // bounds check below.
    qint64 pos = 1;
    while (pos + recordHeader <= p_size) {
        const qint32 length = qFromLittleEndian<qint32>(p_block + pos);
        if (length < 1)
            break;
        if (pos + recordHeader + length > p_size)
            break;
        arguments.append(QByteArray(p_block + pos + recordHeader, length));
        pos += recordHeader + length;
    }
    return arguments;
}
