// Blackening one word on every page of a long generated document: text page, search, the
// characters' text objects, the cut (objects split around the word) and covering boxes, and
// the content written again; beside MuPDF redacting the same word with its own search,
// redaction annotations and content filter. A second pair sets the cost of mapping
// characters to text objects against loading the text page alone. Times are per page.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "engine/fpdf_text.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zopageobj.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The generator, the page loops and the per_page divisor all use this one number, so a change here
// keeps them in step.
constexpr int PageCount = 100;
// Has to be a word that wordsPage really puts on the pages; if no page holds it, both blackening
// benchmarks end with an error instead of a time.
const char *const CutWord = ZoBenchDocument::wordsPageRareWord();

const std::string &documentPath()
{
    // Built on the first call and then shared by all four benchmarks, so engine and MuPDF read the
    // same file.
    static const ZoBenchDocument document("bench_engine_pageobjects", PageCount, ZoBenchDocument::wordsPage);
    return document.path();
}

// The invariant rate is PageCount times the iterations over the elapsed time, and the inversion
// turns pages per second into seconds per page. Ten iterations in 2 s give 100 * 10 / 2 = 500
// pages per second, shown as 0.002 s.
void perPage(benchmark::State &p_state)
{
    p_state.counters["per_page"] = benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

// Widens each byte to one UTF-16 unit, which is correct only while the word is plain ASCII.
std::vector<unsigned short> query()
{
    std::vector<unsigned short> units;
    for (const char *c = CutWord; *c; ++c)
        units.push_back(static_cast<unsigned short>(*c));
    // FPDFText_FindStart is given no length, so the zero unit marks the end of the word.
    units.push_back(0);
    return units;
}

// Cuts every hit's characters out of their text objects and covers them, as blackening does.
int blackenHits(FPDF_PAGE p_page, FPDF_TEXTPAGE p_text, const std::vector<unsigned short> &p_query)
{
    struct Range
    {
        FPDF_PAGEOBJECTHOLDER holder;
        int first;
        int last;
    };
    // One range per text object, from the lowest to the highest item hit in it. All ranges are
    // gathered before the first cut, because item indexes are read through the text page while the
    // objects are still whole.
    std::map<FPDF_PAGEOBJECT, Range> ranges;
    std::vector<std::pair<int, int>> hits;
    FPDF_SCHHANDLE search = FPDFText_FindStart(p_text, p_query.data(), FPDF_MATCHWHOLEWORD, 0);
    while (FPDFText_FindNext(search))
        hits.emplace_back(FPDFText_GetSchResultIndex(search), FPDFText_GetSchCount(search));
    FPDFText_FindClose(search);
    for (const auto &[start, count] : hits) {
        for (int i = start; i < start + count; ++i) {
            FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(p_text, i);
            const int item = FPDFText_GetCharItemIndex(p_text, i);
            // A character with no text object or item behind it leaves nothing to cut.
            if (!object || item < 0)
                continue;
            auto found = ranges.find(object);
            if (found == ranges.end())
                ranges[object] = Range{FPDFText_GetCharObjectHolder(p_text, i), item, item};
            else {
                // Characters that share an object widen its range: items 4, 5 and 6 end as first
                // 4, last 6.
                found->second.first = std::min(found->second.first, item);
                found->second.last = std::max(found->second.last, item);
            }
        }
        // One box covers the whole hit: left, bottom and top come from its first character, the
        // right edge from its last. This presumes a word that stands on one horizontal line.
        FS_RECTF box;
        FS_RECTF end;
        FPDFText_GetLooseCharBox(p_text, start, &box);
        FPDFText_GetLooseCharBox(p_text, start + count - 1, &end);
        FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(box.left, box.bottom);
        FPDFPath_LineTo(path, end.right, box.bottom);
        FPDFPath_LineTo(path, end.right, box.top);
        FPDFPath_LineTo(path, box.left, box.top);
        FPDFPath_Close(path);
        FPDFPageObj_SetFillColor(path, 0, 0, 0, 255);
        FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0);
        // The page owns the path from here on, so it is not destroyed in this function.
        FPDFPage_InsertObject(p_page, path, 0);
    }
    // The hits sit inside longer TJ arrays: every one splits its object.
    for (auto &[object, range] : ranges) {
        // Copies, because RemoveItems takes both by pointer; the tests and the split below use the
        // values they hold after the call. The item count is read before the cut for the same
        // reason: it is the old last index that last is compared with.
        int first = range.first;
        int last = range.last;
        const int items = FPDFTextObj_CountItems(object);
        // With nothing removed, or with the cut at either end of the object, no text remains on
        // both sides and one object is enough.
        if (FPDFTextObj_RemoveItems(object, &first, &last, 1, 1, 1) == 0 || first == 0 || last == items - 1)
            continue;
        // The split: of 10 items with 3 to 5 cut, the original keeps 0 to 2 and the clone keeps 6
        // to 9. The clone goes in right after the original, in the same holder, so the painting
        // order stays.
        FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(object);
        if (!FPDFPage_InsertObjectAfter(p_page, range.holder, clone, object, 0))
            continue;
        int end = items - 1;
        FPDFTextObj_RemoveItems(object, &first, &end, 0, 0, 0);
        // Moves the clone's start to the first item it keeps. This comes before its leading items
        // are removed, since last + 1 is an index into the full list.
        FPDFTextObj_ShiftToItem(clone, last + 1);
        int start = 0;
        FPDFTextObj_RemoveItems(clone, &start, &last, 0, 0, 0);
    }
    // Run once, after all boxes and cuts, so the content is written a single time per page.
    FPDFPage_GenerateContent(p_page, 1);
    return static_cast<int>(hits.size());
}

