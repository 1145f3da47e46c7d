// Fuzz target: a document opened from memory, for some inputs given a new comment, saved
// to memory and opened again. A save that reports success must give a file that opens with
// the same number of pages.
#include "engine/fpdf_save.h"
#include "tests/fuzz/zofuzzengine.h"

#include <algorithm>
#include <string>

namespace {

struct MemoryWriter : FPDF_FILEWRITE
{
    std::string bytes;

    MemoryWriter()
    {
        version = 1;
        WriteBlock = [](FPDF_FILEWRITE *p_this, const void *p_data, unsigned long p_size) {
            auto *self = static_cast<MemoryWriter *>(p_this);
            // Far beyond what any input of the fuzzer can grow into; a save that writes more
            // is running away.
            ZoFuzz::check(self->bytes.size() + p_size < (512u << 20), "a save kept writing");
            self->bytes.append(static_cast<const char *>(p_data), p_size);
            return 1;
        };
    }
};

// A choice from the input that does not depend on any one byte the mutator may be working on.
unsigned choice(const uint8_t *p_data, size_t p_size)
{
    unsigned sum = static_cast<unsigned>(p_size);
    for (size_t i = 0; i < p_size; i += 61)
        sum += p_data[i];
    return sum;
}

void addComment(FPDF_DOCUMENT p_document)
{
    FPDF_ZOANNOTATION annot = FPDFZoAnnot_Create(p_document, 0, FPDF_ANNOT_TEXT);
    if (!annot)
        return;
    const unsigned short text[] = {'n', 'o', 't', 'e'};
    FPDFZoAnnot_SetContents(annot, text, sizeof text);
    const FS_RECTF rect = {10, 30, 30, 10};
    FPDFZoAnnot_SetRect(annot, &rect);
    FPDFZoAnnot_RegenerateAP(p_document, annot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    ZoFuzz::startEngine();
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(p_data, p_size, nullptr);
    if (!document)
        return 0;
    const unsigned how = choice(p_data, p_size);
    int pages = FPDF_GetPageCount(document);
    if (pages > 0 && how % 2 == 1) {
        // A loaded page first, as the viewer has one open while the user saves.
        FPDF_PAGE page = FPDF_LoadPage(document, 0);
        addComment(document);
        if (page)
            FPDF_ClosePage(page);
        pages = FPDF_GetPageCount(document);
    }
    MemoryWriter writer;
    const FPDF_DWORD flags = (how / 2) % 2 ? FPDF_REMOVE_SECURITY : FPDF_NO_INCREMENTAL;
    const bool saved = FPDF_SaveAsCopy(document, &writer, flags);
    // The document in memory stays usable after the save.
    ZoFuzz::check(FPDF_GetPageCount(document) == pages, "saving changed the page count in memory");
    FPDF_CloseDocument(document);
    if (!saved)
        return 0;

    // For a look at a finding: ZO_FUZZ_SAVED=<file> keeps the saved bytes there.
    if (const char *keep = std::getenv("ZO_FUZZ_SAVED")) {
        if (FILE *file = std::fopen(keep, "wb")) {
            std::fwrite(writer.bytes.data(), 1, writer.bytes.size(), file);
            std::fclose(file);
        }
    }
    FPDF_DOCUMENT reopened = FPDF_LoadMemDocument64(writer.bytes.data(), writer.bytes.size(), nullptr);
    ZoFuzz::check(reopened != nullptr, "a saved document does not open");
    ZoFuzz::check(FPDF_GetPageCount(reopened) == pages, "a saved document lost or gained pages");
    ZoFuzz::readDocument(reopened);
    if (pages > 0) {
        ZoFuzz::readAnnotations(reopened, 0);
        FPDF_PAGE page = FPDF_LoadPage(reopened, 0);
        if (page) {
            ZoFuzz::renderPage(page, nullptr);
            FPDF_ClosePage(page);
        }
    }
    FPDF_CloseDocument(reopened);
    return 0;
}
