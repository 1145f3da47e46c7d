// Scrolling a single view by one step of its vertical scroll bar.
#include "view/commands/zoscrollviewcommand.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentsingleview.h"

#include <QAbstractSlider>

// Turns the variant, which is also the offset of the command id from ScrollBase, into one single
// step of the view's vertical scroll bar.
ZoScrollViewCommand::ZoScrollViewCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::ScrollBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoScrollViewCommand::~ZoScrollViewCommand() = default;

int ZoScrollViewCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentSingleView *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    // Only 0 is tested: it adds a step and so moves down, while any other variant subtracts one
    // and moves up.
    view->scrollBarAction(false, variantValue == 0 ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub,
                          0, 0, 0, 0);
    return ResultDone;
}
