// Creates a bookmark for the current view of the document.
#include "view/commands/zocreatebookmarkfromviewcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"

// Asks the document view that serves as the command's context to create the bookmark, and takes no
// input of its own.
ZoCreateBookmarkFromViewCommand::ZoCreateBookmarkFromViewCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CreateBookmarkFromView, p_context)
{
}

ZoCreateBookmarkFromViewCommand::~ZoCreateBookmarkFromViewCommand() = default;

int ZoCreateBookmarkFromViewCommand::execute()
{
    // A run without a record is accepted; a record of another type is refused before the view is
    // looked up.
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    view->createBookmarkFromView();
    return ResultDone;
}
