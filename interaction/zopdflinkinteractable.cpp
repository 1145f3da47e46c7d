// Following a link.
#include "interaction/zopdflinkinteractable.h"

#include "engine/fpdf_doc.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfactionorigin.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMutexLocker>

ZoPDFLinkInteractable::ZoPDFLinkInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                             int p_pageIndex)
    : ZoPDFAnnotationInteractable(p_documentView, p_annotation, p_pageIndex)
{
    closeHandles = false;
}

ZoPDFLinkInteractable::~ZoPDFLinkInteractable() = default;

void ZoPDFLinkInteractable::activate(ZoPDFDocumentSingleView *p_view)
{
    FPDF_DOCUMENT document = engineDocument();
    if (!p_view || !document)
        return;
    FPDF_LINK link = nullptr;
    FPDF_ACTION action = nullptr;
    ZoPDFDestination destination;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        link = FPDFZoAnnot_GetLink(annotation());
        if (!link)
            return;
        action = FPDFLink_GetAction(link);
        if (!action) {
            if (FPDF_DEST dest = FPDFLink_GetDest(document, link))
                destination = ZoPDFDestination::fromEngine(document, dest);
        }
    }
    // Outside the lock: the executor asks its security question in an event loop of its own.
    if (action) {
        const ZoPDFActionOrigin origin = ZoPDFActionOrigin::fromLink(link);
        p_view->executeAction(action, &origin);
    } else if (destination.isValid()) {
        p_view->goToDestination(destination);
    }
}
