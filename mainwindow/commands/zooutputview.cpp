// Preparing a view's document for saving or printing.
#include "mainwindow/commands/zooutputview.h"

#include "mainwindow/zomainwidget.h"
#include "pdf/zopdfdocument.h"
#include "view/commands/zopdfdocumentviewarguments.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfinteractionmanagerinterface.h"

// Picks the view, clears the interaction manager's selection and the document's text selection,
// and only then asks for the repaint. A missing record, view or document gives null before
// anything is changed, while a missing interaction manager is merely skipped. p_mainWidget is used
// only when the view does not come from the arguments.
ZoPDFDocumentView *ZoOutputView::prepare(ZoMainWidget *p_mainWidget, bool p_fromArguments,
                                         const ZoPDFDocumentViewArguments *p_given)
{
    ZoPDFDocumentView *view = nullptr;
    if (p_fromArguments)
        view = p_given ? p_given->documentView : nullptr;
    else
        view = p_mainWidget->activePDFDocumentView();
    ZoPDFDocument *document = view ? view->pdfDocument() : nullptr;
    if (!document)
        return nullptr;
    if (ZoPDFInteractionManagerInterface *interaction = view->interactionManager())
        interaction->clearSelection();
    document->clearTextSelection();
    view->requestRepaint(true, false);
    return view;
}
