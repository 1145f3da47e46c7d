// Writes a save into memory, for sending a document without touching the disk.
#pragma once

#include "pdf/zopdfstreamwriter.h"

#include <QByteArray>

#include <memory>

class QBuffer;

class ZoPDFMemWriter : public ZoPDFStreamWriter
{
public:
    ZoPDFMemWriter();
    ~ZoPDFMemWriter() override;

    // The bytes written so far; empty when there is no buffer.
    QByteArray data() const;

private:
    std::unique_ptr<QBuffer> buffer;
};
