// The code editor's gutter.
#include "forms/editors/qlinenumberarea.h"

#include "forms/editors/qcodeeditor.h"

// Passes its size and painting on to the editor, which knows the blocks and their positions; the
// editor must outlive it, as its parent does.
QLineNumberArea::QLineNumberArea(QCodeEditor *p_editor) : QWidget(p_editor), editor(p_editor)
{
}

QSize QLineNumberArea::sizeHint() const
{
    return QSize(editor->lineNumberAreaWidth(), 0);
}

void QLineNumberArea::paintEvent(QPaintEvent *p_event)
{
    editor->lineNumberAreaPaintEvent(p_event);
}
