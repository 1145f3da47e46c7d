// The ribbon's stroke-width item.
#include "widgets/ribbon/zocommentstrokewidthcustomribbonitem.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocommandbounditem.h"
#include "widgets/ribbon/zostrokewidthcombobox.h"

#include <QHBoxLayout>
#include <QLineEdit>

// Shows the stroke-width box in the ribbon and ties it to an action of its own, created by the
// command manager. The action is made a child of the box, and the slots look it up through the box
// each time instead of keeping a pointer. Published data and enabled state flow from the action to
// the item; a typed or chosen width flows back through enterWidth() once the box has accepted it.
// The box is built and connected before the manager is checked, so widthBox() is valid without a
// manager too.
ZoCommentStrokeWidthCustomRibbonItem::ZoCommentStrokeWidthCustomRibbonItem(QWidget *p_parent,
                                                                           ZoCommandManager *p_manager)
    : QWidget(p_parent), ZoRibbonItem(ZoRibbonItem::Medium)
{
    setFixedHeight(uiScaled(28, this));
    const ZoCommandCatalogue::Presentation *look = ZoCommandCatalogue::find(ZoCommandIds::CommentStrokeWidth);
    widthComboBox =
        ZoStrokeWidthComboBox::addWithLabel(this, new QHBoxLayout(this), look->translatedText(), look->whatsThis());
    connect(widthComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ZoCommentStrokeWidthCustomRibbonItem::onWidthLineEditEditingFinished);
    connect(widthComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoCommentStrokeWidthCustomRibbonItem::onWidthComboBoxCurrentIndexChanged);
    // Without a manager there is no action to follow, so the item keeps the enabled state it was
    // created with.
    if (!p_manager)
        return;
    // The item shows the command itself; its action has neither icon nor text.
    ZoCommandAction *action =
        p_manager->createCommandAction(ZoCommandIds::CommentStrokeWidth, QIcon(), QString(), false, 0);
    // Disabled until the command enables it. This happens before changed is connected, so the slot
    // does not hear of it and the call at the end of the constructor has to pass the state on.
    action->setEnabled(false);
    // As a child of the box the action is also deleted with it.
    action->setParent(widthComboBox);
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoCommentStrokeWidthCustomRibbonItem::onCommandActionCustomDataApplied);
    // QAction::changed names no property: it also comes for a new text or icon. The slot therefore
    // just reads the enabled state again.
    connect(action, &QAction::changed, this, &ZoCommentStrokeWidthCustomRibbonItem::onCommandActionChanged);
    onCommandActionChanged();
}

ZoCommentStrokeWidthCustomRibbonItem::~ZoCommentStrokeWidthCustomRibbonItem() = default;

QComboBox *ZoCommentStrokeWidthCustomRibbonItem::widthBox() const
{
    return widthComboBox;
}

void ZoCommentStrokeWidthCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    widthComboBox->applyCustomData(p_data);
}

void ZoCommentStrokeWidthCustomRibbonItem::onCommandActionChanged()
{
    // Disabling the item disables its child widgets with it, so the box needs no call of its own.
    if (ZoCommandAction *action = ZoCommandBoundItem::findAction(widthComboBox))
        setEnabled(action->isEnabled());
}

void ZoCommentStrokeWidthCustomRibbonItem::onWidthLineEditEditingFinished()
{
    // Return and loss of focus both end an edit; takeEditingFinished() tells whether this one is
    // to be entered.
    if (widthComboBox->takeEditingFinished())
        widthComboBox->enterWidth(ZoCommandBoundItem::findAction(widthComboBox));
}

void ZoCommentStrokeWidthCustomRibbonItem::onWidthComboBoxCurrentIndexChanged(int p_index)
{
    // An index moved by code raises this signal as well, so the box is asked before the command is
    // involved.
    if (widthComboBox->takeChoice(p_index))
        widthComboBox->enterWidth(ZoCommandBoundItem::findAction(widthComboBox));
}
