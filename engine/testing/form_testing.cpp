// Test hooks into the form-fill environment.
#include "engine/testing/form_testing.h"

#include "engine/engine_formfill.h"
#include "engine/engine_scripttrap.h"

extern "C" void ZoEngineTesting_SetScriptTimeLimit(int p_milliseconds)
{
    zo_form_set_time_limit(p_milliseconds);
}

// Only dictionaries and arrays are handed out; an object of another kind, such as a number or a
// name, gives null like a missing one. The caller must not drop the handle.
extern "C" void *ZoEngineTesting_LookupObject(FPDF_DOCUMENT p_document, int p_number)
{
    if (!p_document)
        return nullptr;
    return zo_engine_call<void *>(nullptr, FPDF_ERR_UNKNOWN, [&](fz_context *ctx) -> void * {
        pdf_obj *object = pdf_load_object(ctx, p_document->pdf, p_number);
        // The document's cross-reference keeps the object alive.
        pdf_drop_obj(ctx, object);
        return pdf_is_dict(ctx, object) || pdf_is_array(ctx, object) ? object : nullptr;
    });
}

extern "C" int ZoEngineTesting_ScriptTrapAvailable(void)
{
    return zo_script_trap_available() ? 1 : 0;
}

extern "C" int ZoEngineTesting_ScriptCollectorPause(FPDF_FORMHANDLE p_form)
{
    // A handle can exist without a state: ZoEngineTesting_NewFormHandle zeroes everything except
    // the document, so such a handle gives -1 here.
    if (!p_form || !p_form->state)
        return -1;
    return zo_script_trap_collector_pause(p_form->state->trap);
}
