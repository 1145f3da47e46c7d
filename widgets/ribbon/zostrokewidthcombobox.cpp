// The stroke-width box.
#include "widgets/ribbon/zostrokewidthcombobox.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommanddatakeys.h"
#include "app/zoiconloader.h"
#include "app/zolengthunit.h"
#include "app/zotextutils.h"
#include "app/zotooltip.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocommandbounditem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegExpValidator>

namespace {

// Lets the user pick or type a stroke width, which is held in points. takeEditingFinished and
// takeChoice tell whether an event brings an entry to act on, and clear the marks that would make
// it count twice. enterWidth then reads the field and runs the action with the width, or shows the
// action's own width again if the text is unreadable. showWidth sets both the text and shownWidth,
// against which takeChoice checks a pick.
const double presetWidths[] = {0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 12.5, 15, 17.5, 20};

// Digits, at most one comma, digits, at most one blank and letters (a unit name).
const QString widthPattern = QStringLiteral("^\\d*\\,?\\d*\\s?[a-zA-Z]*$");

constexpr int iconSide = 24;
constexpr int boxWidth = 80;
constexpr int maximumTyped = 12;
// Air for the field's margins around its text and the cursor, which the box's measure of
// its entries leaves out; at 96 dpi.
constexpr int textPadding = 6;

} // namespace

ZoStrokeWidthComboBox::ZoStrokeWidthComboBox(QWidget *p_parent, const QString &p_toolTip, const QString &p_whatsThis)
    : QComboBox(p_parent)
{
    setToolTip(p_toolTip);
    setWhatsThis(p_whatsThis);
    applyWidgetTooltip(this, QKeySequence());
    // Typed widths are not added to the list, which keeps to the presets.
    setInsertPolicy(QComboBox::NoInsert);
    setEditable(true);
    const QRegExp pattern(widthPattern, Qt::CaseSensitive);
    setValidator(new QRegExpValidator(pattern, this));
    auto *edit = new ZoLineEdit(this);
    edit->setMaxLength(maximumTyped);
    // This field takes the place of the box's first editor, so it needs a validator of its own.
    edit->setValidator(new QRegExpValidator(pattern, edit));
    setLineEdit(edit);
    // The box's completer would fill typed digits up to a preset.
    setCompleter(nullptr);
    // The number goes along as item data, so takeChoice need not parse the text.
    for (double width : presetWidths)
        addItem(widthText(width), width);
    // As wide as the widest entry needs in the font the box ends up with, so that no width
    // shows cut ("0,3000 pt" loses its first digit in 80 pixels of the standard font).
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumWidth(uiScaled(boxWidth, this));
    // Return reaches the line edit's returnPressed just before its editingFinished.
    connect(edit, &QLineEdit::returnPressed, this, [this]() { returnPressed = true; });
}

ZoStrokeWidthComboBox::~ZoStrokeWidthComboBox() = default;

ZoStrokeWidthComboBox *ZoStrokeWidthComboBox::addWithLabel(QWidget *p_owner, QHBoxLayout *p_layout,
                                                           const QString &p_toolTip, const QString &p_whatsThis)
{
    p_layout->setContentsMargins(0, 0, 0, 0);
    p_layout->setSpacing(0);
    auto *label = new QLabel(p_owner);
    const int side = uiScaled(iconSide, label);
    label->setPixmap(loadIcon(QStringLiteral(":img/menu/comment_stroke_width.svg")).pixmap(side, side));
    label->setToolTip(p_toolTip);
    label->setWhatsThis(p_whatsThis);
    applyWidgetTooltip(label, QKeySequence());
    // p_owner is the parent of label and box; the returned pointer does not pass ownership.
    auto *box = new ZoStrokeWidthComboBox(p_owner, p_toolTip, p_whatsThis);
    p_layout->addWidget(label);
    p_layout->addWidget(box);
    return box;
}

QString ZoStrokeWidthComboBox::widthText(double p_points)
{
    return commaNumberText(p_points, 4) + QStringLiteral(" pt");
}

// A number with a unit is converted to points; one without is taken as points, so "2,5" becomes
// "2.5" and gives 2.5. On failure, as with an empty field, *p_points is left alone.
bool ZoStrokeWidthComboBox::readWidth(const QString &p_text, double *p_points)
{
    double width = 0.0;
    const ZoParsedLength length = parseLength(p_text);
    if (length.unit != ZoLengthUnitNone) {
        width = convertLength(length.value, length.unit, ZoLengthUnitPoint);
    } else {
        bool ok = false;
        width = QString(p_text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    *p_points = limitedWidth(width);
    return true;
}

// Negative values become 0, and so does NaN, which fails both comparisons.
double ZoStrokeWidthComboBox::limitedWidth(double p_points)
{
    const double width = p_points > MaximumWidth ? MaximumWidth : p_points;
    return width > 0.0 ? width : 0.0;
}

void ZoStrokeWidthComboBox::showWidth(double p_points)
{
    shownWidth = p_points;
    // setText also clears the field's modified mark, so a width shown by the program does not pass
    // for a typed one.
    lineEdit()->setText(widthText(p_points));
}

void ZoStrokeWidthComboBox::applyCustomData(const QVariantHash &p_data)
{
    const QVariant width = p_data.value(ZoCommandDataKeys::StrokeWidth);
    // Only a value stored as a double is shown; an integer is ignored.
    if (width.isValid() && width.type() == QVariant::Double)
        showWidth(width.toDouble());
}

void ZoStrokeWidthComboBox::enterWidth(ZoCommandAction *p_action)
{
    double width = 0.0;
    if (!readWidth(lineEdit()->text(), &width)) {
        // Without an action there is no width to go back to, and the unreadable text stays.
        if (p_action)
            applyCustomData(p_action->customData());
        return;
    }
    ZoCommandBoundItem::runWith(p_action, {{ZoCommandDataKeys::StrokeWidth, width}}, false);
}

bool ZoStrokeWidthComboBox::takeEditingFinished()
{
    const bool byReturn = returnPressed;
    returnPressed = false;
    QLineEdit *edit = lineEdit();
    // Return counts even with an unchanged text, but merely leaving an untouched field does not.
    // Once an entry is taken, leaving the field does not take it again.
    if (!byReturn && !edit->isModified())
        return false;
    edit->setModified(false);
    return true;
}

bool ZoStrokeWidthComboBox::takeChoice(int p_index)
{
    if (p_index < 0)
        return false;
    const QVariant width = itemData(p_index);
    // Picking the width already shown is no new choice. The 1.0 is added because qFuzzyCompare
    // compares relatively and fails close to zero; a negative shownWidth skips the check.
    if (shownWidth >= 0.0 && width.isValid() && qFuzzyCompare(width.toDouble() + 1.0, shownWidth + 1.0))
        return false;
    // The pick replaces whatever was typed, so a later editingFinished must not count as a second
    // entry.
    returnPressed = false;
    lineEdit()->setModified(false);
    return true;
}

QSize ZoStrokeWidthComboBox::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    size.rwidth() += uiScaled(textPadding, this);
    return size;
}

QSize ZoStrokeWidthComboBox::minimumSizeHint() const
{
    return sizeHint();
}
