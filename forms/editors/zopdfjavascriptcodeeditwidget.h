// The JavaScript editor: the window's content (the code editor with OK and Cancel) and the
// function that shows it modally and hands the script back only on OK.
#pragma once

#include <QString>
#include <QWidget>

class QCodeEditor;
class QPushButton;
class QShowEvent;

class ZoPDFJavaScriptCodeEditWidget : public QWidget
{
    Q_OBJECT

public:
    ZoPDFJavaScriptCodeEditWidget(QWidget *p_parent, const QString &p_text);

    // False only after OK was pressed.
    bool isCancelled() const { return cancelled; }
    QCodeEditor *codeEditor() const { return editor; }

protected:
    void showEvent(QShowEvent *p_event) override;

private slots:
    void onFirstShown();

private:
    void closeEditor();

    bool firstShown = false;
    bool cancelled = true;
    QPushButton *okButton = nullptr;
    QCodeEditor *editor = nullptr;
};

// Shows the editor for p_text in a modal window over p_parent's window and returns when the
// window has closed. p_cancelled becomes false, and p_text the edited script, only when the
// user pressed OK; any other way of closing leaves p_text as it was. Pages do not render and
// document scripts do not run meanwhile.
void execJavaScriptEditor(QWidget *p_parent, QString &p_text, bool &p_cancelled);
