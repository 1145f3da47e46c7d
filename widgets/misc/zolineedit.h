// A line edit that selects its whole text when it gets the focus, also by a click.
#pragma once

#include <QLineEdit>

class ZoLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZoLineEdit(QWidget *p_parent = nullptr);
    ~ZoLineEdit() override;

protected:
    void focusInEvent(QFocusEvent *p_event) override;
};
