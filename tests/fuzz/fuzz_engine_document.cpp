// Fuzz target: a document opened from memory and read the way the viewer reads it (entries,
// outline, named destinations, the first pages drawn small, for an eighth of the inputs the
// first page also drawn large in bands by two threads, their text searched and its text objects
// walked, their annotations and links with every entry).
#include "tests/fuzz/zofuzzengine.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    ZoFuzz::startEngine();
    FPDF_DOCUMENT document = FPDF_LoadMemDocument64(p_data, p_size, nullptr);
    if (!document) {
        ZoFuzz::check(FPDF_GetLastError() != FPDF_ERR_SUCCESS, "a failed load reported success");
        return 0;
    }
    ZoFuzz::readDocument(document);
    const unsigned how = ZoFuzz::choice(p_data, p_size);
    const bool banded = how % 8 == 0;
    const int pages = std::min(FPDF_GetPageCount(document), ZoFuzz::MaxPages);
    for (int index = 0; index < pages; ++index) {
        ZoFuzz::readAnnotations(document, index);
        FPDF_PAGE page = FPDF_LoadPage(document, index);
        if (!page)
            continue;
        FS_RECTF box;
        FPDF_GetPageBoundingBox(page, &box);
        ZoFuzz::renderPage(page, nullptr);
        if (index == 0 && banded)
            ZoFuzz::renderBanded(page, nullptr, (how / 8) % 2 == 1);
        ZoFuzz::readText(page);
        FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(document);
    return 0;
}
