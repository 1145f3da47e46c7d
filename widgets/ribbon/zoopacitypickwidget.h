// The opacity chooser of comments: minus, a slider, plus and a percentage field side by
// side. Every change by the user is reported as an opacity from 0 to 1; the popup of the
// opacity items carries one.
#pragma once

#include <QWidget>

class QPushButton;
class ZoLineEdit;
class ZoSlider;

class ZoOpacityPickWidget : public QWidget
{
    Q_OBJECT

public:
    // p_opacity is taken as it is, not limited.
    ZoOpacityPickWidget(QWidget *p_parent, double p_opacity);
    ~ZoOpacityPickWidget() override;

    // Limited to 0 .. 1 and shown; no signal.
    void setOpacity(double p_opacity);
    double opacity() const { return opacityValue; }
    void updateDisplay();

    // The value limited as every setter limits it: above 1 gives 1, then not above 0 gives 0.
    static double limited(double p_opacity);

    QPushButton *minusButton() const { return minus; }
    QPushButton *plusButton() const { return plus; }
    ZoSlider *slider() const { return opacitySlider; }
    ZoLineEdit *lineEdit() const { return field; }

signals:
    void sOpacityPicked(double p_opacity);

public slots:
    void onOpacityMinusButtonClicked();
    void onOpacityPlusButtonClicked();
    void onOpacitySliderMoved(int p_value);
    void onOpacityLineEditEditingFinished();

private:
    void pick(double p_opacity);

    double opacityValue;
    QPushButton *minus = nullptr;
    QPushButton *plus = nullptr;
    ZoSlider *opacitySlider = nullptr;
    ZoLineEdit *field = nullptr;
};
