// The opacity popup.
#include "widgets/ribbon/zoopacitypickmenu.h"

#include "widgets/ribbon/zoopacitypickwidget.h"

#include <QWidgetAction>

// Wraps the opacity chooser in a popup menu. The chooser is created in the constructor and holds
// the opacity; the menu keeps no copy, and its methods and slots pass straight through. A picked
// opacity comes back as the menu's own signal of the same name, so users of the menu need not know
// the chooser.
ZoOpacityPickMenu::ZoOpacityPickMenu(QWidget *p_parent, double p_opacity) : ZoMenu(p_parent)
{
    chooser = new ZoOpacityPickWidget(this, p_opacity);
    // Signal connected to signal: the menu emits the value on unchanged.
    connect(chooser, &ZoOpacityPickWidget::sOpacityPicked, this, &ZoOpacityPickMenu::sOpacityPicked);
    auto *action = new QWidgetAction(this);
    // The widget action owns the chooser from here on.
    action->setDefaultWidget(chooser);
    addAction(action);
}

ZoOpacityPickMenu::~ZoOpacityPickMenu() = default;

void ZoOpacityPickMenu::setOpacity(double p_opacity)
{
    chooser->setOpacity(p_opacity);
}

double ZoOpacityPickMenu::opacity() const
{
    return chooser->opacity();
}

void ZoOpacityPickMenu::updateDisplay()
{
    chooser->updateDisplay();
}

QPushButton *ZoOpacityPickMenu::minusButton() const
{
    return chooser->minusButton();
}

QPushButton *ZoOpacityPickMenu::plusButton() const
{
    return chooser->plusButton();
}

ZoSlider *ZoOpacityPickMenu::slider() const
{
    return chooser->slider();
}

ZoLineEdit *ZoOpacityPickMenu::lineEdit() const
{
    return chooser->lineEdit();
}

void ZoOpacityPickMenu::onOpacityMinusButtonClicked()
{
    chooser->onOpacityMinusButtonClicked();
}

void ZoOpacityPickMenu::onOpacityPlusButtonClicked()
{
    chooser->onOpacityPlusButtonClicked();
}

void ZoOpacityPickMenu::onOpacitySliderMoved(int p_value)
{
    chooser->onOpacitySliderMoved(p_value);
}

void ZoOpacityPickMenu::onOpacityLineEditEditingFinished()
{
    chooser->onOpacityLineEditEditingFinished();
}
