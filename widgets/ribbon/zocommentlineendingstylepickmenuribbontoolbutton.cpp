// The line-ending buttons. The entries follow the engine's line-ending codes.
#include "widgets/ribbon/zocommentlineendingstylepickmenuribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommanddatavalue.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zocommandbounditem.h"

#include <iterator>

namespace {

// Offers the line endings as a checkable menu and sends the position of the chosen one to the
// command given to the constructor, so the same class can serve different commands. The style
// starts from the constructor's argument and is replaced by a pick or by data the action
// announces. Such data only moves the check mark; the button's icon is loaded once, when the
// action is created.
const char *const Context = "ZoCommentLineEndingStylePickMenuRibbonToolButton";

// The position in the table is the style number exchanged with the command, and the image names
// carry the same number: "Open arrow" is 4 and uses comment_lineend4. A new row belongs at the
// place of its code, not at the end by habit. The context in each row must match Context, or the
// translation is not found.
const ZoCommandBoundItem::IndexEntry Endings[] = {
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "None"), ":img/menu/comment_lineend0.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Square"), ":img/menu/comment_lineend1.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Circle"), ":img/menu/comment_lineend2.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Diamond"),
     ":img/menu/comment_lineend3.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Open arrow"),
     ":img/menu/comment_lineend4.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Closed arrow"),
     ":img/menu/comment_lineend5.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Reverse open arrow"),
     ":img/menu/comment_lineend6.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Reverse closed arrow"),
     ":img/menu/comment_lineend7.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Butt"), ":img/menu/comment_lineend8.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentLineEndingStylePickMenuRibbonToolButton", "Slash"), ":img/menu/comment_lineend9.svg"},
};

} // namespace

ZoCommentLineEndingStylePickMenuRibbonToolButton::ZoCommentLineEndingStylePickMenuRibbonToolButton(
    QWidget *p_parent, int p_allowedSizes, ZoCommandId p_commandId, ZoCommandManager *p_manager,
    const QString &p_iconPath, const QString &p_text, const QString &p_whatsThis, int p_style)
    : ZoRibbonToolButton(p_parent, p_allowedSizes), lineEndingStyle(p_style)
{
    // Returning here leaves the menu null, which is how the rest of the class recognises an inert
    // button.
    if (p_commandId == ZoCommandBoundItem::NoCommand || !p_manager)
        return;
    ZoCommandAction *action =
        ZoCommandBoundItem::createAction(p_manager, p_commandId, loadIcon(p_iconPath), p_text, p_whatsThis);
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoCommentLineEndingStylePickMenuRibbonToolButton::onCommandActionCustomDataApplied);
    menu = new ZoMenu(this);
    ZoCommandBoundItem::addIndexEntries(menu, Context, Endings, int(std::size(Endings)));
    connect(menu, &QMenu::triggered, this, &ZoCommentLineEndingStylePickMenuRibbonToolButton::onActionTriggered);
    ZoCommandBoundItem::attachToToolButton(this, action, menu);
    // Marks the constructor's style before any data has been announced. With a style outside 0 to
    // 9 no entry is checked.
    ZoCommandBoundItem::checkIndex(menu, lineEndingStyle);
}

ZoCommentLineEndingStylePickMenuRibbonToolButton::~ZoCommentLineEndingStylePickMenuRibbonToolButton() = default;

void ZoCommentLineEndingStylePickMenuRibbonToolButton::onActionTriggered(QAction *p_action)
{
    if (!p_action)
        return;
    // The entry's data is the table position set by addIndexEntries, so picking "Diamond" stores
    // 3.
    lineEndingStyle = p_action->data().toInt();
    ZoCommandBoundItem::runWith(ZoCommandBoundItem::findAction(this), {{ZoCommandDataKeys::Style, lineEndingStyle}},
                                false);
}

void ZoCommentLineEndingStylePickMenuRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    // The style is read before the menu is tested, so currentStyle() follows the data even on a
    // button without a menu.
    if (ZoCommandDataValue::readInt(p_data, ZoCommandDataKeys::Style, &lineEndingStyle) && menu)
        ZoCommandBoundItem::checkIndex(menu, lineEndingStyle);
}
