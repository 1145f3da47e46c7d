// The compact page-text cache of the document-wide searches.
#include "pdf/zopdftextcache.h"

#include "engine_ext/fpdf_zotextreader.h"

#include <cstring>

// Keeps page texts in a QCache that counts cost in bytes, and converts between engine text pages
// and one byte array per page. For n characters the array holds 2n bytes of units and then n bytes
// of types: 10 characters take 30 bytes, with the types from offset 20. fromTextPage and compact
// build this form, and toTextPage reads it back.
ZoPDFTextCache::ZoPDFTextCache(qint64 p_budgetBytes)
{
    pages.setMaxCost(static_cast<int>(qBound<qint64>(0, p_budgetBytes, INT_MAX)));
}

const QByteArray *ZoPDFTextCache::find(int p_page)
{
    // The cache keeps ownership: a later insert or clear may delete the array, so the pointer must
    // not be held across them.
    return pages.object(p_page);
}

void ZoPDFTextCache::insert(int p_page, const QByteArray &p_text)
{
    // The entry's own bookkeeping counts too, so that pages without text are not free.
    const int cost = p_text.size() + 64;
    // QCache::insert would also remove the entry already held for this page.
    if (cost > pages.maxCost())
        return;
    pages.insert(p_page, new QByteArray(p_text), cost);
}

void ZoPDFTextCache::clear()
{
    pages.clear();
}

QByteArray ZoPDFTextCache::compact(const unsigned short *p_units, const unsigned char *p_types, int p_count)
{
    if (p_count <= 0)
        return QByteArray();
    QByteArray text(p_count * 3, Qt::Uninitialized);
    std::memcpy(text.data(), p_units, size_t(p_count) * 2);
    std::memcpy(text.data() + p_count * 2, p_types, size_t(p_count));
    return text;
}

QByteArray ZoPDFTextCache::fromTextPage(FPDF_TEXTPAGE p_textPage)
{
    // Without buffers the call only gives the count, which sizes the array for the second call.
    const int count = FPDF_ZoGetTextPageUnits(p_textPage, nullptr, nullptr, 0);
    if (count <= 0)
        return QByteArray();
    QByteArray text(count * 3, Qt::Uninitialized);
    auto *units = reinterpret_cast<unsigned short *>(text.data());
    auto *types = reinterpret_cast<unsigned char *>(text.data() + count * 2);
    FPDF_ZoGetTextPageUnits(p_textPage, units, types, count);
    return text;
}

FPDF_TEXTPAGE ZoPDFTextCache::toTextPage(const QByteArray &p_text)
{
    const int count = charCount(p_text);
    return FPDF_ZoTextPageFromUnits(reinterpret_cast<const unsigned short *>(p_text.constData()),
                                    reinterpret_cast<const unsigned char *>(p_text.constData() + count * 2), count);
}
