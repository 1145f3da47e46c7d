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

int FPDF_ZoOpenSourceDescriptor(FPDF_DOCUMENT p_document)
{
    if (!p_document || !p_document->sourcePath)
        return -1;
    return zo_buffered_file_duplicate(p_document->pdf->file, p_document->sourceIdentity);
}

FPDF_BOOL FPDF_ZoReadSourceFromMemory(FPDF_DOCUMENT p_document, const void *p_bytes, size_t p_size, int p_readFrom)
{
    if (!p_document || !p_bytes || !p_document->sourcePath)
        return 0;
    return zo_engine_call<FPDF_BOOL>(0, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> FPDF_BOOL {
        const auto *bytes = static_cast<const unsigned char *>(p_bytes);
        if (!zo_buffered_file_switch_to_memory(p_document->pdf->file, bytes, p_size, p_readFrom,
                                               p_document->sourceIdentity))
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
