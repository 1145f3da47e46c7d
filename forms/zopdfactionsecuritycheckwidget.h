// The question asked before an action of a document runs: jumps, other files, web
// addresses, named tasks and form resets. The decision comes from what the document view
// remembers, then from the kind's setting, and only then from the user, who may have it
// remembered for the document, for ever, and for all kinds at once.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ZoPDFDocumentView;

namespace Ui {
class ZoPDFActionSecurityCheckWidget;
}

class ZoPDFActionSecurityCheckWidget : public QWidget
{
    Q_OBJECT

public:
    // p_kind: 1 go-to, 2 remote go-to, 3 URI, 4 launch, 5 named task, 6 form reset;
    // p_target is what the action reaches, shown under the kind's text.
    ZoPDFActionSecurityCheckWidget(QWidget *p_parent, int p_kind, const QString &p_target);
    ~ZoPDFActionSecurityCheckWidget() override;

    // Whether an action of p_kind may run; asks only when neither the document view nor
    // the settings have decided.
    static bool checkAction(QWidget *p_parent, int p_kind, const QString &p_target, ZoPDFDocumentView *p_documentView);

    // The setting that stores the decision of a kind; empty outside 1 to 6.
    static QString settingsKey(int p_kind);
    // What the question says about a kind of action and its target.
    static QString actionText(int p_kind, const QString &p_target);

    // False until OK is pressed: Cancel, Esc and the title bar's close all refuse.
    bool isCancelled() const { return cancelled; }
    bool isAllowChecked() const;
    int rememberIndex() const;
    bool isForAllChecked() const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_rememberComboBox_currentIndexChanged(int p_index);

private:
    Ui::ZoPDFActionSecurityCheckWidget *ui;
    bool cancelled = true;
};

// Shows p_content in an application-modal title-bar window titled "Warning" over
// p_parent's window and waits until the window closes, however it is closed. The window,
// and p_content with it, is deleted before this returns.
void zoRunSecurityQuestion(QWidget *p_parent, QWidget *p_content, const std::function<void()> &p_beforeDelete);

// The answer of a decision value that is not "ask": only 1 allows; 2 and any unknown value
// deny.
inline bool zoSecurityDecisionAllows(int p_decision)
{
    return p_decision == 1;
}
