// The decision before an action: remembered, stored, or asked.
#include "forms/zopdfactionsecuritycheckwidget.h"

#include "app/zosettingvalue.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

ZoPDFActionSecurityCheckWidget::ZoPDFActionSecurityCheckWidget(QWidget *p_parent) : QWidget(p_parent) {}

ZoPDFActionSecurityCheckWidget::~ZoPDFActionSecurityCheckWidget() = default;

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

bool ZoPDFActionSecurityCheckWidget::checkAction(QWidget *p_parent, int p_kind, const QString &p_target,
                                                 ZoPDFDocumentView *p_documentView)
{
    if (p_kind < 1 || p_kind > 6)
        return false;
    // Any decision other than ask: allow for 1, deny for everything else.
    if (p_documentView) {
        const int remembered = p_documentView->rememberedActionDecision(p_kind);
        if (remembered != 0)
            return remembered == 1;
    }
    const int stored = zoSettingValue(settingsKey(p_kind)).toInt();
    if (stored != 0)
        return stored == 1;
    // The target comes from the document: shown as plain text, never as markup.
    const QString text = tr("An action was triggered by the current PDF document.") + QStringLiteral("\n\n")
                         + actionText(p_kind, p_target) + QStringLiteral("\n\n")
                         + tr("Do you want to allow the action to be executed?");
    QWidget *parent = p_parent ? p_parent->window() : nullptr;
    return execMessageBox(parent, tr("Warning"), text, ZoMessageBoxAllow | ZoMessageBoxCancel, ZoMessageBoxWarning,
                          QSize(0, 0), false, Qt::PlainText)
           == ZoMessageBoxAllow;
}
