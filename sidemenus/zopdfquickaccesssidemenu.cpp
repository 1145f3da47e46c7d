// The quick access panel.
#include "sidemenus/zopdfquickaccesssidemenu.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoaction.h"
#include "app/zoapplication.h"
#include "app/zomainwidgetinterface.h"
#include "app/zosettings.h"
#include "app/zotooltip.h"
#include "sidemenus/zopdfquickpinfunctionchoosewidget.h"
#include "sidemenus/zopdfquickpinfunctionentry.h"
#include "sidemenus/zopdfquickpinfunctionscrollarea.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocolorpickmenucommandaction.h"
#include "widgets/ribbon/zocommentstrokewidthcommandaction.h"
#include "widgets/ribbon/zoopacitypickmenucommandaction.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace Id = ZoCommandIds;

// The pinned command ids in list order, joined by semicolons, such as "12;7;40".
const QString settingKey = QStringLiteral("quick_access/cmd_ids");

// Text, icon, command, (entry) text and look of a tile's entries are synchronised into
// the tile's action, which is then checked and run.
constexpr int entrySyncFlags = ZoCommandAction::SyncText | ZoCommandAction::SyncIcon |
                               ZoCommandAction::SyncCommandId | ZoCommandAction::SyncToolTip |
                               ZoCommandAction::SyncActivate;
// The markup-and-comment tile keeps its own text "+ Comment".
constexpr int entrySyncFlagsKeepText = entrySyncFlags & ~ZoCommandAction::SyncText;

// One command in a tile's drop-down menu. The strings are untranslated literals; buildTiles()
// passes text and description through translated() when it makes the action.
struct MenuEntry
{
    ZoCommandId id;
    const char *text;
    const char *icon;
    const char *description;
    // Empty means no shortcut; the pointer itself must not be null, since its first character is
    // read.
    const char *shortcut;
};

// Which pickers follow the commands in a tile's menu; buildTiles() maps the values to colour,
// opacity and stroke width.
enum class PickItems
{
    None,
    ColorOpacity,
    ColorOpacityWidth,
    Width
};

// One tile of the grid with the command it starts with and its menu. A definition's position in
// the list is also its index in tiles and menuSlots and is compared with BlackenTile, so the order
// here and there must agree.
struct TileDefinition
{
    int row;
    int column;
    ZoCommandId id;
    const char *text;
    const char *icon;
    // Shown in the tile's tooltip only. The key itself works through the menu entry that carries
    // the same shortcut.
    const char *shortcut;
    const char *description;
    QList<MenuEntry> entries;
    PickItems picks;
    // Passed to createCommandAction() for the menu entries, not for the tile's own action, which
    // gets 0.
    int entryFlags;
};

