// The form-fill environment of a document, as far as drawing form fields needs it: the
// host's callback record bound to the document. Form scripts stay off here.
#include "engine/engine_internal.h"
#include "engine/engine_render.h"
#include "engine/fpdf_formfill.h"

#include <cstdlib>

namespace {

constexpr int FormFillInfoVersion = 2;

} // namespace

extern "C" {

FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT p_document, FPDF_FORMFILLINFO *p_formInfo)
{
    if (!p_document || !p_formInfo || p_formInfo->version != FormFillInfoVersion)
        return nullptr;
    auto *handle = static_cast<ZoEngineFormHandle *>(std::calloc(1, sizeof(ZoEngineFormHandle)));
    if (!handle)
        return nullptr;
    handle->document = p_document;
    handle->info = p_formInfo;
    // The environment is released by its own call, perhaps after the document's handle.
    zo_document_keep(p_document);
    return handle;
}

void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE p_handle)
{
    if (!p_handle)
        return;
    ZoEngineDocument *document = p_handle->document;
    FPDF_FORMFILLINFO *info = p_handle->info;
    std::free(p_handle);
    zo_document_release(document);
    if (info && info->Release)
        info->Release(info);
}

void FPDF_FFLDraw(FPDF_FORMHANDLE p_handle, FPDF_BITMAP p_bitmap, FPDF_PAGE p_page, int p_startX, int p_startY,
                  int p_sizeX, int p_sizeY, int p_rotate, int p_flags)
{
    if (!p_handle || !p_page || p_page->document != p_handle->document)
        return;
    zo_render_page(p_bitmap, p_page, p_startX, p_startY, p_sizeX, p_sizeY, p_rotate, p_flags, ZoRenderWidgets);
}

} // extern "C"
