// The note-icon button. The entries follow the order of the note icons' PDF names.
#include "widgets/ribbon/zocommenticonpickmenuribbontoolbutton.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "app/zoiconloader.h"
#include "widgets/misc/zomenu.h"
#include "widgets/ribbon/zocommandbounditem.h"

#include <iterator>

namespace {

// Offers the note icons as a checkable menu and sends the position of the chosen one to the
// comment-icon command. The constructor fills the menu from the table, attaches it to the
// command's action and shows the starting index. A pick stores the index and triggers the action;
// data the action announces sets the index again and moves the check mark and the button's icon
// with it.
const char *const Context = "ZoCommentIconPickMenuRibbonToolButton";

// The position in this table is the value sent to the command and read back from it: "Check" is 0,
// "Note" is 9 and "Up left arrow" is 15. Inserting or reordering rows changes what an index means.
// The macro only marks the texts for translation; the lookup happens later with Context, so the
// literal in each row must equal that string.
const ZoCommandBoundItem::IndexEntry Icons[] = {
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Check"), ":img/text_annot/check.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Circle"), ":img/text_annot/circle.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Comment"), ":img/text_annot/comment.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Cross"), ":img/text_annot/cross.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Cross hairs"), ":img/text_annot/crosshairs.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Help"), ":img/text_annot/help.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Insert"), ":img/text_annot/insert.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Key"), ":img/text_annot/key.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "New paragraph"), ":img/text_annot/newparagraph.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Note"), ":img/text_annot/note.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Paragraph"), ":img/text_annot/paragraph.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Right arrow"), ":img/text_annot/rightarrow.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Right pointer"), ":img/text_annot/rightpointer.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Star"), ":img/text_annot/star.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Up arrow"), ":img/text_annot/uparrow.svg"},
    {QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Up left arrow"), ":img/text_annot/upleftarrow.svg"},
};

} // namespace

ZoCommentIconPickMenuRibbonToolButton::ZoCommentIconPickMenuRibbonToolButton(QWidget *p_parent, int p_allowedSizes,
                                                                             ZoCommandManager *p_manager,
                                                                             int p_iconIndex)
    : ZoRibbonToolButton(p_parent, p_allowedSizes), iconIndex(p_iconIndex)
{
    if (!p_manager)
        return;
    const ZoCommandCatalogue::Presentation *look = ZoCommandCatalogue::find(ZoCommandIds::CommentIcon);
    ZoCommandAction *action = ZoCommandBoundItem::createAction(
        p_manager, ZoCommandIds::CommentIcon, loadIcon(look->iconPath()), look->translatedText(), look->whatsThis());
    connect(action, &ZoCommandAction::sCustomDataApplied, this,
            &ZoCommentIconPickMenuRibbonToolButton::onCommandActionCustomDataApplied);
    menu = new ZoMenu(this);
    ZoCommandBoundItem::addIndexEntries(menu, Context, Icons, int(std::size(Icons)));
    connect(menu, &QMenu::triggered, this, &ZoCommentIconPickMenuRibbonToolButton::onActionTriggered);
    ZoCommandBoundItem::attachToToolButton(this, action, menu);
    // This has to follow attachToToolButton: before it, the menu's icon would go to the menu's
    // built-in action and not to the one the button shows.
    updateMenu();
}

ZoCommentIconPickMenuRibbonToolButton::~ZoCommentIconPickMenuRibbonToolButton() = default;

void ZoCommentIconPickMenuRibbonToolButton::updateMenu()
{
    // The menu is null on a button built without a manager. An index outside the table clears all
    // check marks and leaves the icon as it was.
    if (!menu)
        return;
    // The menu's own action is the command action, so the button shows the chosen icon.
    if (QAction *checked = ZoCommandBoundItem::checkIndex(menu, iconIndex))
        menu->setIcon(checked->icon());
}

void ZoCommentIconPickMenuRibbonToolButton::onActionTriggered(QAction *p_action)
{
    if (!p_action)
        return;
    // A click flips only the clicked entry's own mark, as the entries form no exclusive group. The
    // single mark is restored by updateMenu when the command's data comes back.
    iconIndex = p_action->data().toInt();
    // The menu entries are plain QActions, so findAction passes over them and returns the command
    // action.
    ZoCommandBoundItem::runWith(ZoCommandBoundItem::findAction(this), {{ZoCommandDataKeys::Icon, iconIndex}}, false);
}

void ZoCommentIconPickMenuRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data)
{
    // Data from which no icon index can be read leaves the menu and the button as they are.
    if (ZoCommandDataValue::readInt(p_data, ZoCommandDataKeys::Icon, &iconIndex))
        updateMenu();
}
