// Copies the document's selected text to the clipboard.
#include "view/commands/zocopyselectedtexttoclipboardcommand.h"

#include "app/commands/zocommandids.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"

// Asks the document behind the view to copy its selected text.
ZoCopySelectedTextToClipboardCommand::ZoCopySelectedTextToClipboardCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CopySelectedText, p_context)
{
}

ZoCopySelectedTextToClipboardCommand::~ZoCopySelectedTextToClipboardCommand() = default;

int ZoCopySelectedTextToClipboardCommand::execute()
{
    // The record carries no data, so it may be left out; one of another type is still refused.
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // A view with no document copies nothing and still answers ResultDone.
    if (ZoPDFDocument *document = view->pdfDocument())
        document->copySelectedText();
    return ResultDone;
}
