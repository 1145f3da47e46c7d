// Type checks of a view command whose view operation is still to come.
#include "view/commands/zorotateviewcommand.h"

#include "view/zopdfdocumentsingleview.h"

ZoRotateViewCommand::ZoRotateViewCommand(ZoCommandContext *p_context, bool p_relative, bool p_counterClockwise, int p_angleIndex)
    : ZoCommand(p_relative ? (p_counterClockwise ? 100100 : 100101) : 100102 + p_angleIndex, p_context), relativeValue(p_relative), counterClockwiseValue(p_counterClockwise), angleIndexValue(p_angleIndex)
{
}

ZoRotateViewCommand::~ZoRotateViewCommand() = default;

int ZoRotateViewCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    if (!contextAs<ZoPDFDocumentSingleView>())
        return ResultWrongContext;
    return ResultNothingDone;
}
