// The decision before document JavaScript runs.
#include "forms/zopdfjavascriptsecuritycheckwidget.h"

#include "app/zoiconloader.h"
#include "app/zosettingvalue.h"
#include "forms/zopdfactionsecuritycheckwidget.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "view/zopdfdocumentview.h"

#include "ui_zopdfjavascriptsecuritycheckwidget.h"

#include <QPointer>

namespace {

// Decides whether a document's JavaScript may run and stores the answer where the user wants it
// kept. checkJavaScript takes the first non-zero decision, from the view and then from this
// setting, and shows the widget only when both are 0. A decision is written as 1 for allow and 2
// for refuse. The button slots just record OK or Cancel and close the window, and the callback
// reads the choice.
const QString settingsKey = QStringLiteral("security/javascript");

} // namespace

ZoPDFJavaScriptSecurityCheckWidget::ZoPDFJavaScriptSecurityCheckWidget(QWidget *p_parent)
    : QWidget(p_parent), ui(new Ui::ZoPDFJavaScriptSecurityCheckWidget)
{
    // setupUi also connects the on_..._clicked slots by name, so renaming a slot or its button
    // breaks the link without a compile error.
    ui->setupUi(this);
    ui->okButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    ui->cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    // Return presses OK: with "Do not allow" chosen at first, a reflex keystroke refuses.
    ui->notAllowRadioButton->setChecked(true);
}

ZoPDFJavaScriptSecurityCheckWidget::~ZoPDFJavaScriptSecurityCheckWidget()
{
    delete ui;
}

bool ZoPDFJavaScriptSecurityCheckWidget::isAllowChecked() const
{
    return ui->allowRadioButton->isChecked();
}

int ZoPDFJavaScriptSecurityCheckWidget::rememberIndex() const
{
    return ui->rememberComboBox->currentIndex();
}

void ZoPDFJavaScriptSecurityCheckWidget::on_okButton_clicked()
{
    cancelled = false;
    window()->close();
}

void ZoPDFJavaScriptSecurityCheckWidget::on_cancelButton_clicked()
{
    cancelled = true;
    window()->close();
}

bool ZoPDFJavaScriptSecurityCheckWidget::checkJavaScript(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
{
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    if (p_documentView) {
        const int remembered = p_documentView->rememberedJavaScriptDecision();
        if (remembered != 0)
            return zoSecurityDecisionAllows(remembered);
    }
    const int stored = zoSettingValue(settingsKey).toInt();
    if (stored != 0)
        return zoSecurityDecisionAllows(stored);

    // The view may be destroyed while the question is open. The pointer is then null and nothing
    // is remembered in it.
    QPointer<ZoPDFDocumentView> view(p_documentView);
    auto *question = new ZoPDFJavaScriptSecurityCheckWidget;
    bool allowed = false;
    zoRunSecurityQuestion(p_parent, question, [&] {
        // cancelled starts as true, so closing the window without OK refuses and stores nothing.
        if (question->isCancelled())
            return;
        allowed = question->isAllowChecked();
        const int decision = allowed ? 1 : 2;
        // Index 1 keeps the decision in the view, 2 in the settings, and any other index applies
        // it just this once.
        if (question->rememberIndex() == 1 && view)
            view->setRememberedJavaScriptDecision(decision);
        else if (question->rememberIndex() == 2)
            zoSetSettingValue(settingsKey, decision);
    });
    return allowed;
}
