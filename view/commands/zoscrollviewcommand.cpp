// Scrolling a single view by one step of its vertical scroll bar.
#include "view/commands/zoscrollviewcommand.h"

#include "view/zopdfdocumentsingleview.h"

#include <QAbstractSlider>

ZoScrollViewCommand::ZoScrollViewCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(100600 + p_variant, p_context), variantValue(p_variant)
{
}

ZoScrollViewCommand::~ZoScrollViewCommand() = default;

int ZoScrollViewCommand::execute()
{
    if (ZoCommand::arguments())
        return ResultWrongArguments;
    ZoPDFDocumentSingleView *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    view->scrollBarAction(false, variantValue == 0 ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub,
                          0, 0, 0, 0);
    return ResultDone;
}
