// Outline items as Qt values.
#include "pdf/zopdfbookmarkhelper.h"

#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

namespace ZoPDFBookmarkHelper {

// Passes the destination, title and colour of outline items between Qt values and the engine, and
// reads their named destinations. The functions keep no state and need no order of calls. Each
// tests its handles first, so a null one gives a default value or does nothing without touching
// the engine, and then holds the engine lock until it returns.
void setDestination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, const ZoPDFDestination &p_destination)
{
    if (!p_document || !p_bookmark)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    int hasValue[4];
    float values[4];
    // Fills both arrays, which have room for four parameters, and returns the count handed to the
    // engine with them.
    const int count = p_destination.engineParameters(hasValue, values);
    FPDFBookmark_SetExplicitDest(p_document, p_bookmark, p_destination.pageIndex(), p_destination.viewType(), count,
                                 hasValue, values);
}

QColor color(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return QColor(Qt::black);
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    float red = 0, green = 0, blue = 0;
    if (!FPDFBookmark_GetColor(p_bookmark, &red, &green, &blue))
        return QColor(Qt::black);
    // QColor::fromRgbF takes components from 0 to 1, so a stored 1.2 is cut to 1.0 rather than
    // giving an invalid colour.
    return QColor::fromRgbF(qBound(0.0, double(red), 1.0), qBound(0.0, double(green), 1.0),
                            qBound(0.0, double(blue), 1.0), 1.0);
}

void setColor(FPDF_BOOKMARK p_bookmark, const QColor &p_color)
{
    if (!p_bookmark)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // Only red, green and blue are written; the alpha of p_color is dropped.
    FPDFBookmark_SetColor(p_bookmark, static_cast<float>(p_color.redF()), static_cast<float>(p_color.greenF()),
                          static_cast<float>(p_color.blueF()));
}

ZoPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
{
    if (!p_document || !p_bookmark)
        return ZoPDFDestination();
    // The lock also covers fromEngine, which works on the raw handle just fetched.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFDestination::fromEngine(p_document, FPDFBookmark_GetDest(p_document, p_bookmark));
}

QString namedDestination(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // The engine writes into a caller's buffer, so readBytes gets the call as a function of buffer
    // and length.
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFBookmark_GetNamedDest(p_bookmark, p_buffer, p_length);
    }));
}

QString title(FPDF_BOOKMARK p_bookmark)
{
    if (!p_bookmark)
        return QString();
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes(
        [&](void *p_buffer, unsigned long p_length) { return FPDFBookmark_GetTitle(p_bookmark, p_buffer, p_length); }));
}

void setTitle(FPDF_BOOKMARK p_bookmark, const QString &p_title)
{
    if (!p_bookmark)
        return;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // Kept in a variable because the engine gets a pointer into it, which has to stay valid
    // through the call.
    const QByteArray bytes = ZoPDFEngineStrings::toUtf16Le(p_title);
    // The length is in bytes and leaves out the last two, one UTF-16 unit: an array of 6 bytes is
    // passed as 4.
    FPDFBookmark_SetTitle(p_bookmark, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()),
                          static_cast<unsigned long>(bytes.size() - 2));
}

} // namespace ZoPDFBookmarkHelper
