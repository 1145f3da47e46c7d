// The memory writer over a QBuffer of its own.
#include "pdf/zopdfmemwriter.h"

#include <QBuffer>

ZoPDFMemWriter::ZoPDFMemWriter()
{
    buffer = new QBuffer;
    if (!buffer->open(QIODevice::WriteOnly)) {
        delete buffer;
        buffer = nullptr;
        return;
    }
    attach(buffer);
}

ZoPDFMemWriter::~ZoPDFMemWriter()
{
    detach();
    if (buffer)
        buffer->close();
    delete buffer;
}

QByteArray ZoPDFMemWriter::data() const
{
    return buffer ? buffer->data() : QByteArray();
}
