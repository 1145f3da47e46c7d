// The question before form data leave the machine.
#include "forms/zopdfformsendconsent.h"

#include "app/zosettingvalue.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QCoreApplication>

bool ZoPDFFormSendConsent::ask(QWidget *p_parent, const QString &p_text, const QString &p_askKey)
{
    if (!zoSettingValue(p_askKey).toBool())
        return true;
    // The text names addresses taken from the document: never read as markup.
    auto *box = new ZoMessageBox(p_parent, QCoreApplication::translate("ZoPDFFormSendConsent", "Warning"), p_text,
                                 ZoMessageBoxAllow | ZoMessageBoxAlwaysAllow | ZoMessageBoxNo, ZoMessageBoxWarning,
                                 QSize(0, 0), false, Qt::PlainText);
    box->setDefaultButton(ZoMessageBoxNo);
    const int answer = execMessageBox(box);
    if (answer == ZoMessageBoxAlwaysAllow)
        zoSetSettingValue(p_askKey, false);
    return answer == ZoMessageBoxAllow || answer == ZoMessageBoxAlwaysAllow;
}
