// The decision before an action: remembered, stored, or asked.
#include "forms/zopdfactionsecuritycheckwidget.h"

#include "app/zoiconloader.h"
#include "app/zosettingvalue.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "view/zopdfdocumentview.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include "ui_zopdfactionsecuritycheckwidget.h"

#include <QEventLoop>
#include <QPointer>

namespace {

// The kinds written by "for all kinds of actions", in the order they are written.
const int allKinds[] = {3, 4, 5, 1, 2, 6};

} // namespace

// Blocks the caller in a nested event loop until the window closes or is destroyed. The callback
// runs after the loop and before the window is deleted, so the caller must read the user's answers
// there and not after this function returns.
void zoRunSecurityQuestion(QWidget *p_parent, QWidget *p_content, const std::function<void()> &p_beforeDelete)
{
    QPointer<ZoCustomTitlebarWindow> window(new ZoCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr));
    p_content->setAutoFillBackground(true);
    window->setContentWidget(p_content);
    window->setWindowTitle(QCoreApplication::translate("ZoPDFActionSecurityCheckWidget", "Warning"));
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    // Input to the application's other windows is blocked, but the nested loop still delivers
    // timers and other events, so objects outside the question can change or vanish while it
    // waits.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    centerOnScreen(window);
    window->raise();
    window->activateWindow();
    QEventLoop loop;
    // The window always closes: whoever closes it, the question is over.
    QObject::connect(window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&loop](bool &) { loop.quit(); });
    // Covers a window deleted without sClosing, for instance together with its parent; without
    // this exec() would not return.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    p_beforeDelete();
    // The QPointer is null if the window has already been destroyed, and deleting null does
    // nothing.
    delete window.data();
}

