// The stroke-width command action of the quick-access menus.
#include "widgets/ribbon/zocommentstrokewidthcommandaction.h"

#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zostrokewidthcombobox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidgetAction>

namespace {

// Puts an editable stroke-width box into the submenu of a command action, with icon and texts
// taken from the command catalogue. Typing and choosing arrive through two separate signals; the
// box decides whether each one counts, and only then is enterWidth() called with this action.
// Published data goes the other way, from the action into the box. look() is a free function
// because the base class needs icon and text before the constructor body starts.
const ZoCommandCatalogue::Presentation &look()
{
    return *ZoCommandCatalogue::find(ZoCommandIds::CommentStrokeWidth);
}

} // namespace

ZoCommentStrokeWidthCommandAction::ZoCommentStrokeWidthCommandAction(QWidget *p_parent, ZoCommandManager *p_manager)
    : ZoCommandAction(p_manager, ZoCommandIds::CommentStrokeWidth, loadIcon(look().iconPath()), look().translatedText(),
                      false, 0)
{
    auto *container = new QWidget(p_parent);
    container->setFixedHeight(uiScaled(28, container));
    widthComboBox = ZoStrokeWidthComboBox::addWithLabel(container, new QHBoxLayout(container), look().translatedText(),
                                                        look().whatsThis());
    auto *entry = new QWidgetAction(this);
    // The widget action takes ownership of the container and lets the menu show it as an ordinary
    // entry.
    entry->setDefaultWidget(container);
    auto *submenu = new ZoMenu(p_parent);
    submenu->addAction(entry);
    // QAction::setMenu() does not take ownership, which is why the submenu was given p_parent as
    // its parent.
    setMenu(submenu);
    setParent(p_parent);
    // The slots are connected after the box is built, so nothing done while setting it up can
    // reach them.
    connect(this, &ZoCommandAction::sCustomDataApplied, this,
            &ZoCommentStrokeWidthCommandAction::onCommandActionCustomDataApplied);
    connect(widthComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ZoCommentStrokeWidthCommandAction::onWidthLineEditEditingFinished);
    // The overload has to be named because Qt 5 has currentIndexChanged with an int and with a
    // QString.
    connect(widthComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoCommentStrokeWidthCommandAction::onWidthComboBoxCurrentIndexChanged);
}

ZoCommentStrokeWidthCommandAction::~ZoCommentStrokeWidthCommandAction() = default;

QComboBox *ZoCommentStrokeWidthCommandAction::widthBox() const
{
    return widthComboBox;
}

void ZoCommentStrokeWidthCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    widthComboBox->applyCustomData(p_data);
}

void ZoCommentStrokeWidthCommandAction::onWidthLineEditEditingFinished()
{
    // editingFinished comes on Return and also on loss of focus, so the signal alone does not
    // prove a new entry; takeEditingFinished() decides.
    if (widthComboBox->takeEditingFinished())
        widthComboBox->enterWidth(this);
}

void ZoCommentStrokeWidthCommandAction::onWidthComboBoxCurrentIndexChanged(int p_index)
{
    // currentIndexChanged is also emitted when code moves the index, so takeChoice() has to pass
    // the change before the command gets a width.
    if (widthComboBox->takeChoice(p_index))
        widthComboBox->enterWidth(this);
}
