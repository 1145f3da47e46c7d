// The colour popup of the comment colours.
#include "widgets/ribbon/zocolorpickmenu.h"

#include "app/commands/zocommanddatakeys.h"
#include "app/commands/zocommanddatavalue.h"
#include "widgets/misc/zouiscale.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The property in which a grid button carries its colour.
const char colorProperty[] = "color";

// The grid belongs to p_layout once it is added; callers use the returned pointer only to fill it.
QGridLayout *addGrid(QVBoxLayout *p_layout, int p_margin, int p_spacing)
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(p_margin, p_margin, p_margin, p_margin);
    grid->setSpacing(p_spacing);
    p_layout->addLayout(grid);
    return grid;
}

} // namespace

ZoColorPickMenu::ZoColorPickMenu(QWidget *p_parent) : ZoMenu(p_parent)
{
    // Registering the type at run time lets sColorPicked carry it through queued connections. The
    // static variable makes this happen once, not for each menu.
    static const int registered = qRegisterMetaType<ZoColorPickMenuPickType>();
    Q_UNUSED(registered);

    // Shown only where the command's custom data allows them.
    automaticAction = addAction(tr("Automatic"));
    noneAction = addAction(tr("None"));
    // The two entries share no action group. The setters and slots below keep them exclusive by
    // hand, because both must be able to be unchecked while a given colour is picked.
    for (QAction *entry : {automaticAction, noneAction}) {
        entry->setCheckable(true);
        entry->setChecked(false);
        entry->setEnabled(false);
        entry->setVisible(false);
    }
    connect(automaticAction, &QAction::triggered, this, &ZoColorPickMenu::onAutomaticActionTriggered);
    connect(noneAction, &QAction::triggered, this, &ZoColorPickMenu::onNoneActionTriggered);

    // The menu takes the labels and grids as one entry: they are built on this panel, which a
    // QWidgetAction then wraps.
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    const int margin = uiScaled(4, panel);
    const int spacing = uiScaled(2, panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);

    // Both tables are read now: a menu does not see custom colours chosen after it was built.
    layout->addWidget(new QLabel(tr("Standard colors") + QLatin1Char(':'), panel));
    QGridLayout *standardGrid = addGrid(layout, 0, spacing);
    standardButtons.resize(StandardRows * Columns);
    for (int row = 0; row < StandardRows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // The dialog's colours run down the columns.
            QPushButton *button = colorButton(panel, QColorDialog::standardColor(row + StandardRows * column));
            standardGrid->addWidget(button, row, column);
            // Two numberings meet here. The button at row 1, column 2 shows the dialog's colour 1
            // + 6 * 2 = 13, but is stored at 1 * 8 + 2 = 10, where standardColorButton looks for
            // it.
            standardButtons[row * Columns + column] = button;
        }
    }
    layout->addWidget(new QLabel(tr("Custom colors") + QLatin1Char(':'), panel));
    QGridLayout *customGrid = addGrid(layout, margin, spacing);
    customButtons.resize(CustomRows * Columns);
    for (int row = 0; row < CustomRows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // The same column-wise order with two rows: row 1, column 7 is colour 1 + 2 * 7 = 15,
            // the last of the 16.
            QPushButton *button = colorButton(panel, QColorDialog::customColor(row + CustomRows * column));
            customGrid->addWidget(button, row, column);
            customButtons[row * Columns + column] = button;
        }
    }
    auto *panelAction = new QWidgetAction(this);
    // The action takes ownership of the panel and is itself a child of the menu, so the panel and
    // its buttons go when the menu does.
    panelAction->setDefaultWidget(panel);
    addAction(panelAction);

    moreColorsAction = addAction(tr("More colors"));
    connect(moreColorsAction, &QAction::triggered, this, &ZoColorPickMenu::onMoreColorsActionTriggered);
}

ZoColorPickMenu::~ZoColorPickMenu() = default;

// Builds one button for either grid. The colour travels as a property of the button, so a single
// slot can serve them all by reading it from the sender.
QPushButton *ZoColorPickMenu::colorButton(QWidget *p_parent, const QColor &p_color)
{
    auto *button = new QPushButton(p_parent);
    button->setFixedSize(uiScaled(QSize(20, 20), button));
    button->setProperty(colorProperty, p_color);
    // The selector with a leading dot matches QPushButton itself and not its subclasses. Scaling
    // touches only the pixel lengths: at scale 2 the 1px borders become 2px and the colours stay
    // as they are.
    button->setStyleSheet(
        uiScaledStyleSheet(QStringLiteral(".QPushButton { background-color: %1; border: 1px solid #808080;}"
                                          ".QPushButton:hover { border: 1px solid black;}")
                               .arg(p_color.name()),
                           button));
    connect(button, &QPushButton::clicked, this, &ZoColorPickMenu::onColorButtonClicked);
    return button;
}

QPushButton *ZoColorPickMenu::standardColorButton(int p_row, int p_column) const
{
    // Row and column are tested separately, since a test of the index alone would let row 0,
    // column 8 through as the first button of row 1.
    if (p_row < 0 || p_row >= StandardRows || p_column < 0 || p_column >= Columns)
        return nullptr;
    return standardButtons.at(p_row * Columns + p_column);
}

