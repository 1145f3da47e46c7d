// Turning a single view by a quarter turn or to a fixed angle.
#include "view/commands/zorotateviewcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

namespace {

// Serves relative turns and fixed angles with one class: the constructor's values pick the command
// id here and are kept, and execute() reads the same values to choose the call on the view.
ZoCommandId rotationId(bool p_relative, bool p_counterClockwise, int p_angleIndex)
{
    // The relative flag decides first: (true, true, 3) gives RotateCounterClockwise and the 3
    // plays no part.
    if (p_relative)
        return p_counterClockwise ? ZoCommandIds::RotateCounterClockwise : ZoCommandIds::RotateClockwise;
    return ZoCommandIds::rotateTo(p_angleIndex);
}

} // namespace

ZoRotateViewCommand::ZoRotateViewCommand(ZoCommandContext *p_context, bool p_relative, bool p_counterClockwise,
                                         int p_angleIndex)
    : ZoCommand(rotationId(p_relative, p_counterClockwise, p_angleIndex), p_context), relativeValue(p_relative),
      counterClockwiseValue(p_counterClockwise), angleIndexValue(p_angleIndex)
{
}

ZoRotateViewCommand::~ZoRotateViewCommand() = default;

int ZoRotateViewCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    // Tests in the same order as rotationId(), so that the action always matches the id.
    if (relativeValue)
        view->rotateBy(counterClockwiseValue);
    else
        view->setRotation(angleIndexValue);
    return ResultDone;
}
