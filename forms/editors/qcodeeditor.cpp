// The code editor with its line-number gutter.
#include "forms/editors/qcodeeditor.h"

#include "forms/editors/qlinenumberarea.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace {

// Draws a code editor whose line numbers sit in a child widget beside the text. The viewport's
// left margin frees the room, resizeEvent puts the gutter there, and the gutter hands its paint
// events back to lineNumberAreaPaintEvent. Signals for the block count, repaints and the cursor
// keep margin, gutter and line highlight in step with the text.
const QColor currentLineColor(255, 238, 201);
const QColor gutterColor(128, 176, 255);
const QColor numberColor(32, 64, 160);

} // namespace

QCodeEditor::QCodeEditor(QWidget *p_parent) : QPlainTextEdit(p_parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    numberArea = new QLineNumberArea(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QCodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &QCodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QCodeEditor::highlightCurrentLine);
    // The signals above report changes, so the first margin and highlight are set by hand.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    highlightCurrentLine();
}

int QCodeEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    // One digit more for each division by ten: 120 blocks go 120, 12, 1 and give 3 digits.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    return 6 + digits * fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void QCodeEditor::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void QCodeEditor::updateLineNumberArea(QRect p_rect, int p_dy)
{
    // When the text scrolls, the gutter's pixels move by the same distance; otherwise just the
    // strip beside the repainted text is redrawn.
    if (p_dy)
        numberArea->scroll(0, p_dy);
    else
        numberArea->update(0, p_rect.y(), numberArea->width(), p_rect.height());
    if (p_rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void QCodeEditor::resizeEvent(QResizeEvent *p_event)
{
    QPlainTextEdit::resizeEvent(p_event);
    const QRect contents = contentsRect();
    numberArea->setGeometry(QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

void QCodeEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(currentLineColor);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        // Without a selection the full-width property underlays the cursor's whole line.
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    setExtraSelections(selections);
}

void QCodeEditor::lineNumberAreaPaintEvent(QPaintEvent *p_event)
{
    QPainter painter(numberArea);
    painter.fillRect(p_event->rect(), gutterColor);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    // Block positions are in document coordinates; the content offset turns them into viewport
    // ones.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    painter.setPen(numberColor);
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= p_event->rect().bottom()) {
        // A hidden block is not drawn but still counted, so later numbers stay right.
        if (block.isVisible() && bottom >= p_event->rect().top())
            painter.drawText(0, top, numberArea->width() - 3, lineHeight, Qt::AlignRight, QString::number(number));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
        ++number;
    }
}