// Built on the first call and shared afterwards. Where a tile has entries, the first one repeats
// the tile's own command, so that choosing it brings the tile back after another entry has
// replaced its command.
const QList<TileDefinition> &tileDefinitions()
{
    static const QList<TileDefinition> definitions = {
        {0, 0, Id::ToolHand, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Hand"), ":img/menu/tool_hand.svg", "Alt+1",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Click and drag with left mouse button to move the view.\n"
                                                       "Also interact with comments or links."),
         {{Id::ToolHand, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Hand"), ":img/menu/tool_hand.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Click and drag with left mouse button to move the view.\n"
                                                         "Also interact with comments or links."),
           "Alt+1"},
          {Id::ToolTextSelect, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Select text"),
           ":img/menu/tool_text_select.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Normal or box select text and control the text cursor."),
           "Alt+3"}},
         PickItems::None, entrySyncFlags},
        {0, 1, Id::ToolBlackenText, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Blacken text"),
         ":img/menu/blackening_text.svg", "",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu",
                           "Select text to blacken it. Text contents get permanently removed."),
         {}, PickItems::None, 0},
        {1, 0, Id::ToolHighlight, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Highlight"),
         ":img/menu/comment_text_highlight.svg", "",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Highlight text by selecting it."),
         {{Id::ToolHighlight, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Highlight"),
           ":img/menu/comment_text_highlight.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Highlight text by selecting it."), ""},
          {Id::ToolUnderline, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Underline"),
           ":img/menu/comment_text_underline.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Underline text by selecting it."), ""},
          {Id::ToolStrikeOut, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Strike out"),
           ":img/menu/comment_text_strike_out.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Strike out text by selecting it."), ""},
          {Id::ToolSquiggly, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Zig-zag u."),
           ":img/menu/comment_text_squiggly.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Zig-zag underline text by selecting it."), ""}},
         PickItems::ColorOpacity, entrySyncFlags},
        {1, 1, Id::ToolHighlightWithComment, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "+ Comment"),
         ":img/menu/comment_text_highlight_popup.svg", "",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu",
                           "Highlight text by selecting it and additionally write a comment."),
         {{Id::ToolHighlightWithComment, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Highlight + comment"),
           ":img/menu/comment_text_highlight_popup.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu",
                             "Highlight text by selecting it and additionally write a comment."),
           ""},
          {Id::ToolStrikeOutWithComment, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Strike out + comment"),
           ":img/menu/comment_text_strike_out_popup.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu",
                             "Strike out text by selecting it and additionally write a comment."),
           ""},
          {Id::ToolTextNote, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Create note"),
           ":img/menu/comment_text_note.svg", QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Create a sticky text note."),
           ""}},
         PickItems::ColorOpacity, entrySyncFlagsKeepText},
        {2, 0, Id::ToolInkPen, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Pen"), ":img/menu/comment_ink_pen.svg", "",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Create all kinds of freehand drawings."),
         {{Id::ToolInkPen, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Pen"), ":img/menu/comment_ink_pen.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Create all kinds of freehand drawings."), ""}},
         PickItems::ColorOpacityWidth, entrySyncFlags},
        {2, 1, Id::ToolInkEraser, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Rubber"),
         ":img/menu/comment_ink_rubber.svg", "",
         QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Remove freehand drawings."),
         {{Id::ToolInkEraser, QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Rubber"),
           ":img/menu/comment_ink_rubber.svg",
           QT_TRANSLATE_NOOP("ZoPDFQuickAccessSideMenu", "Remove freehand drawings."), ""}},
         PickItems::Width, entrySyncFlags},
    };
    return definitions;
}

// The context must be the same as in the QT_TRANSLATE_NOOP marks above, or the lookup finds
// nothing and returns the source text.
QString translated(const char *p_text)
{
    return QCoreApplication::translate("ZoPDFQuickAccessSideMenu", p_text);
}

void addDropShadow(QWidget *p_widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(p_widget);
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 64));
    p_widget->setGraphicsEffect(shadow);
}

// Wraps p_item in a styled, shadowed frame that takes the full width but keeps its height. The
// stretches on both sides centre the item; the item is given over to the frame and goes with it.
QFrame *itemFrame(QWidget *p_parent, const QString &p_sheet, QWidget *p_item)
{
    auto *frame = new QFrame(p_parent);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setStyleSheet(loadScaledStyleSheet(p_sheet, frame));
    addDropShadow(frame);
    auto *layout = new QHBoxLayout(frame);
    const int margin = uiScaled(3, frame);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(uiScaled(2, frame));
    layout->addStretch();
    p_item->setParent(frame);
    layout->addWidget(p_item);
    layout->addStretch();
    return frame;
}

} // namespace

