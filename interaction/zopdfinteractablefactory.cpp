// Subtype to interactable, and interactables to report entities and back.
#include "interaction/zopdfinteractablefactory.h"

#include "interaction/zopdfcommentinkinteractable.h"
#include "interaction/zopdfcommentlineinteractable.h"
#include "interaction/zopdfcommentpolyinteractable.h"
#include "interaction/zopdfcommentsquareellipseinteractable.h"
#include "interaction/zopdfcommentstampinteractable.h"
#include "interaction/zopdfcommenttextmarkupinteractable.h"
#include "interaction/zopdfcommenttextnoteinteractable.h"
#include "interaction/zopdflinkinteractable.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdflibrary.h"

#include <QHash>
#include <QMutexLocker>

namespace {
// Holds the makers that setMaker registers, keyed by annotation subtype. The table is a local
// static, so it is built at the first call and a setMaker run during static initialisation already
// finds it.
QHash<int, ZoPDFInteractableFactory::Maker> &makers()
{
    static QHash<int, ZoPDFInteractableFactory::Maker> table;
    return table;
}

// An interactable class must have a constructor taking view, annotation and page in this order to
// be made here.
template <class Interactable>
QSharedPointer<ZoPDFInteractable> make(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                       int p_pageIndex)
{
    return QSharedPointer<ZoPDFInteractable>(new Interactable(p_documentView, p_annotation, p_pageIndex));
}

} // namespace

// Works in three stages: the subtype is read from the engine, a registered maker for it is looked
// up, and the switch decides when there is none.
QSharedPointer<ZoPDFInteractable> ZoPDFInteractableFactory::create(ZoPDFDocumentView *p_documentView,
                                                                   FPDF_ZOANNOTATION p_annotation,
                                                                   int p_pageIndex) const
{
    if (!p_documentView || !p_annotation || p_pageIndex < 0)
        return {};
    int subtype = 0;
    bool stateNote = false;
    {
        // The lock covers just the two engine reads. It is released before a maker or constructor
        // runs, so one that takes the engine mutex itself does not find it already held by this
        // call.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        subtype = FPDFZoAnnot_GetSubtype(p_annotation);
        // The engine is asked about the state for text annotations alone; for other subtypes the
        // flag stays false.
        stateNote = subtype == FPDF_ANNOT_TEXT && FPDFZoAnnot_IsStateAnnot(p_annotation);
    }
    // A registered maker wins over the switch and its result is returned as it is, even when null.
    // One registered for FPDF_ANNOT_TEXT also gets the state notes, because stateNote is looked at
    // later.
    const auto found = makers().constFind(subtype);
    if (found != makers().constEnd())
        return (*found)(p_documentView, p_annotation, p_pageIndex);
    switch (subtype) {
    case FPDF_ANNOT_LINK:
        return make<ZoPDFLinkInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_TEXT:
        // Review-state notes belong to their comment and are never picked on their own.
        return stateNote ? QSharedPointer<ZoPDFInteractable>()
                         : make<ZoPDFCommentTextNoteInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_LINE:
        return make<ZoPDFCommentLineInteractable>(p_documentView, p_annotation, p_pageIndex);
    // Both subtypes share one class, which is not told the subtype and gets the annotation itself.
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
        return make<ZoPDFCommentSquareEllipseInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE:
        return make<ZoPDFCommentPolyInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
        return make<ZoPDFCommentTextMarkupInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_STAMP:
        return make<ZoPDFCommentStampInteractable>(p_documentView, p_annotation, p_pageIndex);
    case FPDF_ANNOT_INK:
        return make<ZoPDFCommentInkInteractable>(p_documentView, p_annotation, p_pageIndex);
    default:
        return {};
    }
}

QSharedPointer<ZoPDFInteractable> ZoPDFInteractableFactory::createFromEntity(ZoPDFDocumentView *p_documentView,
                                                                             const ZoReportEntity *p_entity) const
{
    // The cast gives null both for a null entity and for one of another kind. An entity holding a
    // null annotation or page -1 passes the cast and is turned away by the checks of create.
    const auto *entity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(p_entity);
    return entity ? create(p_documentView, entity->annotation(), entity->pageIndex())
                  : QSharedPointer<ZoPDFInteractable>();
}

// Going through an entity and back with createFromEntity gives a new interactable, not the old
// one, so the results have to be compared with isSame and not by pointer.
ZoReportEntity *ZoPDFInteractableFactory::reportEntity(const ZoPDFInteractable *p_object) const
{
    const auto *object = dynamic_cast<const ZoPDFAnnotationInteractable *>(p_object);
    return object ? new ZoFPDFZoAnnotationReportEntity(object->annotation(), object->pageIndex()) : nullptr;
}

void ZoPDFInteractableFactory::setMaker(int p_subtype, const Maker &p_maker)
{
    // A second maker for the same subtype replaces the first. Interactables already made are not
    // affected.
    if (p_maker)
        makers().insert(p_subtype, p_maker);
    else
        makers().remove(p_subtype);
}
