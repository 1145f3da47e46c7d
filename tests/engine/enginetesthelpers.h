// Small helpers of the engine suites: handles that close themselves, memory documents that
// keep their bytes alive, page widths, and UTF-16LE buffers read back as QString.
#pragma once

#include "engine/fpdf_doc.h"
#include "engine/fpdf_view.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <type_traits>

namespace ZoEngineTest {

struct DocumentCloser
{
    void operator()(FPDF_DOCUMENT p_document) const { FPDF_CloseDocument(p_document); }
};
struct PageCloser
{
    void operator()(FPDF_PAGE p_page) const { FPDF_ClosePage(p_page); }
};
using DocumentPtr = std::unique_ptr<std::remove_pointer_t<FPDF_DOCUMENT>, DocumentCloser>;
using PagePtr = std::unique_ptr<std::remove_pointer_t<FPDF_PAGE>, PageCloser>;

// A document loaded from memory together with the bytes it reads, which must outlive it.
struct MemoryDocument
{
    std::unique_ptr<QByteArray> bytes;
    DocumentPtr document;
    unsigned long error = 0;

    FPDF_DOCUMENT get() const { return document.get(); }
};

inline MemoryDocument loadMemory(const QByteArray &p_bytes, const char *p_password = nullptr)
{
    MemoryDocument result;
    result.bytes = std::make_unique<QByteArray>(p_bytes);
    result.document.reset(FPDF_LoadMemDocument64(result.bytes->constData(), static_cast<size_t>(result.bytes->size()),
                                                 p_password));
    result.error = FPDF_GetLastError();
    return result;
}

// The width of every page as a loaded page reports it; -1 for a page that does not load.
inline QList<double> loadedPageWidths(FPDF_DOCUMENT p_document)
{
    QList<double> widths;
    for (int index = 0; index < FPDF_GetPageCount(p_document); ++index) {
        PagePtr page(FPDF_LoadPage(p_document, index));
        widths.append(page ? FPDF_GetPageWidth(page.get()) : -1);
    }
    return widths;
}

// UTF-16LE bytes, without terminator, as text.
inline QString fromUtf16Le(const QByteArray &p_bytes)
{
    QString text;
    for (int i = 0; i + 1 < p_bytes.size(); i += 2)
        text.append(QChar(static_cast<ushort>(static_cast<uchar>(p_bytes[i]) | (static_cast<uchar>(p_bytes[i + 1]) << 8))));
    return text;
}

// The text as UTF-16LE bytes, without terminator.
inline QByteArray toUtf16Le(const QString &p_text)
{
    QByteArray bytes;
    for (const QChar character : p_text) {
        bytes.append(static_cast<char>(character.unicode() & 0xFF));
        bytes.append(static_cast<char>(character.unicode() >> 8));
    }
    return bytes;
}

// An information entry read the way callers read engine strings: ask for the length, read
// into a buffer of that size, drop the terminator. A null string when the engine returns 0.
inline QString metaText(FPDF_DOCUMENT p_document, const char *p_tag)
{
    const unsigned long needed = FPDF_GetMetaText(p_document, p_tag, nullptr, 0);
    if (needed == 0)
        return QString();
    QByteArray buffer(static_cast<int>(needed), '\0');
    if (FPDF_GetMetaText(p_document, p_tag, buffer.data(), needed) != needed)
        return QStringLiteral("<length changed>");
    return fromUtf16Le(buffer.left(buffer.size() - 2));
}

} // namespace ZoEngineTest
