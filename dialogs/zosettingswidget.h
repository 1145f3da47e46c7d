// The settings dialog's content. Stand-in until the dialogs come: it shows where the
// settings live and closes its window with OK or Cancel, changing nothing.
#pragma once

#include <QWidget>

class QPushButton;

class ZoSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoSettingsWidget(QWidget *p_parent);
    ~ZoSettingsWidget() override;

    QPushButton *okButton() const { return okBtn; }
    QPushButton *cancelButton() const { return cancelBtn; }

private:
    QPushButton *okBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
};
