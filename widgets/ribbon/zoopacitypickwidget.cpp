// The opacity chooser.
#include "widgets/ribbon/zoopacitypickwidget.h"

#include "app/zoiconloader.h"
#include "app/zotextutils.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zoslider.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStyle>

#include <cmath>

namespace {

// One step of the buttons.
constexpr double step = 0.05;
// The slider counts thousandths.
constexpr int sliderMaximum = 1000;
constexpr int fieldWidth = 50;
// QLineEdit's fixed space between its frame and its text, on each side.
constexpr int lineEditTextMargin = 2;

QPushButton *stepButton(QWidget *p_parent, const QString &p_iconPath)
{
    auto *button = new QPushButton(p_parent);
    button->setIcon(loadIcon(p_iconPath));
    button->setIconSize(uiScaled(QSize(16, 16), button));
    button->setFixedSize(uiScaled(QSize(25, 25), button));
    return button;
}

} // namespace

ZoOpacityPickWidget::ZoOpacityPickWidget(QWidget *p_parent, double p_opacity)
    : QWidget(p_parent), opacityValue(p_opacity)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    minus = stepButton(this, QStringLiteral(":img/misc/minus.svg"));
    connect(minus, &QPushButton::clicked, this, &ZoOpacityPickWidget::onOpacityMinusButtonClicked);

    opacitySlider = new ZoSlider(Qt::Horizontal, this);
    opacitySlider->setFixedWidth(uiScaled(256, opacitySlider));
    opacitySlider->setMinimum(0);
    opacitySlider->setMaximum(sliderMaximum);
    opacitySlider->setSingleStep(10);
    opacitySlider->setPageStep(100);
    connect(opacitySlider, &QSlider::sliderMoved, this, &ZoOpacityPickWidget::onOpacitySliderMoved);

    plus = stepButton(this, QStringLiteral(":img/misc/plus.svg"));
    connect(plus, &QPushButton::clicked, this, &ZoOpacityPickWidget::onOpacityPlusButtonClicked);

    field = new ZoLineEdit(this);
    // At least as wide as the widest value shown ("12,50%") needs beside the field's frame
    // and text margins, so that no digit is cut.
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    field->setFixedWidth(
        qMax(uiScaled(fieldWidth, field), field->fontMetrics().horizontalAdvance(QStringLiteral("88,88%")) + 2 * frame +
                                              2 * lineEditTextMargin + 1));
    field->setMaxLength(8);
    // Digits, at most one comma, digits and an optional percent sign.
    field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d*\\,?\\d*\\%?$"), Qt::CaseSensitive), field));
    connect(field, &QLineEdit::editingFinished, this, &ZoOpacityPickWidget::onOpacityLineEditEditingFinished);

    layout->addWidget(minus);
    layout->addWidget(opacitySlider);
    layout->addWidget(plus);
    layout->addWidget(field);
    updateDisplay();
}

ZoOpacityPickWidget::~ZoOpacityPickWidget() = default;

double ZoOpacityPickWidget::limited(double p_opacity)
{
    double value = p_opacity > 1.0 ? 1.0 : p_opacity;
    if (!(value > 0.0))
        value = 0.0;
    return value;
}

void ZoOpacityPickWidget::setOpacity(double p_opacity)
{
    opacityValue = limited(p_opacity);
    updateDisplay();
}

void ZoOpacityPickWidget::updateDisplay()
{
    field->setText(commaPercentText(opacityValue));
    // Halves upwards.
    opacitySlider->setSliderPosition(int(std::floor(opacityValue * sliderMaximum + 0.5)));
}

void ZoOpacityPickWidget::pick(double p_opacity)
{
    setOpacity(p_opacity);
    emit sOpacityPicked(opacityValue);
}

void ZoOpacityPickWidget::onOpacityMinusButtonClicked()
{
    pick(opacityValue - step);
}

void ZoOpacityPickWidget::onOpacityPlusButtonClicked()
{
    pick(opacityValue + step);
}

void ZoOpacityPickWidget::onOpacitySliderMoved(int p_value)
{
    pick(double(p_value) / sliderMaximum);
}

void ZoOpacityPickWidget::onOpacityLineEditEditingFinished()
{
    // The field reports the end of an edit again when it loses the focus (the popup
    // closing); only an edit since the last display is a pick.
    if (!field->isModified())
        return;
    QString text = field->text();
    text.remove(QLatin1Char('%'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (!ok)
        return;
    pick(percent / 100.0);
}
