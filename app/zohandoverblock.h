// The layout of the block through which a later start hands its command line to the
// running instance: a state byte, then the arguments as records of a 32-bit
// little-endian byte length and that many bytes of UTF-8, ended by a length of 0 or by
// the end of the block.
#pragma once

#include <QByteArray>
#include <QStringList>

class ZoHandOverBlock
{
public:
    static constexpr int blockSize = 65536;
    // Byte 0: 0 while the block is free, 1 while a hand-over waits for the running
    // instance.
    static constexpr char stateFree = 0;
    static constexpr char statePending = 1;

    // A whole block holding p_arguments, its state byte pending. An argument whose UTF-8
    // form is empty gets no record; the first one that would not fit the block is
    // dropped together with every later one.
    static QByteArray encode(const QStringList &p_arguments);

    // The records from offset 1 of p_size bytes at p_block. Reading stops at a length
    // below 1 and at a record that would run past the end: what came before is kept.
    static QStringList decode(const char *p_block, int p_size);
};
