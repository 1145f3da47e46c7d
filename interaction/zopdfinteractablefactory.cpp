// Subtype to interactable, and interactables to report entities and back.
#include "interaction/zopdfinteractablefactory.h"

#include "interaction/zopdflinkinteractable.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdflibrary.h"

#include <QHash>
#include <QMutexLocker>

namespace {
QHash<int, ZoPDFInteractableFactory::Maker> &makers()
{
    static QHash<int, ZoPDFInteractableFactory::Maker> table;
    return table;
}
} // namespace

QSharedPointer<ZoPDFInteractable> ZoPDFInteractableFactory::create(ZoPDFDocumentView *p_documentView,
                                                                   FPDF_ZOANNOTATION p_annotation,
                                                                   int p_pageIndex) const
{
    if (!p_documentView || !p_annotation || p_pageIndex < 0)
        return {};
    int subtype = 0;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        subtype = FPDFZoAnnot_GetSubtype(p_annotation);
    }
    switch (subtype) {
    case FPDF_ANNOT_LINK:
        return QSharedPointer<ZoPDFInteractable>(new ZoPDFLinkInteractable(p_documentView, p_annotation, p_pageIndex));
    default: {
        const auto found = makers().constFind(subtype);
        return found != makers().constEnd() ? (*found)(p_documentView, p_annotation, p_pageIndex)
                                            : QSharedPointer<ZoPDFInteractable>();
    }
    }
}

QSharedPointer<ZoPDFInteractable> ZoPDFInteractableFactory::createFromEntity(ZoPDFDocumentView *p_documentView,
                                                                             const ZoReportEntity *p_entity) const
{
    const auto *entity = dynamic_cast<const ZoFPDFZoAnnotationReportEntity *>(p_entity);
    return entity ? create(p_documentView, entity->annotation(), entity->pageIndex())
                  : QSharedPointer<ZoPDFInteractable>();
}

ZoReportEntity *ZoPDFInteractableFactory::reportEntity(const ZoPDFInteractable *p_object) const
{
    const auto *object = dynamic_cast<const ZoPDFAnnotationInteractable *>(p_object);
    return object ? new ZoFPDFZoAnnotationReportEntity(object->annotation(), object->pageIndex()) : nullptr;
}

void ZoPDFInteractableFactory::setMaker(int p_subtype, const Maker &p_maker)
{
    if (p_maker)
        makers().insert(p_subtype, p_maker);
    else
        makers().remove(p_subtype);
}
