// Test hooks into the form-fill environment.
#pragma once

#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"

#ifdef __cplusplus
extern "C" {
#endif

// The time one script run may take, in milliseconds; 0 restores the program's limit.
void ZoEngineTesting_SetScriptTimeLimit(int p_milliseconds);

// Whether a script that loops without calling anything can be stopped in this build.
int ZoEngineTesting_ScriptTrapAvailable(void);

// The form's interpreter's collector pause counter: 0 when its collector may run; -1 when
// the time-limit trap is unavailable for it.
int ZoEngineTesting_ScriptCollectorPause(FPDF_FORMHANDLE p_form);

// The indirect object with the number, resolved, as a borrowed handle; null when none.
void *ZoEngineTesting_LookupObject(FPDF_DOCUMENT p_document, int p_number);

#ifdef __cplusplus
}
#endif
