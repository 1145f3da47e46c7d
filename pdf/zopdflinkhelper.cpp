// Links and named destinations as Qt values.
#include "pdf/zopdflinkhelper.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zodest.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

namespace ZoPDFLinkHelper {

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
        long length = static_cast<long>(p_length);
        if (!FPDF_GetNamedDest(p_document, p_index, p_buffer, &length) || length < 0)
            return 0ul;
        return static_cast<unsigned long>(length);
    }));
}

ZoPDFDestination findNamedDestination(FPDF_DOCUMENT p_document, const QString &p_name)
{
    if (!p_document)
        return ZoPDFDestination();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const QByteArray name = p_name.toUtf8();
    return ZoPDFDestination::fromEngine(p_document, FPDF_GetNamedDestByName(p_document, name.constData()));
}

} // namespace ZoPDFLinkHelper
