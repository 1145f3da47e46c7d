// Makes the interactable that stands for an annotation: links for now; every other subtype
// has none yet and gives null, which callers treat as nothing there.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QSharedPointer>

class ZoPDFDocumentView;
class ZoPDFInteractable;

class ZoPDFInteractableFactory
{
public:
    // Null for a null view or annotation, a negative page or a subtype without interactable.
    QSharedPointer<ZoPDFInteractable> create(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                             int p_pageIndex) const;
};
