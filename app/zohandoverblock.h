// The layout of the block through which a later start hands its command line to the
// running instance: a state byte, then the arguments as records of a 32-bit
// little-endian byte length and that many bytes, ended by a length of 0 or by the end of
// the block. The bytes are the arguments as the system gave them: a file name need not
// be valid UTF-8, and must arrive as it is.
#pragma once

#include <QByteArray>
#include <QList>

class ZoHandOverBlock
{
public:
    static constexpr int blockSize = 65536;
    // Byte 0: 0 while the block is free, 1 while a hand-over waits for the running
    // instance.
    static constexpr char stateFree = 0;
    static constexpr char statePending = 1;

    // A whole block holding p_arguments, its state byte pending. An empty argument gets
    // no record; the first one that would not fit the block is dropped together with
    // every later one (splitIntoBlocks avoids that).
    static QByteArray encode(const QList<QByteArray> &p_arguments);

    // p_arguments (the program path first) as the command lines of as many blocks as
    // they need, in order: each begins with the program path and takes as many of the
    // following arguments as fit. An argument that fits no block even alone goes to
    // p_tooLong; empty arguments are left out.
    static QList<QList<QByteArray>> splitIntoBlocks(const QList<QByteArray> &p_arguments,
                                                    QList<QByteArray> *p_tooLong = nullptr);

    // The records from offset 1 of p_size bytes at p_block. Reading stops at a length
    // below 1 and at a record that would run past the end: what came before is kept.
    static QList<QByteArray> decode(const char *p_block, int p_size);
};
