// Subtype to interactable.
#include "interaction/zopdfinteractablefactory.h"

#include "interaction/zopdflinkinteractable.h"
#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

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
    default:
        return {};
    }
}
