// The write-block callback shared by the file and memory writers.
#include "pdf/zopdfstreamwriter.h"

#include <QDataStream>
#include <QIODevice>

#include <climits>

// Passes the blocks of an engine save on to a QIODevice through a QDataStream. attach pairs a
// device with a stream, writeBlock finds the writer again from the record pointer, and detach ends
// the pairing without closing or deleting the device.
ZoPDFStreamWriter::ZoPDFStreamWriter() : FPDF_FILEWRITE()
{
    version = 1;
    WriteBlock = &ZoPDFStreamWriter::writeBlock;
}

ZoPDFStreamWriter::~ZoPDFStreamWriter()
{
    detach();
}

void ZoPDFStreamWriter::attach(QIODevice *p_device)
{
    detach();
    device = p_device;
    if (device && device->isOpen())
        stream = std::make_unique<QDataStream>(device);
}

void ZoPDFStreamWriter::detach()
{
    // The stream goes first because it refers to the device.
    stream.reset();
    device = nullptr;
}

bool ZoPDFStreamWriter::isOpen() const
{
    return device && device->isOpen() && stream;
}

int ZoPDFStreamWriter::writeBlock(FPDF_FILEWRITE *p_this, const void *p_data, unsigned long p_size)
{
    if (p_size == 0)
        return 1;
    // The virtual destructor can put the record at an offset inside the writer; static_cast
    // corrects the address.
    auto *writer = static_cast<ZoPDFStreamWriter *>(p_this);
    if (!writer || !p_data || !writer->isOpen())
        return 0;
    // The stream writes at most INT_MAX bytes at once.
    const char *data = static_cast<const char *>(p_data);
    unsigned long left = p_size;
    while (left > 0) {
        // With a 64-bit unsigned long, 3,000,000,000 bytes go out as 2,147,483,647 and then
        // 852,516,353.
        const int chunk = left > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(left);
        if (writer->stream->writeRawData(data, chunk) != chunk || writer->stream->status() != QDataStream::Ok)
            return 0;
        data += chunk;
        left -= static_cast<unsigned long>(chunk);
    }
    return 1;
}
