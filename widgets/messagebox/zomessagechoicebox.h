// A question offering a set of choices, as a list or as radio buttons, with an optional
// extra check box, OK and Cancel.
#pragma once

#include "widgets/window/zocustomtitlebarwindow.h"

#include <QStringList>

class QAbstractButton;
class QPushButton;

class ZoMessageChoiceBox : public ZoCustomTitlebarWindow
{
    Q_OBJECT

public:
    // OK is enabled once a choice is made; p_initialIndex (-1 for none) is chosen at
    // the start. No check box when p_optionText is empty.
    ZoMessageChoiceBox(QWidget *p_parent, const QString &p_title, const QString &p_text, const QStringList &p_choices,
                       bool p_listMode, int p_initialIndex = -1, const QString &p_optionText = QString(),
                       bool p_optionChecked = false);
    ~ZoMessageChoiceBox() override;

    // 0 when accepted with OK, 1 when cancelled.
    int result() const { return pressed; }
    int chosenIndex() const { return chosen; }
    bool isOptionChecked() const { return optionChecked; }
    QPushButton *okButton() const { return ok; }
    QAbstractButton *optionCheckBox() const { return option; }

private slots:
    void onChoiceButtonToggled(bool p_checked);
    void onChoiceListCurrentRowChanged(int p_row);
    void onOkButtonClicked();
    void onCancelButtonClicked();

private:
    int pressed = 1;
    int chosen = -1;
    bool optionChecked = false;
    QPushButton *ok = nullptr;
    QAbstractButton *option = nullptr;
    bool listMode = false;
};