// Builds the panel from top to bottom: the scrollable list of pinned functions, the pin button, a
// stretch, the tiles, then page number and zoom. The list stays empty here;
// loadQuickPinFunctionsFromSettings() fills it.
ZoPDFQuickAccessSideMenu::ZoPDFQuickAccessSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView)
    : ZoPDFSideMenu(p_parent, p_documentView, QuickAccess)
{
    auto *layout = new QVBoxLayout(this);
    const int gap = uiScaled(5, this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);

    scrollArea = new ZoPDFQuickPinFunctionScrollArea(this);
    scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scrollArea->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/quickscrollarea.qss"), scrollArea));
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *inner = new QWidget(scrollArea);
    inner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // listLayout() finds this layout through the scroll area's widget and casts it to QVBoxLayout,
    // so another layout type here would leave the list without function.
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(0);
    scrollArea->setWidget(inner);
    layout->addWidget(scrollArea);

    auto *pinRow = new QHBoxLayout;
    pinRow->setContentsMargins(0, 0, 0, 0);
    pinRow->setSpacing(0);
    pinRow->addStretch();
    pinButton = new QToolButton(this);
    pinButton->setObjectName(QStringLiteral("pinFunctionButton"));
    pinButton->setStyleSheet(loadScaledStyleSheet(QStringLiteral(":style/quick/add_quick_label.qss"), pinButton));
    pinButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pinButton->setAutoRaise(true);
    pinButton->setIcon(QIcon(QStringLiteral(":img/quick/plus.svg")));
    pinButton->setIconSize(uiScaled(QSize(16, 16), this));
    pinButton->setText(tr("Pin function"));
    pinButton->setToolTip(tr("Pin function"));
    pinButton->setWhatsThis(tr("Add a new entry to the above list of quickly accessable application functions."));
    applyWidgetTooltip(pinButton, QKeySequence());
    QFont bold = pinButton->font();
    bold.setBold(true);
    pinButton->setFont(bold);
    connect(pinButton, &QToolButton::clicked, this, &ZoPDFQuickAccessSideMenu::onAddToQuickListButtonClicked);
    pinRow->addWidget(pinButton);
    layout->addLayout(pinRow);

    // Takes up the spare height, which keeps the tiles and the boxes at the bottom of the panel.
    layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Expanding));

    auto *tileArea = new QWidget(this);
    tileArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buildTiles(tileArea);
    layout->addWidget(tileArea);

    if (ZoCommandManager *manager = rootManager()) {
        layout->addWidget(itemFrame(this, QStringLiteral(":style/quick/frame_tile.qss"),
                                    new ZoPageNrCustomRibbonItem(nullptr, manager, false)));
        auto *zoom = new ZoViewScaleCustomRibbonItem(nullptr, manager);
        zoom->zoomBox()->setStyleSheet(
            loadScaledStyleSheet(QStringLiteral(":style/quick/zoom_combobox.qss"), zoom->zoomBox()));
        layout->addWidget(itemFrame(this, QStringLiteral(":style/quick/frame_tile2.qss"), zoom));
    }
}

ZoPDFQuickAccessSideMenu::~ZoPDFQuickAccessSideMenu() = default;

// Goes through the application's main widget and not through the document view. Null when there is
// no application or its main widget does not implement the interface, so callers have to check.
ZoCommandManager *ZoPDFQuickAccessSideMenu::rootManager() const
{
    ZoApplication *app = ZoApplication::instance();
    auto *mainWidget = app ? dynamic_cast<ZoMainWidgetInterface *>(app->mainWidget()) : nullptr;
    return mainWidget ? mainWidget->commandManager() : nullptr;
}

