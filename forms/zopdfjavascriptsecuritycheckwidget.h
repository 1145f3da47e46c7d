// The question asked before a document's JavaScript runs, decided like the questions
// before actions: what the document view remembers, then the setting, then the user.
#pragma once

#include <QWidget>

class ZoPDFDocumentView;

namespace Ui {
class ZoPDFJavaScriptSecurityCheckWidget;
}

class ZoPDFJavaScriptSecurityCheckWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoPDFJavaScriptSecurityCheckWidget(QWidget *p_parent = nullptr);
    ~ZoPDFJavaScriptSecurityCheckWidget() override;

    // Whether the document's JavaScript may run.
    static bool checkJavaScript(QWidget *p_parent, ZoPDFDocumentView *p_documentView);

    bool isCancelled() const { return cancelled; }
    bool isAllowChecked() const;
    int rememberIndex() const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    Ui::ZoPDFJavaScriptSecurityCheckWidget *ui;
    bool cancelled = true;
};
