// A popup of preset numbers as checkable entries, with an optional custom entry (a check
// button, a field and an OK button). Lengths are held in one unit and shown in the unit
// the user measures in.
#pragma once

#include "app/zolengthunit.h"

#include <QMenu>
#include <QVector>

class QAbstractButton;
class QLineEdit;

class ZoValueChooseMenu : public QMenu
{
    Q_OBJECT

public:
    struct Options
    {
        int decimals = 2;
        bool hasCustomValue = true;
        // Custom values are limited to minimum .. maximum.
        bool limited = false;
        double minimum = 0.0;
        double maximum = 0.0;
        // Values are lengths in valueUnit, shown in the unit of "measure/unit".
        bool isLength = false;
        ZoLengthUnit valueUnit = ZoLengthUnitPoint;
    };

    ZoValueChooseMenu(QWidget *p_parent, const QVector<double> &p_presets, double p_value, const Options &p_options);
    ~ZoValueChooseMenu() override;

    double currentValue() const { return value; }
    // No signal; the entries follow at the next showing.
    void setValue(double p_value);
    QString valueToText(double p_value) const;

    QAbstractButton *customCheck() const { return customValueCheck; }
    QLineEdit *customLineEdit() const { return customValueLineEdit; }
    QWidget *customOkButton() const { return customValueOkButton; }

signals:
    void sValueChoosen(double p_oldValue, double p_newValue);

public slots:
    void onAboutToShow();
    void onActionTriggered(QAction *p_action);
    void onCustomValueCheckClicked();
    void onCustomValueOKButtonClicked();
    // Return in the custom field confirms it, as the OK button does.
    bool eventFilter(QObject *p_object, QEvent *p_event) override;

private:
    // The custom field's text as a value in valueUnit; false when it is no number.
    bool readCustomValue(double *p_value) const;

    double value = 0.0;
    int decimals = 2;
    bool hasCustomValue = true;
    bool limited = false;
    double minimum = 0.0;
    double maximum = 0.0;
    QAbstractButton *customValueCheck = nullptr;
    QLineEdit *customValueLineEdit = nullptr;
    QWidget *customValueOkButton = nullptr;
    bool isLength = false;
    ZoLengthUnit valueUnit = ZoLengthUnitPoint;
};