// Makes one button per definition and, where there are entries, a menu. Actions are parented to
// their tile or menu and are deleted with it. Without a manager the buttons are still placed and
// stored but have no action.
void ZoPDFQuickAccessSideMenu::buildTiles(QWidget *p_area)
{
    auto *grid = new QGridLayout(p_area);
    grid->setContentsMargins(0, 0, 0, uiScaled(3, p_area));
    grid->setSpacing(uiScaled(5, p_area));
    ZoCommandManager *manager = rootManager();
    const QString tileSheet = loadScaledStyleSheet(QStringLiteral(":style/quick/tile_toolbutton.qss"), p_area);

    const QList<TileDefinition> &definitions = tileDefinitions();
    for (int index = 0; index < definitions.size(); ++index) {
        const TileDefinition &definition = definitions.at(index);
        auto *tile = new ZoRibbonToolButton(p_area, ZoRibbonItem::Large);
        tile->setStyleSheet(tileSheet);
        tile->setFixedSize(uiScaled(QSize(90, 78), tile));
        addDropShadow(tile);
        tiles[index] = tile;
        grid->addWidget(tile, definition.row, definition.column);
        if (!manager)
            continue;

        const QString text = translated(definition.text);
        const QString description = translated(definition.description);
        ZoCommandAction *action =
            manager->createCommandAction(definition.id, QIcon(QLatin1String(definition.icon)), text, true, 0);
        action->setParent(tile);
        if (index == BlackenTile) {
            action->setWhatsThis(description);
            ZoAction::applyTooltip(action);
        } else {
            action->setToolTip(
                shortcutTooltipHtml(text, QKeySequence(QLatin1String(definition.shortcut)), description));
        }
        tile->setDefaultAction(action);
        if (definition.entries.isEmpty())
            continue;

        // A click on the button runs the default action; the arrow beside it opens the menu.
        tile->setPopupMode(QToolButton::MenuButtonPopup);
        auto *menu = new ZoMenu(tile);
        for (const MenuEntry &entry : definition.entries) {
            // Choosing an entry carries it over to the tile: after Underline in the Highlight
            // tile, the button shows and runs Underline. The comment tile passes
            // entrySyncFlagsKeepText and so keeps its text.
            ZoCommandAction *item = manager->createCommandAction(entry.id, QIcon(QLatin1String(entry.icon)),
                                                                 translated(entry.text), false, definition.entryFlags);
            item->setParent(menu);
            item->setWhatsThis(translated(entry.description));
            ZoAction::applyTooltip(item);
            // Bound to the entry and not to the tile, so Alt+3 picks text selection even while the
            // tile stands on Hand. The application-wide context makes it work while the menu is
            // closed.
            if (*entry.shortcut) {
                item->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
                item->setShortcutContext(Qt::ApplicationShortcut);
                item->setApplicationShortcut(true);
            }
            menu->addAction(item);
        }
        if (definition.picks != PickItems::None)
            menu->addSeparator();
        // The markup tiles get colour and opacity, the pen tile gets stroke width as well, and the
        // rubber tile gets stroke width alone.
        if (definition.picks == PickItems::ColorOpacity || definition.picks == PickItems::ColorOpacityWidth) {
            auto *colour = new ZoColorPickMenuCommandAction(
                menu, Id::CommentStrokeColor, manager, QStringLiteral(":img/quick/menu_action_color.svg"),
                QStringLiteral(":img/quick/menu_action_color_none.svg"), tr("Color"), QString(), 3, Qt::black, 5, 2);
            // Built directly and not by createCommandAction(), so it has to be registered with the
            // manager by hand; the same holds for the two pickers below.
            manager->addCommandAction(colour);
            menu->addAction(colour);
            auto *opacity = new ZoOpacityPickMenuCommandAction(menu, Id::CommentOpacity, manager,
                                                               QStringLiteral(":img/menu/comment_opacity.svg"),
                                                               tr("Opacity"), QString(), 1.0);
            manager->addCommandAction(opacity);
            menu->addAction(opacity);
        }
        if (definition.picks == PickItems::ColorOpacityWidth || definition.picks == PickItems::Width) {
            auto *width = new ZoCommentStrokeWidthCommandAction(menu, manager);
            manager->addCommandAction(width);
            menu->addAction(width);
        }
        tile->setMenu(menu);
        // Indexed like the definitions. The null at index 1 belongs to the blacken tile, which has
        // no entries and has left the loop pass before this point; giving it entries would require
        // a slot here.
        static constexpr void (ZoPDFQuickAccessSideMenu::*menuSlots[TileCount])() = {
            &ZoPDFQuickAccessSideMenu::onStdTileMenuAboutToShow,
            nullptr,
            &ZoPDFQuickAccessSideMenu::onMarkupTileMenuAboutToShow,
            &ZoPDFQuickAccessSideMenu::onMarkupPlusPopupTileMenuAboutToShow,
            &ZoPDFQuickAccessSideMenu::onInkPenTileMenuAboutToShow,
            &ZoPDFQuickAccessSideMenu::onInkRubberTileMenuAboutToShow};
        connect(menu, &QMenu::aboutToShow, this, menuSlots[index]);
    }
}

