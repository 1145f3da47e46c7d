// The gutter of the code editor, which paints the line numbers for it.
#pragma once

#include <QWidget>

class QCodeEditor;

class QLineNumberArea : public QWidget
{
    Q_OBJECT

public:
    // A child of p_editor, which paints it.
    explicit QLineNumberArea(QCodeEditor *p_editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *p_event) override;

private:
    QCodeEditor *editor;
};
