// A plain-text editor for code: a fixed-pitch font, a gutter of line numbers and the current
// line underlaid.
#pragma once

#include <QPlainTextEdit>

class QLineNumberArea;
class QPaintEvent;
class QResizeEvent;

class QCodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QCodeEditor(QWidget *p_parent = nullptr);

    // Room for the digits of the highest line number (at least one) and a margin.
    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *p_event);

    QLineNumberArea *lineNumberArea() const { return numberArea; }

protected:
    void resizeEvent(QResizeEvent *p_event) override;

private slots:
    void updateLineNumberAreaWidth(int p_newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(QRect p_rect, int p_dy);

private:
    QLineNumberArea *numberArea;
};
