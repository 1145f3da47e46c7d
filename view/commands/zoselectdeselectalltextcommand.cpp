// Selects or deselects all text of the document.
#include "view/commands/zoselectdeselectalltextcommand.h"

#include "app/commands/zocommandids.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftextselecttoolinterface.h"
#include "view/zopdftoolmanager.h"

namespace {

// Sends the request to whichever object keeps the selection: the active text-selection tool, or
// else the document itself. The constructor's flag sets both the command id and the direction, so
// one class serves both commands.
constexpr ZoPDFToolId TextSelectToolId = 7;

} // namespace

ZoSelectDeselectAllTextCommand::ZoSelectDeselectAllTextCommand(ZoCommandContext *p_context, bool p_selectAll)
    : ZoCommand(p_selectAll ? ZoCommandIds::SelectAllText : ZoCommandIds::DeselectAllText, p_context),
      selectAllValue(p_selectAll)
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
    // The text-selection tool keeps a selection of its own, which it must hear of.
    ZoPDFToolManager *tools = view->toolManager();
    auto *select = dynamic_cast<ZoPDFTextSelectToolInterface *>(tools->activeTool());
    // Both the id and the interface must match; if either fails, the request goes to the document.
    // The cast gives null when no tool is active.
    if (tools->activeToolId() == TextSelectToolId && select) {
        if (selectAllValue)
            select->selectAll();
        else
            select->clearSelection();
    } else if (ZoPDFDocument *document = view->pdfDocument()) {
        if (selectAllValue)
            document->selectAllText();
        else
            document->clearTextSelection();
    }
    // Also reached when there is neither a matching tool nor a document, so ResultDone does not
    // prove that a selection changed.
    return ResultDone;
}
