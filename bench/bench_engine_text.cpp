// The text page and a search for one word over every page of a long generated document,
// beside MuPDF extracting the text of the same document: `mutool draw -F txt` as a program,
// and MuPDF's structured text printed as text in this process. Each reports its time per
// page; the goal is the text page within 1.5 times MuPDF's own extraction. The same for a
// document set in a Type 3 bitmap font, whose character boxes follow what each glyph draws.
#include "bench/zobenchdocument.h"
#include "bench/zobenchsupport.h"
#include "engine/fpdf_text.h"
#include "engine/fpdf_view.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotesttype3font.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <string>
#include <vector>

namespace {

// The generator, the page loops and the per-page figure share this number; the loops never ask the
// opened file for its page count, so a document of another length would be read wrongly.
constexpr int PageCount = 200;
const char *const SearchedWord = ZoBenchDocument::wordsPageRareWord();

// The generated document, removed when the program ends.
const std::string &documentPath()
{
    // Built by the first call and kept for later ones, so the benchmarks reading this document
    // share one file.
    static const ZoBenchDocument document("bench_engine_text", PageCount, ZoBenchDocument::wordsPage);
    return document.path();
}

void perPage(benchmark::State &p_state)
{
    // The rate flag multiplies the count by the iterations and divides by the elapsed time; the
    // invert flag turns pages per second into seconds per page. Ten iterations in 2 s give 2 /
    // (200 * 10) = 0.001 s.
    p_state.counters["per_page"] = benchmark::Counter(PageCount, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

// Pages of fifty-five lines of twelve words in the Type 3 bitmap font of the tests, words of
// its four letters, different on every page.
const std::string &type3DocumentPath()
{
    static const ZoBenchDocument document("bench_engine_text_type3", [] {
        ZoTestPdfBuilder builder;
        const int font = ZoTestType3Font::addFont(builder);
        const QByteArray resources = "/MediaBox [0 0 612 792] /Resources << /Font << /T3 " +
                                     ZoTestPdfBuilder::ref(font) + " >> >>";
        const char letters[] = {'a', 'b', 'p', 'q'};
        for (int page = 0; page < PageCount; ++page) {
            // The first baseline is at 780 and the leading is 12, so the last of the 55 lines sits
            // at 780 - 54 * 12 = 132, still on the page.
            QByteArray content = "BT /T3 10 Tf 12 TL 56 780 Td\n";
            // Seeded from the page number alone, so the text is the same in each run. Unsigned
            // arithmetic wraps modulo 2^32: page 0 starts from 1, page 1 from 2654435762.
            unsigned seed = static_cast<unsigned>(page) * 2654435761u + 1;
            for (int line = 0; line < 55; ++line) {
                content += "[";
                for (int word = 0; word < 12; ++word) {
                    content += "(";
                    for (int letter = 0; letter < 6; ++letter) {
                        seed = seed * 1103515245u + 12345u;
                        // Bits 16 and 17 pick the letter, since the lowest bits of such a
                        // generator repeat after a few steps. On page 0 the first seed becomes
                        // 1103527590, shifted 16838, modulo 4 it is 2: the letter p.
                        content += letters[(seed >> 16) % 4];
                    }
                    // A negative number in a TJ array moves right by thousandths of the font size:
                    // -400 at size 10 opens 4 points. The strings hold no space character, so this
                    // gap is all that separates two words.
                    content += word < 11 ? ") -400 " : ")";
                }
                content += "] TJ T*\n";
            }
            builder.addPage(resources, content + "ET\n");
        }
        return builder.build();
    }());
    return document.path();
}

void BM_TextPageAndSearch(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    std::vector<unsigned short> query;
    // The search wants zero-terminated UTF-16; widening char by char gives that only while the
    // word is plain ASCII.
    for (const char *c = SearchedWord; *c; ++c)
        query.push_back(static_cast<unsigned short>(*c));
    query.push_back(0);
    long hits = 0;
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(documentPath().c_str(), nullptr);
        for (int index = 0; index < PageCount; ++index) {
            FPDF_PAGE page = FPDF_LoadPage(document, index);
            FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
            FPDF_SCHHANDLE search = FPDFText_FindStart(text, query.data(), 0, 0);
            while (FPDFText_FindNext(search))
                ++hits;
            // Closed in the reverse order of opening: the search works on the text page, which in
            // turn works on the page.
            FPDFText_FindClose(search);
            FPDFText_ClosePage(text);
            FPDF_ClosePage(page);
        }
        FPDF_CloseDocument(document);
    }
    if (hits == 0)
        p_state.SkipWithError("the searched word was not found");
    perPage(p_state);
    FPDF_DestroyLibrary();
}

void BM_Type3TextPages(benchmark::State &p_state)
{
    FPDF_InitLibrary();
    long characters = 0;
    for (auto _ : p_state) {
        FPDF_DOCUMENT document = FPDF_LoadDocument(type3DocumentPath().c_str(), nullptr);
        for (int index = 0; index < PageCount; ++index) {
            FPDF_PAGE page = FPDF_LoadPage(document, index);
            FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
            // The count is -1 when the engine fails, which is why the check after the loop also
            // rejects a negative sum.
            characters += FPDFText_CountChars(text);
            FPDFText_ClosePage(text);
            FPDF_ClosePage(page);
        }
        FPDF_CloseDocument(document);
    }
    if (characters <= 0)
        p_state.SkipWithError("no text read");
    perPage(p_state);
    FPDF_DestroyLibrary();
}

void BM_MutoolDrawText(benchmark::State &p_state)
{
    // Calling documentPath() here builds the document before the timed loop. Without a page range
    // mutool draws all pages.
    const std::vector<std::string> arguments = {"mutool", "draw", "-q", "-F", "txt", "-o", "/dev/null", documentPath()};
    for (auto _ : p_state) {
        if (ZoBench::runProgram(arguments) < 0) {
            p_state.SkipWithError("mutool draw failed");
            return;
        }
    }
    perPage(p_state);
}

void muPdfStructuredText(benchmark::State &p_state, const std::string &p_path)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_stext_options options;
    fz_parse_stext_options(ctx, &options, "");
    for (auto _ : p_state) {
        fz_document *document = fz_open_document(ctx, p_path.c_str());
        fz_buffer *buffer = fz_new_buffer(ctx, 1 << 16);
        fz_output *output = fz_new_output_with_buffer(ctx, buffer);
        for (int index = 0; index < PageCount; ++index) {
            fz_page *page = fz_load_page(ctx, document, index);
            fz_stext_page *text = fz_new_stext_page_from_page(ctx, page, &options);
            fz_print_stext_page_as_text(ctx, output, text);
            fz_drop_stext_page(ctx, text);
            fz_drop_page(ctx, page);
            // Empties the buffer but keeps its memory, so one page's text does not pile up on the
            // next and later pages need fewer allocations.
            fz_clear_buffer(ctx, buffer);
        }
        fz_close_output(ctx, output);
        fz_drop_output(ctx, output);
        fz_drop_buffer(ctx, buffer);
        fz_drop_document(ctx, document);
    }
    perPage(p_state);
    fz_drop_context(ctx);
}

void BM_MuPdfStructuredText(benchmark::State &p_state)
{
    muPdfStructuredText(p_state, documentPath());
}

void BM_MuPdfStructuredTextType3(benchmark::State &p_state)
{
    muPdfStructuredText(p_state, type3DocumentPath());
}

} // namespace

BENCHMARK(BM_TextPageAndSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
// The work happens in a child process, whose time this process's CPU clock would miss; hence real
// time.
BENCHMARK(BM_MutoolDrawText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MuPdfStructuredText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Type3TextPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MuPdfStructuredTextType3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
