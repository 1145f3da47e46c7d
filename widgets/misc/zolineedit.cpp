// A line edit that selects its text on focus.
#include "widgets/misc/zolineedit.h"

#include <QTimer>

ZoLineEdit::ZoLineEdit(QWidget *p_parent) : QLineEdit(p_parent) {}

ZoLineEdit::~ZoLineEdit() = default;

void ZoLineEdit::focusInEvent(QFocusEvent *p_event)
{
    QLineEdit::focusInEvent(p_event);
    // After the mouse press that gave the focus, which would otherwise place the cursor
    // and drop the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
