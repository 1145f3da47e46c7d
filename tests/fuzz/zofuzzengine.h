// What the fuzz targets do with a document through the engine interface, the way the viewer
// reads one: document entries, the outline, named destinations, pages drawn small, their text
// and a search, annotations with their entries, links and actions. Every reader is called
// twice, to measure and to copy, into a buffer of exactly the measured size, so that the
// sanitizer sees any byte written past what a function announced.
#pragma once

#include "engine/fpdf_doc.h"
#include "engine/fpdf_ext.h"
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_text.h"
#include "engine/fpdf_view.h"
#include "engine/testing/form_testing.h"
#include "engine_ext/fpdf_zoaction.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "engine_ext/fpdf_zopageobj.h"
#include "engine_ext/fpdf_zopages.h"
#include "engine_ext/fpdf_zorender.h"
#include "engine_ext/fpdf_zotext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace ZoFuzz {

// Pages past these are not visited: a damaged file may claim millions, and an input has to
// finish well inside the per-input time limit.
constexpr int MaxPages = 3;
constexpr int MaxAnnotations = 64;
constexpr int MaxChars = 4000;
constexpr int MaxOutlineItems = 500;
constexpr int MaxActionChain = 32;
// Pixels of a page's longer side: enough to run every drawing path, cheap enough for
// thousands of inputs a minute.
constexpr double RenderSide = 64.0;
// Pixels of the one large render an input may get: exactly the area from which a page of
// light lists is drawn in bands by the pool of threads.
constexpr int BandedSide = 2048;
// A reader that announces more than this is a fault of its own (no entry of a fuzzed file
// is that long).
constexpr unsigned long MaxTextBytes = 64u << 20;

[[noreturn]] inline void fail(const char *p_what)
{
    std::fprintf(stderr, "zofuzz: %s\n", p_what);
    std::abort();
}

inline void check(bool p_condition, const char *p_what)
{
    if (!p_condition)
        fail(p_what);
}

inline void startEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    FPDF_InitLibrary();
    FPDF_ZoInstallAppearanceGeneration();
    // Scripts that loop for ever are stopped well inside the per-input time limit.
    ZoEngineTesting_SetScriptTimeLimit(200);
    static UNSUPPORT_INFO unsupported = {1, [](UNSUPPORT_INFO *, int) {}};
    FSDK_SetUnSpObjProcessHandler(&unsupported);
    // A small budget, so that the pages of one input take each other's display lists away.
    FPDF_ZoSetDisplayListBudget(1u << 20);
    FPDF_ZoSetDisplayListPageLimit(2);
}

// A choice from the input that does not depend on any one byte the mutator may be working on.
inline unsigned choice(const uint8_t *p_data, size_t p_size)
{
    unsigned sum = static_cast<unsigned>(p_size);
    for (size_t i = 0; i < p_size; i += 61)
        sum += p_data[i];
    return sum;
}

// Calls p_read(buffer, length) to measure and again to copy; the second answer must equal the
// first.
template <typename Read>
unsigned long readBytes(Read p_read)
{
    const unsigned long needed = p_read(nullptr, 0);
    check(needed <= MaxTextBytes, "a reader announced an absurd length");
    if (needed == 0)
        return 0;
    std::vector<unsigned char> buffer(needed);
    const unsigned long again = p_read(buffer.data(), needed);
    check(again == needed, "a reader gave two lengths for the same entry");
    // One byte short must copy nothing and still report the full length.
    if (needed > 1) {
        std::vector<unsigned char> shortBuffer(needed - 1, 0xAB);
        check(p_read(shortBuffer.data(), needed - 1) == needed, "a short buffer changed the length");
    }
    return needed;
}

inline void readDest(FPDF_DOCUMENT p_document, FPDF_DEST p_dest)
{
    if (!p_dest)
        return;
    const int page = FPDFDest_GetDestPageIndex(p_document, p_dest);
    (void)page;
    unsigned long count = 0;
    float params[4] = {};
    int hasValue[4] = {};
    FPDFDest_GetView(p_dest, &count, params, hasValue);
    check(count <= 4, "a destination has more than four parameters");
}

