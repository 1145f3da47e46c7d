// The document base: the modified flag is announced only when it really changes, so tab
// texts and window titles redraw once per change.
#include "app/zodocument.h"

ZoDocument::ZoDocument() : QObject(nullptr) {}

ZoDocument::~ZoDocument() = default;

void ZoDocument::setModified(bool p_modified)
{
    if (modified == p_modified)
        return;
    modified = p_modified;
    emit sModifiedChanged(*this, p_modified);
}
