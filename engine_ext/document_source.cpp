// A document moved from its file onto a copy of that file, or into memory.
#include "engine/engine_filestream.h"
#include "engine/engine_internal.h"
#include "engine_ext/fpdf_zosource.h"

extern "C" {

FPDF_BOOL FPDF_ZoReadSourceFromCopy(FPDF_DOCUMENT p_document, FPDF_STRING p_copyPath, int p_copiedFrom)
{
    if (!p_document || !p_copyPath || !p_document->sourcePath)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        // Made first: once the stream reads the copy, the source record must name it.
        char *path = fz_strdup(ctx, p_copyPath);
        ZoFileIdentity copied;
        if (!zo_buffered_file_switch(p_document->pdf->file, p_copyPath, p_copiedFrom, p_document->sourceIdentity,
                                     &copied)) {
            fz_free(ctx, path);
            return 0;
        }
        fz_free(ctx, p_document->sourcePath);
        p_document->sourcePath = path;
        p_document->sourceIdentity = copied;
        return 1;
    });
}

long long FPDF_ZoGetSourceFileSize(FPDF_DOCUMENT p_document)
{
    if (!p_document || !p_document->sourcePath)
        return -1;
    return p_document->sourceIdentity.size;
}

FPDF_BOOL FPDF_ZoReadSourceIntoMemory(FPDF_DOCUMENT p_document, void *p_buffer, size_t p_size)
{
    if (!p_document || !p_buffer || !p_document->sourcePath)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        auto *bytes = static_cast<unsigned char *>(p_buffer);
        if (!zo_buffered_file_take_into_memory(p_document->pdf->file, bytes, p_size, p_document->sourceIdentity))
            return 0;
        // Readers opened from now on parse the same memory, never the file.
        fz_free(ctx, p_document->sourcePath);
        p_document->sourcePath = nullptr;
        p_document->sourceData = bytes;
        p_document->sourceSize = p_size;
        return 1;
    });
}

} // extern "C"
