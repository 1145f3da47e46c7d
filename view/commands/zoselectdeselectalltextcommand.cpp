// Selects or deselects all text of the document (200400, 200401).
#include "view/commands/zoselectdeselectalltextcommand.h"

#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

ZoSelectDeselectAllTextCommand::ZoSelectDeselectAllTextCommand(ZoCommandContext *p_context, bool p_selectAll)
    : ZoCommand(p_selectAll ? 200400 : 200401, p_context), selectAllValue(p_selectAll)
{
}

ZoSelectDeselectAllTextCommand::~ZoSelectDeselectAllTextCommand() = default;

int ZoSelectDeselectAllTextCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The text-selection tool keeps a selection of its own; it comes with the tools and
    // then takes these over while it is active.
    if (view->toolManager()->activeToolId() == 7)
        return ResultNothingDone;
    if (ZoPDFDocument *document = view->pdfDocument()) {
        if (selectAllValue)
            document->selectAllText();
        else
            document->clearTextSelection();
    }
    return ResultDone;
}