inline void readAction(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, std::set<FPDF_ACTION> &p_seen)
{
    if (!p_action || p_seen.size() > MaxActionChain || !p_seen.insert(p_action).second)
        return;
    FPDFAction_GetType(p_action);
    FPDFAction_GetRawType(p_action);
    readDest(p_document, FPDFAction_GetDest(p_document, p_action));
    FPDFAction_GetDestType(p_action);
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetURIPath(p_document, p_action, p_buffer, p_length);
    });
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetFilePath(p_action, p_buffer, p_length);
    });
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetNamedActionName(p_action, p_buffer, p_length);
    });
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetJavaScript(p_action, p_buffer, p_length);
    });
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFAction_GetNamedDest(p_action, p_buffer, p_length);
    });
    const int next = FPDFAction_CountNextActions(p_action);
    for (int i = 0; i < next && i < MaxActionChain; ++i)
        readAction(p_document, FPDFAction_GetNextAction(p_action, i), p_seen);
}

inline void readAction(FPDF_DOCUMENT p_document, FPDF_ACTION p_action)
{
    std::set<FPDF_ACTION> seen;
    readAction(p_document, p_action, seen);
}

inline void readLink(FPDF_DOCUMENT p_document, FPDF_LINK p_link)
{
    if (!p_link)
        return;
    readDest(p_document, FPDFLink_GetDest(p_document, p_link));
    FPDFLink_GetDestType(p_link);
    readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFLink_GetNamedDest(p_link, p_buffer, p_length);
    });
    readAction(p_document, FPDFLink_GetAction(p_link));
}

inline void readDocument(FPDF_DOCUMENT p_document)
{
    FPDF_GetDocPermissions(p_document);
    FPDF_DocumentHasValidCrossReferenceTable(p_document);
    FPDF_GetFormType(p_document);
    for (const char *key : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate",
                            "ModDate"}) {
        readBytes([&](void *p_buffer, unsigned long p_length) {
            return FPDF_GetMetaText(p_document, key, p_buffer, p_length);
        });
    }

    const FPDF_DWORD named = FPDF_CountNamedDests(p_document);
    for (FPDF_DWORD i = 0; i < named && i < 32; ++i) {
        long length = 0;
        FPDF_GetNamedDest(p_document, static_cast<int>(i), nullptr, &length);
        if (length <= 0 || length > static_cast<long>(MaxTextBytes))
            continue;
        std::vector<unsigned char> name(static_cast<size_t>(length));
        long again = length;
        readDest(p_document, FPDF_GetNamedDest(p_document, static_cast<int>(i), name.data(), &again));
        check(again == length, "a named destination gave two lengths");
    }
    readDest(p_document, FPDF_GetNamedDestByName(p_document, "a"));
    // The same names in one walk, as the chooser lists them, a few at a time.
    if (FPDF_ZONAMEDDESTREADER reader = FPDF_ZoOpenNamedDestReader(p_document)) {
        FPDF_DWORD read = 0;
        for (int count = 0; read <= named && (count = FPDF_ZoReadNamedDests(reader, 7, nullptr)) > 0;) {
            read += static_cast<FPDF_DWORD>(count);
            for (int i = 0; i < count; ++i)
                readBytes([&](void *p_buffer, unsigned long p_length) {
                    return FPDF_ZoGetReadNamedDestName(reader, i, p_buffer, p_length);
                });
        }
        check(read == named, "the reader and the count gave different numbers of names");
        FPDF_ZoCloseNamedDestReader(reader);
    }

    // The outline, depth first, each item once however the file links them.
    std::set<FPDF_BOOKMARK> seen;
    std::vector<FPDF_BOOKMARK> pending;
    for (FPDF_BOOKMARK item = FPDFBookmark_GetFirstChild(p_document, nullptr);
         item && seen.size() < MaxOutlineItems && seen.insert(item).second;
         item = FPDFBookmark_GetNextSibling(p_document, item))
        pending.push_back(item);
    while (!pending.empty()) {
        const FPDF_BOOKMARK item = pending.back();
        pending.pop_back();
        readBytes([&](void *p_buffer, unsigned long p_length) {
            return FPDFBookmark_GetTitle(item, p_buffer, p_length);
        });
        readBytes([&](void *p_buffer, unsigned long p_length) {
            return FPDFBookmark_GetNamedDest(item, p_buffer, p_length);
        });
        FPDFBookmark_GetParent(p_document, item);
        FPDFBookmark_IsOpen(item);
        float red = 0, green = 0, blue = 0;
        FPDFBookmark_GetColor(item, &red, &green, &blue);
        FPDFBookmark_GetStyle(item);
        FPDFBookmark_GetTargetType(item);
        readDest(p_document, FPDFBookmark_GetDest(p_document, item));
        readAction(p_document, FPDFBookmark_GetAction(item));
        for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(p_document, item);
             child && seen.size() < MaxOutlineItems && seen.insert(child).second;
             child = FPDFBookmark_GetNextSibling(p_document, child))
            pending.push_back(child);
    }

    const int pages = FPDF_GetPageCount(p_document);
    const int geometries = pages < 200 ? pages : 200;
    if (geometries > 0) {
        std::vector<ZOPDF_PAGEGEOMETRY> records(static_cast<size_t>(geometries));
        FPDF_ZoGetPageGeometries(p_document, 0, geometries, records.data());
    }
}

