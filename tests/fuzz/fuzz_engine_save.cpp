// Fuzz target: a document opened from memory, for some inputs given a new comment, the
// appearances of its comments drawn again or the middle of its first page's text blackened
// the way the text tools do it, saved to memory and opened again. A save that reports
// success must give a file that opens with the same number of pages.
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

// Every comment of the page drawn anew by the layer, whatever appearance the file gave it.
void regenerateAppearances(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    const int count = FPDFZoAnnot_Count(p_document, p_pageIndex);
    for (int i = 0; i < count && i < ZoFuzz::MaxAnnotations; ++i) {
        const FPDF_ZOANNOTATION annot = FPDFZoAnnot_Get(p_document, p_pageIndex, i);
        if (!annot)
            continue;
        if (!FPDFZoAnnot_HasGeneratedAP(p_document, annot))
            FPDFZoAnnot_RemoveAP(annot);
        FPDFZoAnnot_RegenerateAP(p_document, annot);
        for (int mode = 0; mode < 3; ++mode) {
            ZoFuzz::readBytes([&](void *p_buffer, unsigned long p_length) {
                return FPDFZoAnnot_GetAP(annot, mode, p_buffer, p_length);
            });
        }
    }
}

// The middle third of the page's characters taken out of their text objects (last first, so
// that the item indexes of the earlier ones stay valid; one object split in two by a clone),
// a black box drawn over them, and the content written.
void blackenText(FPDF_PAGE p_page)
{
    FPDF_TEXTPAGE text = FPDFText_LoadPage(p_page);
    if (!text)
        return;
    const int count = std::min(FPDFText_CountChars(text), ZoFuzz::MaxChars);
    const int first = count / 3;
    const int last = 2 * count / 3;
    bool split = false;
    for (int i = last; i >= first && i >= 0; --i) {
        const FPDF_PAGEOBJECT object = FPDFText_GetCharTextObject(text, i);
        const FPDF_PAGEOBJECTHOLDER holder = FPDFText_GetCharObjectHolder(text, i);
        int item = FPDFText_GetCharItemIndex(text, i);
        if (!object || item < 0)
            continue;
        const int items = FPDFTextObj_CountItems(object);
        if (!split && item > 0 && item < items - 1) {
            split = true;
            const int cut = item;
            FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(object);
            // A clone that could not be placed is gone.
            if (clone && FPDFPage_InsertObjectAfter(p_page, holder, clone, object, 0)) {
                int end = items - 1;
                FPDFTextObj_RemoveItems(object, &item, &end, 0, 0, 0);
                FPDFTextObj_ShiftToItem(clone, cut + 1);
                int start = 0;
                int through = cut;
                FPDFTextObj_RemoveItems(clone, &start, &through, 0, 0, 0);
            }
            continue;
        }
        int through = item;
        FPDFTextObj_RemoveItems(object, &item, &through, 1, 0, 0);
    }
    FPDFText_ClosePage(text);
    FPDF_PAGEOBJECT box = FPDFPageObj_CreateNewPath(10, 10);
    if (box) {
        FPDFPath_LineTo(box, 200, 10);
        FPDFPath_LineTo(box, 200, 40);
        FPDFPath_LineTo(box, 10, 40);
        FPDFPath_Close(box);
        FPDFPageObj_SetFillColor(box, 0, 0, 0, 255);
        FPDFPath_SetDrawMode(box, FPDF_FILLMODE_WINDING, 0);
        FPDFPage_InsertObject(p_page, box, 0);
    }
    FPDFPage_GenerateContent(p_page, 1);
    // The text read again from the written content.
    ZoFuzz::readText(p_page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    ZoFuzz::startEngine();
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(p_data, p_size, nullptr);
    if (!document)
        return 0;
    const unsigned how = ZoFuzz::choice(p_data, p_size);
    int pages = FPDF_GetPageCount(document);
    if (pages > 0 && how % 2 == 1) {
        // A loaded page first, as the viewer has one open while the user saves.
        FPDF_PAGE page = FPDF_LoadPage(document, 0);
        addComment(document);
        if (page)
            FPDF_ClosePage(page);
        pages = FPDF_GetPageCount(document);
    }
    if (pages > 0 && (how / 4) % 3 != 0) {
        if ((how / 4) % 3 == 1) {
            regenerateAppearances(document, 0);
        } else if (FPDF_PAGE page = FPDF_LoadPage(document, 0)) {
            blackenText(page);
            FPDF_ClosePage(page);
        }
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
