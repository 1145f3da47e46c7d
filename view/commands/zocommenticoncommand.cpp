// Sets the note icon of the text-note tool or the selected note.
#include "view/commands/zocommenticoncommand.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolmanager.h"

// Feeds an icon number to the comment formatting of a document view. The number comes from a
// caller's record if there is one, otherwise from the command's custom data, and a wrong record or
// context ends the run before anything changes.
ZoCommentIconCommand::ZoCommentIconCommand(ZoCommandContext *p_context)
    : ZoCommand(ZoCommandIds::CommentIcon, p_context)
{
}

ZoCommentIconCommand::~ZoCommentIconCommand() = default;

int ZoCommentIconCommand::execute()
{
    Arguments fromData;
    Arguments *arguments = argumentsOr(&fromData);
    if (!arguments)
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The local variable hides the base method of the same name, hence the qualifier.
    if (!ZoCommand::arguments()) {
        ZoCommandDataValue::readInt(customData(), ZoCommandDataKeys::Icon, &arguments->icon);
    }
    view->changeCommentFormatting([&](ZoPDFCommentToolFormatting &p_formatting) {
        p_formatting.setIcon(arguments->icon);
    });
    return ResultDone;
}