QPushButton *ZoColorPickMenu::customColorButton(int p_row, int p_column) const
{
    if (p_row < 0 || p_row >= CustomRows || p_column < 0 || p_column >= Columns)
        return nullptr;
    return customButtons.at(p_row * Columns + p_column);
}

void ZoColorPickMenu::setAutomaticVisible(bool p_on)
{
    automaticAction->setVisible(p_on);
    automaticAction->setEnabled(p_on);
}

void ZoColorPickMenu::setNoneVisible(bool p_on)
{
    noneAction->setVisible(p_on);
    noneAction->setEnabled(p_on);
}

void ZoColorPickMenu::setAutomaticChecked(bool p_on)
{
    // This is the action's own flag, which does not depend on the menu being open. A hidden entry
    // ignores unchecking as well as checking.
    if (!automaticAction->isVisible())
        return;
    // setChecked does not emit triggered, so a check set from code is not reported as a pick.
    automaticAction->setChecked(p_on);
    if (p_on)
        noneAction->setChecked(false);
}

void ZoColorPickMenu::setNoneChecked(bool p_on)
{
    if (!noneAction->isVisible())
        return;
    noneAction->setChecked(p_on);
    if (p_on)
        automaticAction->setChecked(false);
}

bool ZoColorPickMenu::isNoneChecked() const
{
    // Hiding the entry does not clear its check, so a check left from before must not count while
    // the entry is hidden.
    return noneAction->isVisible() && noneAction->isChecked();
}

void ZoColorPickMenu::setColor(const QColor &p_color)
{
    current = p_color;
}

// The order matters: visibility comes first, because the check setters ignore a hidden entry.
void ZoColorPickMenu::applyCustomData(const QVariantHash &p_data)
{
    // -1 marks a missing value and leaves both entries as they were, while 0 is a real value and
    // hides both.
    int possibleTypes = -1;
    ZoCommandDataValue::readInt(p_data, ZoCommandDataKeys::ColorPossibleTypes, &possibleTypes);
    if (possibleTypes >= 0) {
        setAutomaticVisible(possibleTypes & ZoPDFColorTypeAutomatic);
        setNoneVisible(possibleTypes & ZoPDFColorTypeNone);
    }
    const QVariant type = p_data.value(ZoCommandDataKeys::ColorType);
    // Only a true int counts; a number stored as a string is ignored, not converted. A type that
    // is neither automatic nor none clears the check of each visible entry.
    if (type.isValid() && type.type() == QVariant::Int) {
        setAutomaticChecked(type.toInt() == ZoPDFColorTypeAutomatic);
        setNoneChecked(type.toInt() == ZoPDFColorTypeNone);
    }
    ZoCommandDataValue::readColor(p_data, ZoCommandDataKeys::Color, &current);
}

int ZoColorPickMenu::colorTypeOf(ZoColorPickMenuPickType p_pickType)
{
    switch (p_pickType) {
    case ZoColorPickMenuPickAutomatic:
        return ZoPDFColorTypeAutomatic;
    case ZoColorPickMenuPickNone:
        return ZoPDFColorTypeNone;
    case ZoColorPickMenuPickColor:
        break;
    }
    // Reached for a picked colour, and for a value outside the enumeration too.
    return ZoPDFColorTypeGiven;
}

// The colour is included even for an automatic or "None" pick, where it is the menu's current
// colour; the type tells the kinds of pick apart.
QVariantHash ZoColorPickMenu::pickData(ZoColorPickMenuPickType p_pickType, const QColor &p_color)
{
    return {{ZoCommandDataKeys::Color, p_color}, {ZoCommandDataKeys::ColorType, colorTypeOf(p_pickType)}};
}

void ZoColorPickMenu::onAutomaticActionTriggered()
{
    noneAction->setChecked(false);
    // A click toggles a checkable action before triggered arrives, so picking the entry that is
    // already checked would leave it unchecked without this line.
    automaticAction->setChecked(true);
    emit sColorPicked(ZoColorPickMenuPickAutomatic, current);
}

void ZoColorPickMenu::onNoneActionTriggered()
{
    noneAction->setChecked(true);
    automaticAction->setChecked(false);
    emit sColorPicked(ZoColorPickMenuPickNone, current);
}

void ZoColorPickMenu::onColorButtonClicked()
{
    // The slot is public: called directly, it may have no sender, and then nothing is picked.
    const QVariant value = sender() ? sender()->property(colorProperty) : QVariant();
    if (!value.isValid())
        return;
    const QColor color = value.value<QColor>();
    if (!color.isValid())
        return;
    current = color;
    automaticAction->setChecked(false);
    noneAction->setChecked(false);
    // A listener may delete the menu while it handles the signal, so the pointer is tested before
    // the menu is touched again.
    QPointer<ZoColorPickMenu> self(this);
    emit sColorPicked(ZoColorPickMenuPickColor, current);
    // A click on a widget inside a menu leaves the menu open.
    if (self)
        close();
}

void ZoColorPickMenu::onMoreColorsActionTriggered()
{
    // The call blocks until the dialog closes and returns an invalid colour when it is cancelled;
    // the checks and the current colour then stay as they were. The menu needs no close() here, as
    // triggering a plain entry closes it.
    const QColor chosen = QColorDialog::getColor(current, nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    automaticAction->setChecked(false);
    noneAction->setChecked(false);
    current = chosen;
    emit sColorPicked(ZoColorPickMenuPickColor, current);
}