ZoPDFActionSecurityCheckWidget::ZoPDFActionSecurityCheckWidget(QWidget *p_parent, int p_kind,
                                                               const QString &p_target)
    : QWidget(p_parent), ui(new Ui::ZoPDFActionSecurityCheckWidget)
{
    ui->setupUi(this);
    ui->okButton->setIcon(loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
    ui->cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    // The text includes the action's target. Left to detect the format itself, the label could
    // render tags in the target as markup instead of showing them as they are.
    ui->actionDescriptionLabel->setTextFormat(Qt::PlainText);
    ui->actionDescriptionLabel->setText(actionText(p_kind, p_target));
    // Return presses OK: with "Do not allow" chosen at first, a reflex keystroke refuses.
    ui->notAllowRadioButton->setChecked(true);
    ui->forAllCheckBox->setChecked(false);
    // Goes with remember index 0, where nothing is kept and "all kinds" has no meaning; choosing
    // another index enables the box.
    ui->forAllCheckBox->setEnabled(false);
}

ZoPDFActionSecurityCheckWidget::~ZoPDFActionSecurityCheckWidget()
{
    delete ui;
}

// Maps a kind to the setting that stores its decision. A new kind needs a case here and in
// actionText(), an entry in allKinds and a wider range check in checkAction().
QString ZoPDFActionSecurityCheckWidget::settingsKey(int p_kind)
{
    switch (p_kind) {
    case 1:
        return QStringLiteral("security/goto_action");
    case 2:
        return QStringLiteral("security/remote_goto_action");
    case 3:
        return QStringLiteral("security/uri_action");
    case 4:
        return QStringLiteral("security/launch_action");
    case 5:
        return QStringLiteral("security/named_action");
    case 6:
        return QStringLiteral("security/reset_form_action");
    default:
        return QString();
    }
}

// Kinds 1 and 6 ignore the target; the others show it below the sentence, after an empty line.
QString ZoPDFActionSecurityCheckWidget::actionText(int p_kind, const QString &p_target)
{
    const QString breaks = QStringLiteral("\n\n");
    switch (p_kind) {
    case 1:
        return tr("This action will jump to a location in this document.");
    case 2:
        return tr("This action will jump to a location in another PDF document:") + breaks + p_target;
    case 3:
        return tr("This action will open the following website in your browser:") + breaks + p_target;
    case 4:
        return tr("This action will open/launch the following file:") + breaks + p_target;
    case 5:
        return tr("This action will perform the following named application task:") + breaks + p_target;
    case 6:
        return tr("This action will reset certain form field. Data may get lost.");
    default:
        return QString();
    }
}

bool ZoPDFActionSecurityCheckWidget::isAllowChecked() const
{
    return ui->allowRadioButton->isChecked();
}

// As checkAction() reads it: 0 keeps nothing, 1 keeps the decision in the document view, 2 writes
// it to the settings.
int ZoPDFActionSecurityCheckWidget::rememberIndex() const
{
    return ui->rememberComboBox->currentIndex();
}

bool ZoPDFActionSecurityCheckWidget::isForAllChecked() const
{
    return ui->forAllCheckBox->isChecked();
}

void ZoPDFActionSecurityCheckWidget::on_okButton_clicked()
{
    // Set before closing, because closing ends the nested loop and the callback then reads this
    // flag.
    cancelled = false;
    window()->close();
}

void ZoPDFActionSecurityCheckWidget::on_cancelButton_clicked()
{
    cancelled = true;
    window()->close();
}

void ZoPDFActionSecurityCheckWidget::on_rememberComboBox_currentIndexChanged(int p_index)
{
    ui->forAllCheckBox->setEnabled(p_index > 0);
    // Clears the tick as well, so that it doesn't come back unnoticed when the user picks a
    // remember option again.
    if (p_index == 0)
        ui->forAllCheckBox->setChecked(false);
}

// Takes the first decision it finds: the one remembered by the view, then the stored setting, then
// the user's answer. In the first two 0 means undecided, while 1 (allow) and 2 (refuse) are the
// values written below.
bool ZoPDFActionSecurityCheckWidget::checkAction(QWidget *p_parent, int p_kind, const QString &p_target,
                                                 ZoPDFDocumentView *p_documentView)
{
    // Both suspenders last until the function returns, and so cover the nested event loop of the
    // question.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    // An unknown kind is refused without asking; it has neither a settings key nor a description.
    if (p_kind < 1 || p_kind > 6)
        return false;
    if (p_documentView) {
        const int remembered = p_documentView->rememberedActionDecision(p_kind);
        if (remembered != 0)
            return zoSecurityDecisionAllows(remembered);
    }
    // A missing or non-numeric value converts to 0 and so leads to the question.
    const int stored = zoSettingValue(settingsKey(p_kind)).toInt();
    if (stored != 0)
        return zoSecurityDecisionAllows(stored);

    // The view may go while the question waits (its document closed meanwhile).
    QPointer<ZoPDFDocumentView> view(p_documentView);
    auto *question = new ZoPDFActionSecurityCheckWidget(nullptr, p_kind, p_target);
    // Stays false when the question is cancelled, so cancelling refuses this action and remembers
    // nothing.
    bool allowed = false;
    zoRunSecurityQuestion(p_parent, question, [&] {
        if (question->isCancelled())
            return;
        allowed = question->isAllowChecked();
        // A refusal is remembered just like a permission: "Do not allow" with a remember option
        // stores 2, and later actions of that kind are then refused without a question.
        const int decision = allowed ? 1 : 2;
        const int remember = question->rememberIndex();
        if (remember == 0)
            return;
        // With remember index 2 and a refusal, a ticked box writes 2 under all six keys; unticked,
        // only the key of p_kind gets it.
        if (question->isForAllChecked()) {
            for (int kind : allKinds) {
                // If the view has gone meanwhile, nothing is remembered for index 1, but the
                // answer still decides the current action.
                if (remember == 1 && view)
                    view->setRememberedActionDecision(kind, decision);
                else if (remember == 2)
                    zoSetSettingValue(settingsKey(kind), decision);
            }
        } else if (remember == 1 && view) {
            view->setRememberedActionDecision(p_kind, decision);
        } else if (remember == 2) {
            zoSetSettingValue(settingsKey(p_kind), decision);
        }
    });
    return allowed;
}
