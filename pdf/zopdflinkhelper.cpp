// Links and named destinations as Qt values.
#include "pdf/zopdflinkhelper.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zodest.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

namespace ZoPDFLinkHelper {

// Null handles are turned away before the lock is taken and give a default-constructed
// destination.
ZoPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_LINK p_link)
{
    if (!p_document || !p_link)
        return ZoPDFDestination();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFDestination::fromEngine(p_document, FPDFLink_GetDest(p_document, p_link));
}

QString namedDestination(FPDF_LINK p_link)
{
    if (!p_link)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes(
        [&](void *p_buffer, unsigned long p_length) { return FPDFLink_GetNamedDest(p_link, p_buffer, p_length); }));
}

int namedDestinationCount(FPDF_DOCUMENT p_document)
{
    if (!p_document)
        return 0;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return static_cast<int>(FPDF_CountNamedDests(p_document));
}

QString namedDestinationName(FPDF_DOCUMENT p_document, int p_index)
{
    if (!p_document || p_index < 0)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        // The engine takes the length by pointer and writes its result back, so it works on a
        // signed copy. A failed call or a negative length counts as zero bytes.
        long length = static_cast<long>(p_length);
        if (!FPDF_GetNamedDest(p_document, p_index, p_buffer, &length) || length < 0)
            return 0ul;
        return static_cast<unsigned long>(length);
    }));
}

namespace {

bool stopped(const std::atomic<int> *p_stop)
{
    return p_stop && p_stop->load() != 0;
}

// The p_index-th name of the reader's last read, decoded straight into the string.
QString readName(FPDF_ZONAMEDDESTREADER p_reader, int p_index)
{
    // A first call without a buffer only measures, in bytes and with the two-byte terminator;
    // below 4 there is no room for even one character.
    const unsigned long needed = FPDF_ZoGetReadNamedDestName(p_reader, p_index, nullptr, 0);
    if (needed < 4)
        return QString();
    // QString keeps room for a terminator after its last character, which the engine's fills.
    QString name(static_cast<int>(needed / 2 - 1), Qt::Uninitialized);
    // For "abc" needed is 8, so the string has 8 / 2 - 1 = 3 characters and the engine's last two
    // bytes land on the terminator. Any other size returned means the read failed.
    if (FPDF_ZoGetReadNamedDestName(p_reader, p_index, name.data(), needed) != needed)
        return QString();
    int length = name.size();
    while (length > 0 && name.at(length - 1).isNull())
        --length;
    name.truncate(length);
    return name;
}

} // namespace

bool readNamedDestinationNames(FPDF_DOCUMENT p_document, int p_batchSize, const std::atomic<int> *p_stop,
                               const std::function<void(QStringList &&)> &p_deliver)
{
    // The engine reads the flag as a plain int between names.
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
                  "the stop flag must be readable as an int");
    const int *stop = reinterpret_cast<const int *>(p_stop);
    // With a batch size of 0, a count of 0 would never be below it and the loop would not end.
    if (!p_document || p_batchSize <= 0)
        return false;
    FPDF_ZONAMEDDESTREADER reader = nullptr;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        reader = FPDF_ZoOpenNamedDestReader(p_document);
    }
    if (!reader)
        return false;
    bool complete = false;
    for (;;) {
        // Made anew each round, as delivering moves the list away.
        QStringList batch;
        int count = 0;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            count = FPDF_ZoReadNamedDests(reader, p_batchSize, stop);
            if (count > 0 && !stopped(p_stop)) {
                batch.reserve(count);
                for (int i = 0; i < count; ++i)
                    batch.append(readName(reader, i));
            }
        }
        // A stop that arrives after the names were read drops this batch too, and the result stays
        // false even if it was the last one.
        if (count < 0 || stopped(p_stop))
            break;
        // The lock's scope has ended here, so other threads can use the engine while the receiver
        // works.
        if (count > 0)
            p_deliver(std::move(batch));
        // A short batch marks the end: 250 names in batches of 100 come as 100, 100 and 50. With
        // exactly 200, a third read returns 0 and nothing more is delivered.
        if (count < p_batchSize) {
            complete = true;
            break;
        }
    }
    // Finishing, stopping and engine failure all leave the loop by break, so the reader is closed
    // here under the lock.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    FPDF_ZoCloseNamedDestReader(reader);
    return complete;
}

ZoPDFDestination findNamedDestination(FPDF_DOCUMENT p_document, const QString &p_name)
{
    if (!p_document)
        return ZoPDFDestination();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // The local array keeps the UTF-8 bytes alive while the engine reads them through the pointer.
    const QByteArray name = p_name.toUtf8();
    return ZoPDFDestination::fromEngine(p_document, FPDF_GetNamedDestByName(p_document, name.constData()));
}

} // namespace ZoPDFLinkHelper