inline void readAnnotation(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annot)
{
    FPDFZoAnnot_GetSubtype(p_annot);
    using Getter = unsigned long (*)(FPDF_ZOANNOTATION, void *, unsigned long);
    for (Getter getter : {Getter(FPDFZoAnnot_GetContents), Getter(FPDFZoAnnot_GetModifiedDate),
                          Getter(FPDFZoAnnot_GetTitle), Getter(FPDFZoAnnot_GetSubject),
                          Getter(FPDFZoAnnot_GetRichText), Getter(FPDFZoAnnot_GetCreationDate),
                          Getter(FPDFZoAnnot_GetStateText), Getter(FPDFZoAnnot_GetIconName)}) {
        readBytes([&](void *p_buffer, unsigned long p_length) { return getter(p_annot, p_buffer, p_length); });
    }
    FPDFZoAnnot_HasRichText(p_annot);
    for (const char *key : {"Contents", "NM", "AP", "Popup", "IRT", "RT", "Open", "Parent", "F", "CA", "Subtype"}) {
        FPDFZoAnnot_HasKey(p_annot, key);
        FPDFZoAnnot_GetValueType(p_annot, key);
        readBytes([&](void *p_buffer, unsigned long p_length) {
            return FPDFZoAnnot_GetStringValue(p_annot, key, p_buffer, p_length);
        });
        int value = 0;
        FPDFZoAnnot_GetBooleanValue(p_annot, key, &value);
        FPDFZoAnnot_HasLinkedAnnot(p_annot, key);
        FPDFZoAnnot_GetLinkedAnnot(p_annot, key);
    }
    const unsigned short comment[] = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    FPDFZoAnnot_StringValueEquals(p_annot, "Subj", comment);

    FPDFZoAnnot_IsReply(p_annot);
    FPDFZoAnnot_GetInReplyTo(p_annot);
    FPDFZoAnnot_IsGroupMember(p_annot);
    FPDFZoAnnot_GetGroupHead(p_annot);
    FPDFZoAnnot_HasPopup(p_annot);
    FPDFZoAnnot_GetPopup(p_annot);
    FPDFZoAnnot_HasParent(p_annot);
    FPDFZoAnnot_GetParent(p_annot);
    FPDFZoAnnot_GetOpen(p_annot);
    FPDFZoAnnot_IsStateAnnot(p_annot);
    FPDFZoAnnot_GetStateTarget(p_annot);
    FPDFZoAnnot_GetStateModel(p_annot);
    FPDFZoAnnot_GetState(p_annot);

    FS_RECTF rect;
    FPDFZoAnnot_GetRect(p_annot, &rect);
    const int strokes = FPDFZoAnnot_CountInkStrokes(p_annot);
    for (int stroke = 0; stroke < strokes && stroke < 64; ++stroke) {
        const int points = FPDFZoAnnot_CountInkStrokePoints(p_annot, stroke);
        if (points <= 0 || points > 100000)
            continue;
        std::vector<FS_POINTF> buffer(static_cast<size_t>(points));
        FPDFZoAnnot_GetInkStrokePoints(p_annot, stroke, buffer.data());
    }
    FS_POINTF start, end;
    FPDFZoAnnot_GetLine(p_annot, &start, &end);
    int startEnding = 0, endEnding = 0;
    FPDFZoAnnot_GetLineEndings(p_annot, &startEnding, &endEnding);
    FPDFZoAnnot_GetPolyLineEndings(p_annot, &startEnding, &endEnding);
    const int vertices = FPDFZoAnnot_CountVertices(p_annot);
    if (vertices > 0 && vertices <= 100000) {
        std::vector<FS_POINTF> buffer(static_cast<size_t>(vertices));
        FPDFZoAnnot_GetVertices(p_annot, buffer.data());
    }
    const int quads = FPDFZoAnnot_CountQuadPoints(p_annot);
    for (int quad = 0; quad < quads && quad < 256; ++quad) {
        FS_QUADPOINTSF points;
        FPDFZoAnnot_GetQuadPoints(p_annot, quad, &points);
    }
    for (int type : {FPDFZOANNOT_COLORTYPE_COLOR, FPDFZOANNOT_COLORTYPE_INTERIOR}) {
        unsigned int r = 0, g = 0, b = 0;
        int a = 0;
        FPDFZoAnnot_GetColor(p_annot, type, &r, &g, &b, &a);
    }
    unsigned int alpha = 0;
    FPDFZoAnnot_GetOpacity(p_annot, &alpha);
    FPDFZoAnnot_GetBorderWidth(p_annot);
    FPDFZoAnnot_GetBorderStyle(p_annot);
    const int dashes = FPDFZoAnnot_CountDashes(p_annot);
    if (dashes > 0 && dashes <= 100000) {
        std::vector<float> buffer(static_cast<size_t>(dashes));
        FPDFZoAnnot_GetDashes(p_annot, buffer.data());
    }
    for (int mode = 0; mode < 3; ++mode) {
        readBytes([&](void *p_buffer, unsigned long p_length) {
            return FPDFZoAnnot_GetAP(p_annot, mode, p_buffer, p_length);
        });
    }
    FPDFZoAnnot_HasGeneratedAP(p_document, p_annot);
    readLink(p_document, FPDFZoAnnot_GetLink(p_annot));
}

