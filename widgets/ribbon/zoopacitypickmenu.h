// The opacity popup of the opacity items: a menu whose one entry is the opacity chooser.
#pragma once

#include "widgets/misc/zomenu.h"

class QPushButton;
class ZoLineEdit;
class ZoOpacityPickWidget;
class ZoSlider;

class ZoOpacityPickMenu : public ZoMenu
{
    Q_OBJECT

public:
    // p_opacity is taken as it is, not limited.
    ZoOpacityPickMenu(QWidget *p_parent, double p_opacity);
    ~ZoOpacityPickMenu() override;

    // Limited to 0 .. 1 and shown; no signal.
    void setOpacity(double p_opacity);
    double opacity() const;
    void updateDisplay();

    ZoOpacityPickWidget *pickWidget() const { return chooser; }
    QPushButton *minusButton() const;
    QPushButton *plusButton() const;
    ZoSlider *slider() const;
    ZoLineEdit *lineEdit() const;

signals:
    void sOpacityPicked(double p_opacity);

public slots:
    void onOpacityMinusButtonClicked();
    void onOpacityPlusButtonClicked();
    void onOpacitySliderMoved(int p_value);
    void onOpacityLineEditEditingFinished();

private:
    ZoOpacityPickWidget *chooser = nullptr;
};