// Makes the tile's tool the active one when its menu opens, and leaves an active tool alone
// instead of triggering it a second time. Without a manager there is no default action, the cast
// gives null and nothing happens.
void ZoPDFQuickAccessSideMenu::triggerTileUnlessChecked(Tile p_tile)
{
    auto *action = qobject_cast<ZoCommandAction *>(tiles[p_tile]->defaultAction());
    if (action && !action->isChecked())
        action->trigger();
}

void ZoPDFQuickAccessSideMenu::onStdTileMenuAboutToShow()
{
    triggerTileUnlessChecked(HandTile);
}

void ZoPDFQuickAccessSideMenu::onMarkupTileMenuAboutToShow()
{
    triggerTileUnlessChecked(MarkupTile);
}

void ZoPDFQuickAccessSideMenu::onMarkupPlusPopupTileMenuAboutToShow()
{
    triggerTileUnlessChecked(MarkupPopupTile);
}

void ZoPDFQuickAccessSideMenu::onInkPenTileMenuAboutToShow()
{
    triggerTileUnlessChecked(InkPenTile);
}

void ZoPDFQuickAccessSideMenu::onInkRubberTileMenuAboutToShow()
{
    triggerTileUnlessChecked(InkRubberTile);
}

// The one way to the list of pinned entries; null unless the scroll area holds a widget with a
// vertical box layout.
QVBoxLayout *ZoPDFQuickAccessSideMenu::listLayout() const
{
    QWidget *inner = scrollArea ? scrollArea->widget() : nullptr;
    return inner ? qobject_cast<QVBoxLayout *>(inner->layout()) : nullptr;
}

// Reads the entries from the layout, not from a separate list, so the result is in the order
// shown. That order is what gets saved.
QList<ZoPDFQuickPinFunctionEntry *> ZoPDFQuickAccessSideMenu::entries() const
{
    QList<ZoPDFQuickPinFunctionEntry *> list;
    if (QVBoxLayout *layout = listLayout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (auto *entry = qobject_cast<ZoPDFQuickPinFunctionEntry *>(layout->itemAt(i)->widget()))
                list.append(entry);
    }
    return list;
}

// Appends an entry with an action of its own, made from the prefab's command id, icon and texts,
// so the prefab stays where it is. Refreshing the commands and saving are left to the callers,
// which may add several in a row.
void ZoPDFQuickAccessSideMenu::addQuickPinFunctionToList(const ZoCommandAction *p_prefabCommandAction)
{
    if (!p_prefabCommandAction || !p_prefabCommandAction->manager() || !listLayout())
        return;
    ZoCommandAction *action = p_prefabCommandAction->manager()->createCommandAction(
        p_prefabCommandAction->commandId(), p_prefabCommandAction->icon(), p_prefabCommandAction->text(),
        p_prefabCommandAction->isCheckable(), 0);
    action->setToolTip(p_prefabCommandAction->toolTip());
    action->setWhatsThis(p_prefabCommandAction->whatsThis());
    action->setQuickPinInfo(false, p_prefabCommandAction->quickPinCategory(), p_prefabCommandAction->quickPinLabel());
    if (p_prefabCommandAction->hasQuickPinLabel())
        action->setText(p_prefabCommandAction->quickPinLabel());

    auto *entry = new ZoPDFQuickPinFunctionEntry(scrollArea->widget(), action);
    connect(entry, &ZoPDFQuickPinFunctionEntry::sDeleteRequest, this,
            &ZoPDFQuickAccessSideMenu::onQuickPinFunctionEntryDeleteRequest);
    connect(entry, &ZoPDFQuickPinFunctionEntry::sSwapEntriesRequest, this,
            &ZoPDFQuickAccessSideMenu::onQuickListSwapEntriesRequest);
    listLayout()->addWidget(entry);
}

