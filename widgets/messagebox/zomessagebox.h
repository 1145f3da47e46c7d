// The program's message window: a text with an optional icon, a row of buttons chosen by
// flags, an optional scroll area and an optional "Do not show again" check box. Shown
// application-modal in the program's own title-bar window.
#pragma once

#include "widgets/window/zocustomtitlebarwindow.h"

#include <QHash>
#include <QSize>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

enum ZoMessageBoxButton
{
    ZoMessageBoxOk = 1,
    ZoMessageBoxCancel = 2,
    ZoMessageBoxYes = 4,
    ZoMessageBoxNo = 8,
    ZoMessageBoxAllow = 16,
    ZoMessageBoxAlwaysAllow = 32,
    ZoMessageBoxRetry = 64
};

enum ZoMessageBoxIcon
{
    ZoMessageBoxNoIcon = 0,
    ZoMessageBoxInformation = 1,
    ZoMessageBoxQuestion = 2,
    ZoMessageBoxWarning = 3,
    ZoMessageBoxError = 4
};

class ZoMessageBox : public ZoCustomTitlebarWindow
{
    Q_OBJECT

public:
    // p_size: width and height of the text area, 0 in either for the default (300 wide,
    // free height). The "Do not show again" state goes to p_doNotShowAgain, a flag the
    // caller shares with the box, and to sDoNotShowAgainChanged; only on a change.
    // Links in the text are never opened by the box: they are announced by
    // sLinkActivated for a caller that has reason to open them.
    ZoMessageBox(QWidget *p_parent, const QString &p_title, const QString &p_text, int p_buttons, int p_icon,
                 QSize p_size = QSize(0, 0), bool p_scrollable = false, Qt::TextFormat p_textFormat = Qt::AutoText,
                 int p_fontPointSize = -1, bool p_showDoNotShowAgain = false,
                 std::shared_ptr<bool> p_doNotShowAgain = nullptr);
    ~ZoMessageBox() override;

    // The button flag that closed the box; 0 until a button is pressed.
    int result() const { return pressed; }
    // The button of a flag; null when the box has none.
    QPushButton *button(int p_flag) const;
    QLabel *textLabel() const { return label; }
    // Moves Return to the button of p_flag; questions where Return must not consent use
    // it to make a refusing button the default.
    void setDefaultButton(int p_flag);
    QCheckBox *doNotShowAgainCheckBox() const { return doNotShowAgain; }

signals:
    void sDoNotShowAgainChanged(bool p_checked);
    void sLinkActivated(const QString &p_link);

private slots:
    void onOkButtonClicked();
    void onYesButtonClicked();
    void onNoButtonClicked();
    void onCancelButtonClicked();
    void onAllowButtonClicked();
    void onAlwaysAllowButtonClicked();
    void onRetryButtonClicked();
    void onDoNotShowAgainCheckBoxStateChanged(int p_state);

private:
    void finish(int p_flag);

    int pressed = 0;
    QLabel *label = nullptr;
    QCheckBox *doNotShowAgain = nullptr;
    std::shared_ptr<bool> doNotShowAgainFlag;
    QHash<int, QPushButton *> buttons;
};
