// Makes the interactable that stands for an annotation, and turns interactables into the
// entities of change reports and back. Links and comments have theirs; a subtype without an
// interactable gives null, which callers treat as nothing there.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QSharedPointer>

#include <functional>

class ZoPDFDocumentView;
class ZoPDFInteractable;
class ZoReportEntity;

class ZoPDFInteractableFactory
{
public:
    typedef std::function<QSharedPointer<ZoPDFInteractable>(ZoPDFDocumentView *, FPDF_ZOANNOTATION, int)> Maker;

    // Null for a null view or annotation, a negative page or a subtype without interactable.
    QSharedPointer<ZoPDFInteractable> create(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                             int p_pageIndex) const;
    // create for an annotation entity; null for any other entity and for an annotation that
    // no longer exists.
    QSharedPointer<ZoPDFInteractable> createFromEntity(ZoPDFDocumentView *p_documentView,
                                                       const ZoReportEntity *p_entity) const;
    // A new annotation entity (the report that receives it takes it over); null for an
    // object that stands for no annotation.
    ZoReportEntity *reportEntity(const ZoPDFInteractable *p_object) const;

    // Makes the interactables of a subtype with p_maker instead of this library's own (an
    // empty function takes it back): for interactables defined outside this library, such
    // as the stand-ins of tests.
    static void setMaker(int p_subtype, const Maker &p_maker);
};
