// Permanent deletion of indirect objects, for the functions of the layer that remove
// objects (annotation removal). May throw MuPDF errors: call it inside the boundary.
#pragma once

#include "engine/engine_internal.h"

// Deletes object p_number of the document for good when the number holds an object in use:
// its entry becomes free, so references to it resolve to nothing and the file's copy is
// never read again; MuPDF hands out new numbers above every number used, so it never comes
// back. Raises the document's generation. 1 when something was deleted.
int zo_delete_object_permanently(fz_context *p_ctx, ZoEngineDocument *p_document, int p_number);
