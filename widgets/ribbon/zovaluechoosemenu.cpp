// The value choose menu.
#include "widgets/ribbon/zovaluechoosemenu.h"

#include "app/zogeometry.h"
#include "app/zosettingvalue.h"
#include "app/zotextutils.h"
#include "widgets/misc/zouiscale.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidgetAction>
#include <QtNumeric>

namespace {

// Reads the setting anew at each call, so a changed unit takes effect without rebuilding the menu.
// A value that is no integer or lies outside the known units gives points.
ZoLengthUnit displayUnit()
{
    bool ok = false;
    const int unit = zoSettingValue(QStringLiteral("measure/unit")).toInt(&ok);
    return ok && unit >= 0 && unit < ZoLengthUnitCount ? unit : ZoLengthUnitPoint;
}

} // namespace

// Builds the checkable preset entries and, if asked for, the custom panel; the final onAboutToShow
// call sets check marks and field before the first showing. The custom pointers stay null without
// a custom entry, hence the hasCustomValue checks in the slots.
ZoValueChooseMenu::ZoValueChooseMenu(QWidget *p_parent, const QVector<double> &p_presets, double p_value,
                                     const Options &p_options)
    : QMenu(p_parent), value(p_value), decimals(p_options.decimals), hasCustomValue(p_options.hasCustomValue),
      limited(p_options.limited), minimum(p_options.minimum), maximum(p_options.maximum), isLength(p_options.isLength),
      valueUnit(p_options.valueUnit)
{
    for (double preset : p_presets) {
        QAction *entry = addAction(valueToText(preset));
        entry->setCheckable(true);
        // The exact number travels with the entry, since its text is rounded and may change with
        // the unit.
        entry->setData(preset);
    }
    if (hasCustomValue) {
        auto *panel = new QWidget(this);
        auto *layout = new QHBoxLayout(panel);
        const int margin = uiScaled(4, panel);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(margin);
        auto *check = new QCheckBox(tr("Custom"), panel);
        customValueCheck = check;
        customValueLineEdit = new QLineEdit(panel);
        customValueLineEdit->setMinimumWidth(uiScaled(70, panel));
        customValueLineEdit->installEventFilter(this);
        auto *ok = new QPushButton(tr("OK"), panel);
        customValueOkButton = ok;
        layout->addWidget(check);
        layout->addWidget(customValueLineEdit, 1);
        layout->addWidget(ok);
        auto *entry = new QWidgetAction(this);
        entry->setDefaultWidget(panel);
        addSeparator();
        addAction(entry);
        connect(check, &QAbstractButton::clicked, this, &ZoValueChooseMenu::onCustomValueCheckClicked);
        connect(ok, &QAbstractButton::clicked, this, &ZoValueChooseMenu::onCustomValueOKButtonClicked);
        // The OK button starts greyed at each showing; an edit makes the field worth confirming.
        connect(customValueLineEdit, &QLineEdit::textEdited, ok, [ok]() { ok->setEnabled(true); });
    }
    connect(this, &QMenu::aboutToShow, this, &ZoValueChooseMenu::onAboutToShow);
    connect(this, &QMenu::triggered, this, &ZoValueChooseMenu::onActionTriggered);
    onAboutToShow();
}

ZoValueChooseMenu::~ZoValueChooseMenu() = default;

void ZoValueChooseMenu::setValue(double p_value)
{
    value = p_value;
}

// Converts from valueUnit to the user's unit before rounding: 72 points shown in centimetres with
// two decimals come out as 2.54 and the unit's name.
QString ZoValueChooseMenu::valueToText(double p_value) const
{
    if (!isLength)
        return commaNumberText(p_value, decimals);
    const ZoLengthUnit unit = displayUnit();
    return commaNumberText(convertLength(p_value, valueUnit, unit), decimals) + QLatin1Char(' ') + lengthUnitName(unit);
}

