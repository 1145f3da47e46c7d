// The program's text question: an explanation above a one-line field, a password field or
// a several-line text area, with OK and Cancel.
#pragma once

#include "widgets/window/zocustomtitlebarwindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ZoMessageInputBox : public ZoCustomTitlebarWindow
{
    Q_OBJECT

public:
    // p_lines below 1 mean 3; a negative p_maxLength means no limit. A several-line box
    // has no password mode.
    ZoMessageInputBox(QWidget *p_parent, const QString &p_title, const QString &p_text, const QString &p_initialText,
                      bool p_multiLine = false, int p_lines = -1, int p_maxLength = -1,
                      Qt::TextFormat p_textFormat = Qt::AutoText, bool p_password = false,
                      bool p_showPasswordSwitch = false);
    ~ZoMessageInputBox() override;

    // 1 (cancelled) until OK is pressed, then 0.
    int result() const { return pressed; }
    // The text taken from the field when OK was pressed; empty otherwise.
    QString text() const { return enteredText; }
    QLineEdit *lineEdit() const { return line; }
    QPlainTextEdit *plainTextEdit() const { return area; }
    QPushButton *okButton() const { return ok; }
    QPushButton *cancelButton() const { return cancel; }
    QPushButton *passwordSwitch() const { return visibilitySwitch; }

private slots:
    void onMessageTextEditTextChanged();
    void onOkButtonClicked();
    void onCancelButtonClicked();
    void onPasswordVisibleSwitchClicked(bool p_checked);

private:
    int pressed = 1;
    QString enteredText;
    QPlainTextEdit *area = nullptr;
    QLineEdit *line = nullptr;
    int maxLength = -1;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *visibilitySwitch = nullptr;
};