// Each iteration opens the file afresh, since blackening changes the pages; nothing is saved, so
// every round meets the same text. Opening and closing are part of the measured time.
void BM_BlackenWord(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    const std::vector<unsigned short> units = query();
    long hits = 0;
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(documentPath().c_str(), nullptr);
        for (int index = 0; index < PageCount; ++index) {
            FPDF_PAGE page = FPDF_LoadPage(document, index);
            FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
            hits += blackenHits(page, text, units);
            // Text page, page and document are closed in the reverse order of their opening, as
            // each depends on the next.
            FPDFText_ClosePage(text);
            FPDF_ClosePage(page);
        }
        FPDF_CloseDocument(document);
    }
    // Guards against a good time that comes from having found nothing to blacken.
    if (hits == 0)
        p_state.SkipWithError("the word was not found");
    perPage(p_state);
    FPDF_DestroyLibrary();
}

// Counterpart of BM_BlackenWord, with the same open, page loop and close inside the timed part, so
// the two per_page values can be compared.
void BM_MuPdfRedactWord(benchmark::State &p_state)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    long hits = 0;
    for (auto _ : p_state) {
        pdf_document *document = pdf_open_document(ctx, documentPath().c_str());
        for (int index = 0; index < PageCount; ++index) {
            pdf_page *page = pdf_load_page(ctx, document, index);
            fz_quad quads[256];
            // The count returned is bounded by the array, at most 256 quads a page.
            const int count = fz_search_page(ctx, &page->super, CutWord, nullptr, quads, 256);
            for (int i = 0; i < count; ++i) {
                pdf_annot *annot = pdf_create_annot(ctx, page, PDF_ANNOT_REDACT);
                pdf_add_annot_quad_point(ctx, annot, quads[i]);
                // Gives up only this reference; the page still holds the annotation for the
                // redaction below.
                pdf_drop_annot(ctx, annot);
            }
            pdf_redact_options options = {1, PDF_REDACT_IMAGE_NONE};
            // Applies all of the page's redaction annotations in one pass, so it stands after the
            // loop over the hits.
            pdf_redact_page(ctx, document, page, &options);
            hits += count;
            fz_drop_page(ctx, &page->super);
        }
        pdf_drop_document(ctx, document);
    }
    if (hits == 0)
        p_state.SkipWithError("the word was not found");
    perPage(p_state);
    fz_drop_context(ctx);
}

// The baseline for BM_TextPageWithObjects: the same steps without the object lookups.
void BM_TextPage(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(documentPath().c_str(), nullptr);
        for (int index = 0; index < PageCount; ++index) {
            FPDF_PAGE page = FPDF_LoadPage(document, index);
            FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
            benchmark::DoNotOptimize(FPDFText_CountChars(text));
            FPDFText_ClosePage(text);
            FPDF_ClosePage(page);
        }
        FPDF_CloseDocument(document);
    }
    perPage(p_state);
    FPDF_DestroyLibrary();
}

// Subtracting BM_TextPage's per_page from this one leaves the cost of looking up the text object
// of every character on a page.
void BM_TextPageWithObjects(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(documentPath().c_str(), nullptr);
        for (int index = 0; index < PageCount; ++index) {
            FPDF_PAGE page = FPDF_LoadPage(document, index);
            FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
            const int count = FPDFText_CountChars(text);
            for (int i = 0; i < count; ++i)
                benchmark::DoNotOptimize(FPDFText_GetCharTextObject(text, i));
            FPDFText_ClosePage(text);
            FPDF_ClosePage(page);
        }
        FPDF_CloseDocument(document);
    }
    perPage(p_state);
    FPDF_DestroyLibrary();
}

} // namespace

// Real time makes the per_page rate count wall-clock time instead of the main thread's CPU time.
BENCHMARK(BM_BlackenWord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MuPdfRedactWord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextPageWithObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
