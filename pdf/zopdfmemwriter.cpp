// The memory writer over a QBuffer of its own.
#include "pdf/zopdfmemwriter.h"

#include <QBuffer>

ZoPDFMemWriter::ZoPDFMemWriter()
{
    buffer = std::make_unique<QBuffer>();
    if (!buffer->open(QIODevice::WriteOnly)) {
        buffer.reset();
        return;
    }
    attach(buffer.get());
}

ZoPDFMemWriter::~ZoPDFMemWriter()
{
    detach();
    if (buffer)
        buffer->close();
}

QByteArray ZoPDFMemWriter::data() const
{
    return buffer ? buffer->data() : QByteArray();
}
