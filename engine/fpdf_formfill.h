// Forms: what kind of form a document carries. The form-fill environment joins this header
// later.
#pragma once

#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FORMTYPE_NONE 0
#define FORMTYPE_ACRO_FORM 1
// XFA forms are detected only; their pages render with their PDF content.
#define FORMTYPE_XFA_FULL 2
#define FORMTYPE_XFA_FOREGROUND 3

int FPDF_GetFormType(FPDF_DOCUMENT p_document);

#ifdef __cplusplus
}
#endif
