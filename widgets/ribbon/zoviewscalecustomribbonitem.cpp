// The zoom item of the ribbon and the quick-access panel.
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zotextutils.h"
#include "app/zotooltip.h"
#include "widgets/misc/zolineedit.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zoribboncommandactions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QToolButton>

namespace {

const double presetFactors[] = {0.01, 0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5, 0.667, 0.75, 1, 1.25,
                                1.5,  1.75, 2,    3,      4,     6,    8,    10,  20,    40,   60, 80};

// Digits, at most one comma, digits, at most one blank and a percent sign; a point is
// accepted too, since typed numbers may use either.
const QString percentPattern = QStringLiteral("^\\d*[\\,\\.]?\\d*\\s?\\%?$");

// The item's catalogue commands in the order it makes their actions.
const ZoCommandId catalogueCommands[] = {ZoCommandIds::ZoomOut, ZoCommandIds::ZoomIn};

QString quickPinCategory()
{
    return ZoViewScaleCustomRibbonItem::tr("View -> Zoom");
}

} // namespace

void ZoViewScaleCustomRibbonItem::premakeActions(QWidget *p_holder, ZoCommandManager *p_manager)
{
    for (ZoCommandId id : catalogueCommands)
        premakeCatalogueCommandAction(p_holder, p_manager, id, quickPinCategory());
}

QString ZoViewScaleCustomRibbonItem::percentText(double p_factor)
{
    return commaPercentText(p_factor);
}

ZoViewScaleCustomRibbonItem::ZoViewScaleCustomRibbonItem(QWidget *p_parent, ZoCommandManager *p_manager,
                                                         QObject *p_premade)
    : QWidget(p_parent), ZoRibbonItem(2)
{
    setFixedHeight(uiScaled(28, this));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString category = quickPinCategory();
    auto button = [&](ZoCommandId p_id) {
        return createRibbonCommandButton(this, takeCatalogueCommandAction(p_premade, p_manager, p_id, category));
    };
    QToolButton *zoomOut = button(catalogueCommands[0]);
    QToolButton *zoomIn = button(catalogueCommands[1]);

    zoomComboBox = new QComboBox(this);
    zoomComboBox->setToolTip(tr("Zoom"));
    zoomComboBox->setWhatsThis(tr("Scale factor of the view."));
    applyWidgetTooltip(zoomComboBox, QKeySequence());
    zoomComboBox->setInsertPolicy(QComboBox::NoInsert);
    zoomComboBox->setEditable(true);
    zoomComboBox->setFixedWidth(uiScaled(80, this));
    const QRegExp pattern(percentPattern, Qt::CaseSensitive);
    zoomComboBox->setValidator(new QRegExpValidator(pattern, zoomComboBox));
    auto *edit = new ZoLineEdit(zoomComboBox);
    edit->setMaxLength(8);
    edit->setValidator(new QRegExpValidator(pattern, edit));
    edit->setAlignment(Qt::AlignCenter);
    zoomComboBox->setLineEdit(edit);
    zoomComboBox->setCompleter(nullptr);
    for (double factor : presetFactors)
        zoomComboBox->addItem(percentText(factor), factor);
    zoomComboBox->setCurrentIndex(-1);

    ZoCommandAction *zoomTo = p_manager->createCommandAction(ZoCommandIds::ZoomTo, QIcon(), QString(), false, 0);
    zoomTo->setParent(zoomComboBox);
    connect(zoomTo, &ZoCommandAction::sCustomDataApplied, this,
            &ZoViewScaleCustomRibbonItem::onViewScaleToXCommandActionCustomDataApplied);
    connect(edit, &QLineEdit::editingFinished, this, &ZoViewScaleCustomRibbonItem::onZoomLineEditEditingFinished);
    connect(zoomComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged);

    layout->addWidget(zoomOut);
    layout->addWidget(zoomComboBox);
    layout->addWidget(zoomIn);
}

ZoViewScaleCustomRibbonItem::~ZoViewScaleCustomRibbonItem() = default;

void ZoViewScaleCustomRibbonItem::onViewScaleToXCommandActionCustomDataApplied(QVariantHash p_data)
{
    const QVariant scale = p_data.value(QStringLiteral("scale"));
    if (!scale.isValid() || scale.userType() != QMetaType::Double)
        return;
    // The box's own entry stays: only the text follows the view.
    const QSignalBlocker blocker(zoomComboBox);
    shownFactor = scale.toDouble();
    zoomComboBox->lineEdit()->setText(percentText(shownFactor));
}

void ZoViewScaleCustomRibbonItem::onZoomLineEditEditingFinished()
{
    // The editable box reports the end of one edit twice (Return, then again); an edit is
    // acted on once, and a shown zoom that nobody typed is never sent back.
    QLineEdit *edit = zoomComboBox->lineEdit();
    if (!edit->isModified())
        return;
    edit->setModified(false);
    applyTypedZoom();
}

void ZoViewScaleCustomRibbonItem::applyTypedZoom()
{
    QString text = zoomComboBox->lineEdit()->text();
    text.remove(QLatin1Char('%'));
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (!ok)
        return;
    auto *action = zoomComboBox->findChild<ZoCommandAction *>();
    if (!action)
        return;
    action->setCustomDataValue(QStringLiteral("scale"), percent / 100.0);
    action->trigger();
}

void ZoViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged(int p_index)
{
    // After a typed zoom came back as "200%", the box's own Return handling picks the
    // matching entry; that entry is the zoom already asked for.
    const QVariant factor = zoomComboBox->itemData(p_index);
    if (p_index < 0 || (factor.isValid() && qFuzzyCompare(factor.toDouble(), shownFactor)))
        return;
    applyTypedZoom();
}