// Empties the list on screen without touching the settings. takeAt(0) hands over each layout item,
// which must then be deleted here; the widget is not deleted with it. Widgets are hidden at once,
// since deleteLater() waits for the event loop and they would stay visible until then.
void ZoPDFQuickAccessSideMenu::clearQuickPinFunctionsList()
{
    QVBoxLayout *layout = listLayout();
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Replaces the shown list with the stored one and does not write it back. For "5;x;99;8" with no
// action for 99, entries for 5 and 8 are made, x is skipped and 99 goes to unshownIds.
void ZoPDFQuickAccessSideMenu::loadQuickPinFunctionsFromSettings()
{
    clearQuickPinFunctionsList();
    // Cleared as well, or a second load would collect the same ids twice.
    unshownIds.clear();
    ZoCommandManager *manager = rootManager();
    const ZoApplication *app = ZoApplication::instance();
    ZoSettings *settings = app ? app->settings() : nullptr;
    if (!manager || !settings)
        return;

    // Where several pinnable actions stand for one id, the one made first: the same one in
    // every run.
    const QList<ZoCommandAction *> pinnable = manager->quickPinnableActions();
    const QStringList parts = settings->value(settingKey).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int id = part.toInt(&ok, 10);
        if (!ok)
            continue;
        auto found = std::find_if(pinnable.cbegin(), pinnable.cend(),
                                  [id](const ZoCommandAction *p_action) { return p_action->commandId() == id; });
        // An id without a pinnable action is remembered so that the next save does not lose it.
        if (found != pinnable.cend())
            addQuickPinFunctionToList(*found);
        else
            unshownIds.append(QString::number(id));
    }
    manager->refreshCommandActions(true);
    scrollArea->updateGeometry();
}

// Writes the shown ids in their order and the unshown ones after them: a stored "5;99;8" comes
// back as "5;8;99" when 99 has no action here. The ids of unshown commands thus survive, but not
// their places.
void ZoPDFQuickAccessSideMenu::saveQuickPinFunctionsToSettings()
{
    QStringList ids;
    for (const ZoPDFQuickPinFunctionEntry *entry : entries())
        if (entry->commandAction())
            ids.append(QString::number(entry->commandAction()->commandId()));
    ids += unshownIds;
    const ZoApplication *app = ZoApplication::instance();
    if (ZoSettings *settings = app ? app->settings() : nullptr)
        settings->setValue(settingKey, ids.join(QLatin1Char(';')));
}

// Compares command ids, because an entry's action is made anew for it and is not the prefab object
// itself.
bool ZoPDFQuickAccessSideMenu::isQuickPinFunctionsInList(ZoCommandId p_cmdId)
{
    const QList<ZoPDFQuickPinFunctionEntry *> list = entries();
    return std::any_of(list.cbegin(), list.cend(), [p_cmdId](const ZoPDFQuickPinFunctionEntry *p_entry) {
        return p_entry->commandAction() && p_entry->commandAction()->commandId() == p_cmdId;
    });
}

// Opens the chooser and returns at once; the choice arrives later in onQuickPinFunctionChoosen().
// Application modality keeps the rest of the program out of reach meanwhile, and closing the
// window deletes it along with the chooser inside.
void ZoPDFQuickAccessSideMenu::onAddToQuickListButtonClicked()
{
    auto *window = new ZoCustomTitlebarWindow(this->window());
    auto *chooser = new ZoPDFQuickPinFunctionChooseWidget(window);
    window->setContentWidget(chooser);
    window->setWindowTitle(tr("Select a function to pin"));
    connect(chooser, &ZoPDFQuickPinFunctionChooseWidget::sQuickPinFunctionChoosen, this,
            &ZoPDFQuickAccessSideMenu::onQuickPinFunctionChoosen);
    window->setMaximizeButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    centerOnScreen(window);
}

// Follows a change that added or removed entries: the commands are refreshed for new actions, and
// the scroll area is told that its content may need another size. Saving is part of it and has to
// happen before tellOtherViews().
void ZoPDFQuickAccessSideMenu::listChanged()
{
    if (ZoCommandManager *manager = rootManager())
        manager->refreshCommandActions(true);
    scrollArea->updateGeometry();
    saveQuickPinFunctionsToSettings();
}