inline void readAnnotations(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    const int count = FPDFZoAnnot_Count(p_document, p_pageIndex);
    for (int i = 0; i < count && i < MaxAnnotations; ++i) {
        const FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(p_document, p_pageIndex, i);
        if (!annot)
            continue;
        readAnnotation(p_document, annot);
        check(FPDFZoAnnot_GetIndex(p_document, p_pageIndex, annot) >= 0, "an annotation is not found on its page");
    }
}

// The page drawn at a low resolution the way the viewer draws it (prepared, then drawn), and
// once turned and in grey through the one-step call.
inline void renderPage(FPDF_PAGE p_page, FPDF_FORMHANDLE p_form)
{
    const double width = FPDF_GetPageWidth(p_page);
    const double height = FPDF_GetPageHeight(p_page);
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    const double scale = RenderSide / (width > height ? width : height);
    const int pixelsX = std::max(1, static_cast<int>(width * scale));
    const int pixelsY = std::max(1, static_cast<int>(height * scale));
    FPDF_BITMAP bitmap = FPDFBitmap_Create(pixelsX, pixelsY, 0);
    if (!bitmap)
        return;
    FPDF_ZORENDER render =
        FPDF_ZoPrepareRender(bitmap, p_page, p_form, 0, 0, pixelsX, pixelsY, 0, FPDF_ANNOT, FPDF_ZORENDER_FILL_WHITE);
    if (render) {
        FPDF_ZoDrawPreparedRender(render, 2);
        FPDF_ZoClosePreparedRender(render);
    }
    FPDF_RenderPageBitmap(bitmap, p_page, 0, 0, pixelsY, pixelsX, 1, FPDF_ANNOT | FPDF_GRAYSCALE | FPDF_PRINTING);
    FPDFBitmap_Destroy(bitmap);
}