// Brings the entries in line with value, which setValue may have changed silently. A value
// matching no preset goes to the custom field, unless it lies outside the limits: with limits 0 to
// 10, 12 leaves the field empty and nothing checked.
void ZoValueChooseMenu::onAboutToShow()
{
    bool anyChecked = false;
    for (QAction *entry : actions()) {
        // These carry no preset; their empty data would read as 0 and match a value of 0.
        if (qobject_cast<QWidgetAction *>(entry) || entry->isSeparator())
            continue;
        const double preset = entry->data().toDouble();
        if (isLength)
            entry->setText(valueToText(preset));
        // Compared at the shown precision, so a value that differs only by conversion noise still
        // marks its preset. Setting the mark each time also undoes the toggle a click on a
        // checkable entry causes.
        const bool checked = isEqualRounded(preset, value, decimals);
        entry->setChecked(checked);
        anyChecked = anyChecked || checked;
    }
    if (!hasCustomValue)
        return;
    const bool inRange = !limited || (minimum <= value && value <= maximum);
    const bool custom = !anyChecked && inRange;
    customValueLineEdit->setText(custom ? valueToText(value) : QString());
    customValueCheck->setChecked(custom);
    customValueLineEdit->clearFocus();
    customValueOkButton->setEnabled(false);
}

// value is replaced before the signal, so currentValue already gives the new number to receivers.
// Choosing the current preset again is reported too.
void ZoValueChooseMenu::onActionTriggered(QAction *p_action)
{
    if (!p_action || qobject_cast<QWidgetAction *>(p_action))
        return;
    const double old = value;
    value = p_action->data().toDouble();
    emit sValueChoosen(old, value);
}

// Only moves the marks and the focus to the custom entry; value stays until the field is
// confirmed. The box is set checked at the end because a click on a checked one has just cleared
// it.
void ZoValueChooseMenu::onCustomValueCheckClicked()
{
    if (!hasCustomValue)
        return;
    customValueLineEdit->setFocus(Qt::MouseFocusReason);
    for (QAction *entry : actions()) {
        if (!qobject_cast<QWidgetAction *>(entry))
            entry->setChecked(false);
    }
    customValueCheck->setChecked(true);
}

// A typed unit wins over the display unit. With centimetres displayed and values held in points,
// "1" and "10 mm" both give about 28.35. On failure p_value is left untouched.
bool ZoValueChooseMenu::readCustomValue(double *p_value) const
{
    const QString text = customValueLineEdit->text().trimmed();
    if (isLength) {
        const ZoParsedLength typed = parseLength(text);
        if (typed.unit != ZoLengthUnitNone) {
            *p_value = convertLength(typed.value, typed.unit, valueUnit);
            return true;
        }
    }
    bool ok = false;
    // Accepts either decimal sign, but no grouping: "1.000,5" turns into "1.000.5" and is refused.
    const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return false;
    *p_value = isLength ? convertLength(number, displayUnit(), valueUnit) : number;
    return true;
}

// Unreadable text changes and reports nothing, yet the menu closes either way.
void ZoValueChooseMenu::onCustomValueOKButtonClicked()
{
    if (!hasCustomValue)
        return;
    double number = 0.0;
    if (readCustomValue(&number)) {
        // The limits are in valueUnit, so they apply after the conversion: with a maximum of 10, a
        // typed 25 becomes 10.
        if (limited) {
            if (number > maximum)
                number = maximum;
            if (number < minimum)
                number = minimum;
        }
        const double old = value;
        value = number;
        emit sValueChoosen(old, value);
    }
    // A click on a button inside a widget action does not close the menu by itself.
    close();
}

bool ZoValueChooseMenu::eventFilter(QObject *p_object, QEvent *p_event)
{
    if (p_object == customValueLineEdit && p_event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(p_event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onCustomValueOKButtonClicked();
            // The key is consumed here, so neither the field nor the menu acts on it a second
            // time.
            return true;
        }
    }
    return QMenu::eventFilter(p_object, p_event);
}
