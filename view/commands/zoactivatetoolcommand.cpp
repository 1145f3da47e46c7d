// Tool activation with its fallback to the hand tool.
#include "view/commands/zoactivatetoolcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftool.h"
#include "view/zopdftoolmanager.h"

// Switches the view's tool manager to one of two tools fixed at construction. Arguments are
// checked first and the context second, so a failed check returns its error code with the active
// tool unchanged.
ZoActivateToolCommand::ZoActivateToolCommand(ZoCommandContext *p_context, ZoPDFToolId p_toolId,
                                             ZoPDFToolId p_fallbackToolId)
    : ZoCommand(ZoCommandIds::activateTool(p_toolId), p_context), toolIdValue(p_toolId),
      fallbackToolIdValue(p_fallbackToolId)
{
}

ZoActivateToolCommand::~ZoActivateToolCommand() = default;

int ZoActivateToolCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The qualified name is needed because the local pointer hides the method. Without caller
    // arguments the checked state decides; fromData would still hold its default false.
    const bool on = ZoCommand::arguments() ? arguments->activate : isChecked();
    view->toolManager()->setActiveTool(on ? toolIdValue : fallbackToolIdValue);
    return ResultDone;
}
