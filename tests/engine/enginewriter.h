// A writer for FPDF_SaveAsCopy that collects the file in memory, counts the blocks and can
// be told to fail, for the suites that save documents.
#pragma once

#include "engine/fpdf_save.h"

#include <QByteArray>

#include <stdexcept>

namespace ZoEngineTest {

struct MemoryWriter : FPDF_FILEWRITE
{
    QByteArray bytes;
    int blocks = 0;
    int emptyBlocks = 0;
    // The block (counted from 1) that fails, by returning 0 or by throwing; 0: none.
    int failAtBlock = 0;
    bool failByThrowing = false;

    MemoryWriter()
    {
        version = 1;
        WriteBlock = &MemoryWriter::writeBlock;
    }

    static int writeBlock(FPDF_FILEWRITE *p_this, const void *p_data, unsigned long p_size)
    {
        auto *self = static_cast<MemoryWriter *>(p_this);
        ++self->blocks;
        if (p_size == 0)
            ++self->emptyBlocks;
        if (self->blocks == self->failAtBlock) {
            if (self->failByThrowing)
                throw std::runtime_error("disk full");
            return 0;
        }
        self->bytes.append(static_cast<const char *>(p_data), static_cast<int>(p_size));
        return 1;
    }
};

// The document saved with the flags into memory; an empty array when the save failed.
inline QByteArray saveToBytes(FPDF_DOCUMENT p_document, FPDF_DWORD p_flags = 0)
{
    MemoryWriter writer;
    if (!FPDF_SaveAsCopy(p_document, &writer, p_flags))
        return QByteArray();
    return writer.bytes;
}

} // namespace ZoEngineTest
