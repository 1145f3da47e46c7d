// Reports of document and annotation features the engine does not support. The layer
// detects them itself when a document or a page is loaded.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FPDF_UNSP_DOC_XFAFORM 1
#define FPDF_UNSP_DOC_PORTABLECOLLECTION 2
#define FPDF_UNSP_DOC_ATTACHMENT 3
#define FPDF_UNSP_DOC_SECURITY 4
#define FPDF_UNSP_DOC_SHAREDREVIEW 5
#define FPDF_UNSP_DOC_SHAREDFORM_ACROBAT 6
#define FPDF_UNSP_DOC_SHAREDFORM_FILESYSTEM 7
#define FPDF_UNSP_DOC_SHAREDFORM_EMAIL 8
#define FPDF_UNSP_ANNOT_3DANNOT 11
#define FPDF_UNSP_ANNOT_MOVIE 12
#define FPDF_UNSP_ANNOT_SOUND 13
#define FPDF_UNSP_ANNOT_SCREEN_MEDIA 14
#define FPDF_UNSP_ANNOT_SCREEN_RICHMEDIA 15
#define FPDF_UNSP_ANNOT_ATTACHMENT 16
#define FPDF_UNSP_ANNOT_SIG 17

typedef struct _UNSUPPORT_INFO
{
    // Must be 1.
    int version;
    // Called on the thread that loads the document or page, after the engine's own work for
    // that call is done, once per feature and call.
    void (*FSDK_UnSupport_Handler)(struct _UNSUPPORT_INFO *p_this, int p_type);
} UNSUPPORT_INFO;

// Installs the process-wide handler (the record must outlive its installation); null
// removes it. 0 for a record whose version is not 1.
FPDF_BOOL FSDK_SetUnSpObjProcessHandler(UNSUPPORT_INFO *p_info);

#ifdef __cplusplus
}
#endif
