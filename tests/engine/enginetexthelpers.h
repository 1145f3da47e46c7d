// Fixtures and readers for the text page suites: one-page documents drawn with Helvetica (and
// a small Type 3 font whose glyphs map to what the test asks), text pages that close
// themselves, and a page's characters and their types read back as strings.
#pragma once

#include "engine/fpdf_text.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QByteArray>
#include <QString>

namespace ZoEngineTest {

struct TextPageCloser
{
    void operator()(FPDF_TEXTPAGE p_textPage) const { FPDFText_ClosePage(p_textPage); }
};
struct SearchCloser
{
    void operator()(FPDF_SCHHANDLE p_search) const { FPDFText_FindClose(p_search); }
};
using TextPagePtr = std::unique_ptr<std::remove_pointer_t<FPDF_TEXTPAGE>, TextPageCloser>;
using SearchPtr = std::unique_ptr<std::remove_pointer_t<FPDF_SCHHANDLE>, SearchCloser>;

// A one-page document whose content uses /F1 (Helvetica) and /T3 (a Type 3 font, every glyph
// a 600-unit box; codes A and B draw glyphs named /zza and /zzb, and its ToUnicode map says
// what p_type3ToUnicode says, in bfchar lines such as "<41> <0041>").
inline QByteArray textDocument(const QByteArray &p_content,
                               const QByteArray &p_pageEntries = QByteArray("/MediaBox [0 0 612 792]"),
                               const QByteArray &p_type3ToUnicode = QByteArray("<41> <0041>\n<42> <0042>"))
{
    ZoTestPdfBuilder builder;
    const int helvetica = builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int glyph = builder.addStream(QByteArray(), "600 0 0 0 600 700 d1\n0 0 600 700 re f");
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                            "/CMapName /Test def 1 begincodespacerange <00> <FF> endcodespacerange\n"
                            "2 beginbfchar\n" +
                            p_type3ToUnicode + "\nendbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    const int toUnicode = builder.addStream(QByteArray(), cmap);
    const int type3 = builder.addObject(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /zza " +
        ZoTestPdfBuilder::ref(glyph) + " /zzb " + ZoTestPdfBuilder::ref(glyph) +
        " >> /Encoding << /Type /Encoding /Differences [65 /zza /zzb] >> /FirstChar 65 /LastChar 66 /Widths [600 600] "
        "/Resources << >> /ToUnicode " +
        ZoTestPdfBuilder::ref(toUnicode) + " >>");
    builder.addPage(p_pageEntries + " /Resources << /Font << /F1 " + ZoTestPdfBuilder::ref(helvetica) + " /T3 " +
                        ZoTestPdfBuilder::ref(type3) + " >> >>",
                    p_content);
    return builder.build();
}

// A loaded page and its text page.
struct LoadedText
{
    MemoryDocument document;
    PagePtr page;
    TextPagePtr text;

    FPDF_TEXTPAGE get() const { return text.get(); }
};

inline LoadedText loadText(const QByteArray &p_pdf, int p_pageIndex = 0)
{
    LoadedText result;
    result.document = loadMemory(p_pdf);
    if (result.document.get())
        result.page.reset(FPDF_LoadPage(result.document.get(), p_pageIndex));
    if (result.page)
        result.text.reset(FPDFText_LoadPage(result.page.get()));
    return result;
}

// Every character of the text page, in order.
inline QString pageText(FPDF_TEXTPAGE p_textPage)
{
    QString text;
    const int count = FPDFText_CountChars(p_textPage);
    for (int i = 0; i < count; ++i)
        text.append(QChar(static_cast<ushort>(FPDFText_GetUnicode(p_textPage, i))));
    return text;
}

// The text as UTF-16 with a terminator, as FPDFText_FindStart takes it.
inline QVector<ushort> searchText(const QString &p_text)
{
    QVector<ushort> units;
    for (const QChar character : p_text)
        units.append(character.unicode());
    units.append(0);
    return units;
}

} // namespace ZoEngineTest
