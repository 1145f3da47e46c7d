// The engine's file-write record over a Qt device: the base of the file and memory
// writers, which share its write-block callback. Hand the record (the object itself) to
// the engine's save.
#pragma once

#include "engine/fpdf_save.h"

#include <memory>

class QDataStream;
class QIODevice;

class ZoPDFStreamWriter : public FPDF_FILEWRITE
{
public:
    virtual ~ZoPDFStreamWriter();

    ZoPDFStreamWriter(const ZoPDFStreamWriter &) = delete;
    ZoPDFStreamWriter &operator=(const ZoPDFStreamWriter &) = delete;

    // Whether a device exists, is open, and has its stream.
    bool isOpen() const;

    // The engine's write-block callback: 1 when the whole block was written (a block of
    // size 0 writes nothing and succeeds), 0 otherwise; there are no partial successes.
    static int writeBlock(FPDF_FILEWRITE *p_this, const void *p_data, unsigned long p_size);

protected:
    ZoPDFStreamWriter();
    // Takes an opened device (not owned) and puts a stream on it; null or a closed device
    // leaves the writer without a stream.
    void attach(QIODevice *p_device);
    // Deletes the stream; the subclass then releases its device.
    void detach();

private:
    QIODevice *device = nullptr;
    std::unique_ptr<QDataStream> stream;
};
