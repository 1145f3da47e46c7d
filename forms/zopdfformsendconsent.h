// The question before form data leave the machine, by HTTP or by e-mail: Allow, Always
// allow (which stops asking through the operation's setting) or No.
#pragma once

#include <QString>

class QWidget;

class ZoPDFFormSendConsent
{
public:
    // True when the data may go: the setting p_askKey is false, or the user allows. Return
    // answers No, so a keystroke meant for the form never sends anything.
    static bool ask(QWidget *p_parent, const QString &p_text, const QString &p_askKey);
};
