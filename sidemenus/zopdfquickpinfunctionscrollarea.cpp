// The pinned list's scroll area.
#include "sidemenus/zopdfquickpinfunctionscrollarea.h"

#include "widgets/misc/zouiscale.h"

#include <QLayout>

ZoPDFQuickPinFunctionScrollArea::ZoPDFQuickPinFunctionScrollArea(QWidget *p_parent) : QScrollArea(p_parent)
{
}

ZoPDFQuickPinFunctionScrollArea::~ZoPDFQuickPinFunctionScrollArea() = default;

// Gives -1 when there is no inner widget or no layout, which leaves Qt's own height in the hints;
// 0 means an empty list and collapses the area.
int ZoPDFQuickPinFunctionScrollArea::entryCount() const
{
    const QWidget *inner = widget();
    return inner && inner->layout() ? inner->layout()->count() : -1;
}

QSize ZoPDFQuickPinFunctionScrollArea::minimumSizeHint() const
{
    QSize hint = QAbstractScrollArea::minimumSizeHint();
    const int count = entryCount();
    if (count >= 0)
        hint.setHeight(count > 0 ? uiScaled(28, this) : 0);
    return hint;
}

QSize ZoPDFQuickPinFunctionScrollArea::sizeHint() const
{
    QSize hint = QAbstractScrollArea::minimumSizeHint();
    const int count = entryCount();
    // One row is scaled first and then multiplied, so the total matches entries that each scale
    // their 28 by themselves.
    if (count >= 0)
        hint.setHeight(count * uiScaled(28, this));
    return hint;
}
