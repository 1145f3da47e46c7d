// A tree view that announces drops.
#include "widgets/misc/zotreeview.h"

#include <QDropEvent>

// Brackets QTreeView's own drop handling with two signals carrying the same event, which listeners
// must not keep beyond the call.
ZoTreeView::ZoTreeView(QWidget *p_parent) : QTreeView(p_parent) {}

ZoTreeView::~ZoTreeView() = default;

void ZoTreeView::dropEvent(QDropEvent *p_event)
{
    if (!p_event)
        return;
    emit sPreDropEvent(p_event);
    QTreeView::dropEvent(p_event);
    emit sPostDropEvent(p_event);
}