// Call it after the list was saved, so that panels reloading from the settings find the new state.
void ZoPDFQuickAccessSideMenu::tellOtherViews()
{
    ZoApplication *app = ZoApplication::instance();
    if (auto *mainWidget = app ? dynamic_cast<ZoMainWidgetInterface *>(app->mainWidget()) : nullptr)
        mainWidget->reloadQuickAccessSideMenus(documentView());
}

// Adds what is not pinned yet and reports the rest. Each action is tested against the list as it
// has grown so far, so [7, 7] on an empty list adds 7 once and counts one duplicate.
void ZoPDFQuickAccessSideMenu::onQuickPinFunctionChoosen(QList<const ZoCommandAction *> p_prefabCommandActions)
{
    int added = 0;
    int duplicates = 0;
    for (const ZoCommandAction *action : qAsConst(p_prefabCommandActions)) {
        if (!action || !action->manager())
            continue;
        if (isQuickPinFunctionsInList(action->commandId())) {
            ++duplicates;
        } else {
            addQuickPinFunctionToList(action);
            ++added;
        }
    }
    if (added > 0) {
        listChanged();
        tellOtherViews();
    }
    if (duplicates == 1)
        execMessageBox(window(), tr("Information"),
                       tr("This function already exists in the quick access list\nand is not added again."),
                       ZoMessageBoxOk, ZoMessageBoxInformation);
    else if (duplicates > 1)
        execMessageBox(window(), tr("Information"),
                       tr("Some functions already exists in the quick access list\nand are not added again."),
                       ZoMessageBoxOk, ZoMessageBoxInformation);
}

void ZoPDFQuickAccessSideMenu::onQuickPinFunctionEntryDeleteRequest(ZoPDFQuickPinFunctionEntry *p_entry)
{
    if (!p_entry)
        return;
    const int answer = execMessageBox(
        window(), tr("Really delete?"), tr("Do you really want to delete the pinned function\nfrom the quick access list?"),
        ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel, ZoMessageBoxQuestion);
    // Looked up after the answer: the list may have been reloaded while the question was open.
    // indexOf() merely compares the pointer, so an entry that is gone is recognised without being
    // read.
    QVBoxLayout *layout = listLayout();
    if (answer != ZoMessageBoxYes || !layout || layout->indexOf(p_entry) < 0)
        return;
    layout->removeWidget(p_entry);
    // The request comes from this very entry, so it must outlive the signal; deleteLater() puts
    // off the deletion until control is back in the event loop.
    p_entry->hide();
    p_entry->deleteLater();
    listChanged();
    tellOtherViews();
}

// Exchanges two entries by taking both out and inserting each at the other's old index. Ignores
// null, an entry that is not in the list and an entry swapped with itself.
void ZoPDFQuickAccessSideMenu::onQuickListSwapEntriesRequest(ZoPDFQuickPinFunctionEntry *p_entry1,
                                                             ZoPDFQuickPinFunctionEntry *p_entry2)
{
    QVBoxLayout *layout = listLayout();
    if (!layout || !p_entry1 || !p_entry2)
        return;
    const int first = layout->indexOf(p_entry1);
    const int second = layout->indexOf(p_entry2);
    if (first < 0 || second < 0 || first == second)
        return;
    layout->removeWidget(p_entry1);
    layout->removeWidget(p_entry2);
    // The lower index must be filled first, since the higher one counts on it. Swapping A and C in
    // A B C D leaves B D; C at 0 gives C B D, then A at 2 gives C B A D. The other way round, A at
    // 2 gives B D A and then C at 0 gives C B D A.
    if (first < second) {
        layout->insertWidget(first, p_entry2);
        layout->insertWidget(second, p_entry1);
    } else {
        layout->insertWidget(second, p_entry1);
        layout->insertWidget(first, p_entry2);
    }
    saveQuickPinFunctionsToSettings();
}
