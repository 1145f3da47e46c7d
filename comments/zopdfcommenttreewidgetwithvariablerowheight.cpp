// The comments panel's tree, keeping the row width of its delegate in step with its own.
#include "comments/zopdfcommenttreewidgetwithvariablerowheight.h"

#include "comments/zopdfcommentitemdelegate.h"

#include <QAbstractItemModel>
#include <QResizeEvent>

// On each resize the delegate first gets the new row width and then the view lays its rows out
// again, so that row heights follow the width.
ZoPDFCommentTreeWidgetWithVariableRowHeight::ZoPDFCommentTreeWidgetWithVariableRowHeight(QWidget *p_parent)
    : ZoTreeWidget(p_parent)
{
}

ZoPDFCommentTreeWidgetWithVariableRowHeight::~ZoPDFCommentTreeWidgetWithVariableRowHeight() = default;

void ZoPDFCommentTreeWidgetWithVariableRowHeight::relayoutRows(QAbstractItemView *p_view)
{
    // A null view, or one without a model, is left alone.
    if (QAbstractItemModel *model = p_view ? p_view->model() : nullptr)
        emit model->layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

void ZoPDFCommentTreeWidgetWithVariableRowHeight::resizeEvent(QResizeEvent *p_event)
{
    ZoTreeWidget::resizeEvent(p_event);
    // Rows get 20 pixels less than the new width, but not below 0: 300 gives 280, 15 gives 0.
    if (auto *delegate = qobject_cast<ZoPDFCommentItemDelegate *>(itemDelegate()))
        delegate->setRowWidth(std::max(p_event->size().width() - 20, 0));
    relayoutRows(this);
}