// The page drawn large enough to be split into bands that two threads draw: turned and in
// colour, or in grey with the page twice the bitmap's size and partly off it. (Pixel loops
// are slow in a fuzzing build, so this is for a few inputs only.)
inline void renderBanded(FPDF_PAGE p_page, FPDF_FORMHANDLE p_form, bool p_grey)
{
    FPDF_BITMAP bitmap = FPDFBitmap_Create(BandedSide, BandedSide, 1);
    if (!bitmap)
        return;
    FPDF_ZORENDER render =
        p_grey ? FPDF_ZoPrepareRender(bitmap, p_page, p_form, -BandedSide / 2, -BandedSide / 4, BandedSide * 2,
                                      BandedSide * 2, 2, FPDF_GRAYSCALE, 0)
               : FPDF_ZoPrepareRender(bitmap, p_page, p_form, 0, 0, BandedSide, BandedSide, 1,
                                      FPDF_ANNOT | FPDF_REVERSE_BYTE_ORDER, FPDF_ZORENDER_FILL_WHITE);
    if (render) {
        FPDF_ZoDrawPreparedRender(render, 2);
        FPDF_ZoClosePreparedRender(render);
    }
    FPDFBitmap_Destroy(bitmap);
}

// The text objects behind the characters, the way blackening finds them.
inline void readPageObjects(FPDF_TEXTPAGE p_text, int p_count)
{
    for (int i = 0; i < p_count && i < MaxChars; ++i) {
        const FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(p_text, i);
        FPDFText_GetCharObjectHolder(p_text, i);
        const int item = FPDFText_GetCharItemIndex(p_text, i);
        if (!object)
            continue;
        check(FPDFPageObj_GetType(object) == FPDF_PAGEOBJ_TEXT, "a character drawn by no text object");
        const int items = FPDFTextObj_CountItems(object);
        check(item >= 0 && item < items, "a character's item outside its text object");
        for (const char *tag : {"Artifact", "Span"})
            FPDFPageObj_GetMarkByName(object, tag);
        int first = 0, last = items - 1;
        FPDFTextObj_RemoveItems(object, &first, &last, 1, 1, 1);
    }
}

inline void searchText(FPDF_TEXTPAGE p_text, const std::vector<unsigned short> &p_what, unsigned long p_flags)
{
    FPDF_SCHHANDLE search = FPDFText_FindStart(p_text, p_what.data(), p_flags, 0);
    if (!search)
        return;
    for (int i = 0; i < 20 && FPDFText_FindNext(search); ++i)
        check(FPDFText_GetSchResultIndex(search) >= 0 && FPDFText_GetSchCount(search) >= 0, "a hit outside the page");
    for (int i = 0; i < 5 && FPDFText_FindPrev(search); ++i)
        FPDFText_GetSchResultIndex(search);
    FPDFText_FindClose(search);
}

inline void readText(FPDF_PAGE p_page)
{
    FPDF_TEXTPAGE text = FPDFText_LoadPage(p_page);
    if (!text)
        return;
    const int count = FPDFText_CountChars(text);
    std::vector<unsigned short> word;
    for (int i = 0; i < count && i < MaxChars; ++i) {
        const unsigned int unit = FPDFText_GetUnicode(text, i);
        if (word.size() < 3 && unit > ' ')
            word.push_back(static_cast<unsigned short>(unit));
        FPDFText_GetCharAngle(text, i);
        double x = 0, y = 0;
        FPDFText_GetCharOrigin(text, i, &x, &y);
        FS_RECTF box;
        FPDFText_GetLooseCharBox(text, i, &box);
        FPDFText_GetCharType(text, i);
        FS_POINTF p0, p1, p2, p3;
        FPDFText_GetCharQuad(text, i, &p0, &p1, &p2, &p3);
        double advance = 0;
        FPDFText_GetCharAdvance(text, i, &advance);
    }
    FPDFText_GetUnicode(text, count);
    FPDFText_GetUnicode(text, -1);
    readPageObjects(text, count);
    if (!word.empty()) {
        word.push_back(0);
        searchText(text, word, 0);
        searchText(text, word, FPDF_MATCHCASE | FPDF_MATCHWHOLEWORD | FPDF_CONSECUTIVE);
    }
    searchText(text, {'e', 0}, FPDF_CONSECUTIVE);
    FPDFText_ClosePage(text);
}

} // namespace ZoFuzz
