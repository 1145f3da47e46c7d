// Identity and rectangle of an annotation's interactable.
#include "interaction/zopdfannotationinteractable.h"

#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentview.h"

#include <QMutexLocker>

ZoPDFAnnotationInteractable::ZoPDFAnnotationInteractable(ZoPDFDocumentView *p_documentView,
                                                         FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFInteractable(p_documentView, p_pageIndex), annot(p_annotation)
{
}

ZoPDFAnnotationInteractable::~ZoPDFAnnotationInteractable() = default;

FPDF_DOCUMENT ZoPDFAnnotationInteractable::engineDocument() const
{
    ZoPDFDocumentView *view = documentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

QRectF ZoPDFAnnotationInteractable::boundingRect() const
{
    FS_RECTF rect{};
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        if (!annot || !FPDFZoAnnot_GetRect(annot, &rect))
            return QRectF();
    }
    return QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
}

bool ZoPDFAnnotationInteractable::isSame(const ZoPDFInteractable *p_other) const
{
    const auto *other = dynamic_cast<const ZoPDFAnnotationInteractable *>(p_other);
    return other && other->annot == annot && other->pageIndex() == pageIndex();
}
