// The content of the program's main window.
#include "mainwindow/zomainwidget.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandcatalogue.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "app/zoiconloader.h"
#include "app/zosettings.h"
#include "app/zostylesheetloader.h"
#include "app/zotooltip.h"
#include "dialogs/zolandingpageadwidget.h"
#include "dialogs/zolandingpagewidget.h"
#include "dialogs/zosettingswidget.h"
#include "dialogs/zosplashadwindow.h"
#include "mainwindow/commands/zoapplicationcommandcatalogue.h"
#include "mainwindow/commands/zocommandwindow.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/commands/zoprintpdfdocumentscommand.h"
#include "mainwindow/commands/zosavepdfdocumentcommand.h"
#include "mainwindow/zodocumentgroupview.h"
#include "mainwindow/zomainmenu.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "view/commands/zosavepdfdocumentarguments.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfmagnifywindow.h"
#include "view/zopdftoolmanager.h"
#include "view/zopdfunsupportedfeaturenotificationwidget.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zocolorpickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zocommenticonpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentpopuptextformatcustomribbonitem.h"
#include "widgets/ribbon/zocommentlineendingstylepickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentstrokedashpatternpickmenuribbontoolbutton.h"
#include "widgets/ribbon/zocommentstrokewidthcustomribbonitem.h"
#include "widgets/ribbon/zoopacitypickmenucustomribbontoolbutton.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribboncommandactions.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"
#include "widgets/window/zocustomtitlebar.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QCommandLineParser>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QPalette>
#include <QSpacerItem>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

// Lays out the window's content, a ribbon above a splitter with one or two groups of document
// tabs, and keeps title, command states and start page in step with those tabs. User actions run
// mostly as commands through rootManager, and the groups report back by signals to the handlers
// further down. Those handlers move activeGroup and activeView, the state from which title and
// save commands are worked out. The ribbon comes from tables in two steps: buildRibbon makes tabs
// and actions, buildRibbonTab the items once a tab's content is wanted. Start-up work that needs a
// shown window waits for onFirstShown.
constexpr ZoCommandId openCommandId = ZoCommandIds::OpenDocuments;
constexpr ZoCommandId openWithDialogCommandId = ZoCommandIds::OpenDocumentsWithDialog;
constexpr ZoCommandId saveCommandId = ZoCommandIds::SaveActive;
constexpr ZoCommandId saveToPathCommandId = ZoCommandIds::SaveActiveToPath;
constexpr ZoCommandId saveAsCommandId = ZoCommandIds::SaveActiveAs;
constexpr ZoCommandId saveViewInPlaceCommandId = ZoCommandIds::SaveView;
constexpr ZoCommandId saveViewAsCommandId = ZoCommandIds::SaveViewAs;
constexpr ZoCommandId closeCurrentCommandId = ZoCommandIds::CloseCurrentTab;
constexpr ZoCommandId closeAllCommandId = ZoCommandIds::CloseAllTabs;
constexpr ZoCommandId closeOthersCommandId = ZoCommandIds::CloseOtherTabs;
constexpr ZoCommandId printCommandId = ZoCommandIds::PrintActive;
constexpr ZoCommandId printViewCommandId = ZoCommandIds::PrintView;

// Stands alone in the title while no view is active; otherwise it follows the view's caption and a
// " - ".
const QString productName = QStringLiteral("Paperlynx Viewer");

} // namespace

// The order matters: the ribbon goes into the layout before the splitter and so sits above it,
// commands are registered before their states are set, and the landing widgets exist before the
// closing call to onCountDocumentGroupViewTabsChanged, which shows or hides them.
ZoMainWidget::ZoMainWidget(QWidget *p_parent) : QWidget(p_parent), rootManager(nullptr)
{
    // Without this Qt delivers no drag events here, and dragEnterEvent and dropEvent would not be
    // called.
    setAcceptDrops(true);
    // The document area's own background, not the window frame's showing through.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xfd, 0xfd, 0xfd));
    setPalette(background);
    // A child widget does not paint its palette's window colour by itself, so the colour set above
    // shows only with this switched on.
    setAutoFillBackground(true);

    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // A narrow strip above the ribbon. It is kept in a member because setFullScreenMode takes it
    // out of the layout and puts it back.
    topSpacer = new QSpacerItem(3, 3, QSizePolicy::Expanding, QSizePolicy::Preferred);
    mainLayout->addSpacerItem(topSpacer);

    ribbonMenu = buildRibbon();
    setRibbonEnabled(false);
    connect(ribbonMenu, &ZoRibbonMenu::sCloseDocumentButtonClicked, this,
            &ZoMainWidget::onRibbonMenuDocumentCloseButtonClicked);
    mainLayout->addWidget(ribbonMenu);

    groupSplitter = new QSplitter(Qt::Horizontal, this);
    groupSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets the user drag a group down to width 0, which onDocGroupViewSplitterMoved takes as the
    // wish to join the groups.
    groupSplitter->setChildrenCollapsible(true);
    // The document area may shrink to nothing: the window's stored size, not the views'
    // wishes, decides how tall the window is.
    groupSplitter->setMinimumSize(1, 1);
    if (ZoApplication *app = ZoApplication::instance())
        groupSplitter->setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/splitter_doc.qss")));
    connect(groupSplitter, &QSplitter::splitterMoved, this, &ZoMainWidget::onDocGroupViewSplitterMoved);
    // The splitter can change size while this widget does not, for example when the ribbon's
    // height changes. The filter catches that and places the floating children anew.
    groupSplitter->installEventFilter(this);

    // Needs groupSplitter, because the new group is created in it and appended to it.
    primaryGroup = createDocumentGroup();
    // A single group has nothing to join, so it offers only the split. setDocumentGroupsSplit
    // swaps the two buttons when a second group comes or goes.
    primaryGroup->setJoinButtonVisible(false);
    primaryGroup->setSplitButtonVisible(true);
    // Connected here and not in createDocumentGroup, because the second group never shows a split
    // button.
    connect(primaryGroup, &ZoDocumentGroupView::sRequestSplitDocumentGroupView, this,
            &ZoMainWidget::onSplitDocumentGroupViewRequested);
    mainLayout->addWidget(groupSplitter);

    // This widget and the two below are children outside the layout. They float over the document
    // area, and placeFloatingChildren has to position them after each resize.
    unsupportedNotice = new ZoPDFUnsupportedFeatureNotificationWidget(this);
    landing = new ZoLandingPageWidget(this);
    landingAd = new ZoLandingPageAdWidget(this);

    // Has to come before the calls below that set command states and refresh the actions, since
    // these work on registered commands.
    ZoCommandConstruction::registerAll(ZoApplicationCommandCatalogue::entries(), ZoCommandConstruction::MainWidget,
                                       &rootManager, this);
    // Nothing to save, close or print before a document tab exists.
    for (ZoCommandId id : {saveCommandId, saveToPathCommandId, saveAsCommandId, closeCurrentCommandId,
                           printCommandId, printViewCommandId})
        rootManager.setCommandEnabled(id, false);
    ribbonMenu->closeButton()->hide();
    // The ribbon's actions start disabled; those whose command is registered by now take
    // its state, the others stay greyed until a command with their id comes.
    rootManager.refreshCommandActions(false);

    activeGroup = primaryGroup;
    if (ZoDocumentView *current = primaryGroup->currentDocumentView())
        setActiveDocumentView(current);
    // Called by hand to bring ribbon, landing page and command states into line with the tab count
    // at the start, when no group has sent a signal yet.
    onCountDocumentGroupViewTabsChanged(primaryGroup, 0, 0);
}

// The root manager is a member, so it would go after the children; it goes first so that
// no command outlives the views and actions it refers to.
ZoMainWidget::~ZoMainWidget() = default;

namespace {

namespace Id = ZoCommandIds;

// What stands at a place of the ribbon: a button of a catalogue command, or one of the
// composite items, which make their own actions.
enum class RibbonItemKind
{
    Button,
    SearchItem,
    ZoomItem,
    PageNumberItem,
    RotateButton,
    // The style category's pick items, bound to the comment-formatting commands.
    ColorItem,
    OpacityItem,
    StrokeWidthItem,
    DashPatternItem,
    LineEndingItem,
    NoteIconItem,
    // The comment pop-up's text format, alone in its category.
    TextFormatItem
};

// One item of the ribbon. Tab and category together must match a row of categoryRows, because
// buildRibbonTab makes the categories from that table and then looks this one up by its key.
struct RibbonPlace
{
    // One of the untranslated names that buildRibbon gives its tabs: start, view or comment.
    const char *tab;
    const char *category;
    RibbonItemKind kind;
    // Is 0 for search, zoom, page number, rotate and text format, whose code does not read it.
    // Buttons and the style items need a real id.
    ZoCommandId commandId;
    // A colour item's drawing while "None" is picked.
    const char *noneIcon = nullptr;
};

// Keeps the rows of the table below short. It does not clash with the enumerator of the same name,
// because the enum is scoped.
constexpr RibbonItemKind Button = RibbonItemKind::Button;

// The ribbon's content in build order; how each command looks is the catalogue's.
const RibbonPlace ribbonPlaces[] = {
    {"start", "bookmark", Button, Id::CreateBookmarkFromView},
    {"start", "snapshot", Button, Id::ToolSnapshotView},
    {"start", "snapshot", Button, Id::ToolSnapshotArea},
    {"start", "snapshot", Button, Id::ToolSnapshotPageArea},
    {"start", "snapshot", Button, Id::SaveSnapshotToFile},
    {"start", "blacken", Button, Id::ToolBlackenText},
    {"start", "search", RibbonItemKind::SearchItem, 0},
    {"start", "forms", Button, Id::FormFieldsHighlight},
    {"start", "help", Button, Id::OpenHelpWebsite},
    {"start", "help", Button, Id::OpenAboutDialog},
    {"view", "zoom", Button, Id::Zoom100},
    {"view", "zoom", Button, Id::FitPage},
    {"view", "zoom", Button, Id::FitWidth},
    {"view", "zoom", Button, Id::FitHeight},
    {"view", "zoom", RibbonItemKind::ZoomItem, 0},
    {"view", "zoom", Button, Id::ToolZoomArea},
    {"view", "goto", RibbonItemKind::PageNumberItem, 0},
    {"view", "goto", Button, Id::HistoryBack},
    {"view", "goto", Button, Id::HistoryForward},
    {"view", "layout", RibbonItemKind::RotateButton, 0},
    {"view", "layout", Button, Id::viewMode(0)},
    {"view", "layout", Button, Id::viewMode(2)},
    {"view", "layout", Button, Id::viewMode(4)},
    {"view", "layout", Button, Id::viewMode(1)},
    {"view", "layout", Button, Id::viewMode(3)},
    {"view", "layout", Button, Id::viewMode(5)},
    {"view", "split", Button, Id::SplitNone},
    {"view", "split", Button, Id::SplitSideBySide},
    {"view", "split", Button, Id::SplitAboveEachOther},
    {"view", "assist", Button, Id::ToolMagnifier},
    {"view", "measure", Button, Id::RulersVisible},
    {"view", "measure", Button, Id::ToolMeasureDistance},
    {"view", "measure", Button, Id::ToolMeasureAngles},
    {"view", "measure", Button, Id::ToolMeasureArea},
    {"comment", "text_markup", Button, Id::ToolHighlight},
    {"comment", "text_markup", Button, Id::ToolUnderline},
    {"comment", "text_markup", Button, Id::ToolStrikeOut},
    {"comment", "text_markup", Button, Id::ToolSquiggly},
    {"comment", "text_markup", Button, Id::ToolHighlightWithComment},
    {"comment", "text_markup", Button, Id::ToolStrikeOutWithComment},
    {"comment", "pin", Button, Id::ToolTextNote},
    {"comment", "links", Button, Id::ToolLinkRectangle},
    {"comment", "links", Button, Id::ToolTextLink},
    {"comment", "freehand", Button, Id::ToolInkPen},
    {"comment", "freehand", Button, Id::ToolInkEraser},
    {"comment", "shapes", Button, Id::ToolLine},
    {"comment", "shapes", Button, Id::ToolRectangle},
    {"comment", "shapes", Button, Id::ToolPolygon},
    {"comment", "shapes", Button, Id::ToolArrow},
    {"comment", "shapes", Button, Id::ToolEllipse},
    {"comment", "shapes", Button, Id::ToolPolyline},
    {"comment", "style", RibbonItemKind::ColorItem, Id::CommentStrokeColor, ":img/menu/comment_stroke_color_none.svg"},
    {"comment", "style", RibbonItemKind::ColorItem, Id::CommentFillColor, ":img/menu/comment_fill_color_none.svg"},
    {"comment", "style", RibbonItemKind::OpacityItem, Id::CommentOpacity},
    {"comment", "style", RibbonItemKind::StrokeWidthItem, Id::CommentStrokeWidth},
    {"comment", "style", RibbonItemKind::DashPatternItem, Id::CommentDashPattern},
    {"comment", "style", RibbonItemKind::LineEndingItem, Id::CommentLineStartStyle},
    {"comment", "style", RibbonItemKind::LineEndingItem, Id::CommentLineEndStyle},
    {"comment", "style", RibbonItemKind::NoteIconItem, Id::CommentIcon},
    {"comment", "textformat", RibbonItemKind::TextFormatItem, 0},
};

// The category "tools", first on every tab.
const ZoCommandId toolsCategoryCommands[] = {Id::ToolHand, Id::ToolTextSelect};

// The rotate button's menu, in order.
const ZoCommandId rotationMenuCommands[] = {Id::RotateCounterClockwise,
                                            Id::RotateClockwise,
                                            Id::rotateTo(0),
                                            Id::rotateTo(1),
                                            Id::rotateTo(2),
                                            Id::rotateTo(3)};

// Describes one category. Within a tab, the rows' order is the order in which buildRibbonTab adds
// the categories, after the tools category.
struct RibbonCategoryRow
{
    const char *tab;
    // Serves as the category's name for lookups and is compared together with the tab, so it must
    // stay untranslated and match the places table.
    const char *key;
    const char *label;
    // Null where no pin category is wanted: search, style and text format. categoryQuickPin then
    // answers with an empty string.
    const char *quickPinCategory;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens at use, through
// tr. The context must stay ZoMainWidget, or tr would not find the entries.
const RibbonCategoryRow categoryRows[] = {
    {"start", "bookmark", QT_TRANSLATE_NOOP("ZoMainWidget", "Bookmark"), QT_TRANSLATE_NOOP("ZoMainWidget", "Start -> Bookmark")},
    {"start", "snapshot", QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot"), QT_TRANSLATE_NOOP("ZoMainWidget", "Start -> Snapshot")},
    {"start", "blacken", QT_TRANSLATE_NOOP("ZoMainWidget", "Blackening"), QT_TRANSLATE_NOOP("ZoMainWidget", "Start -> Blackening")},
    {"start", "search", QT_TRANSLATE_NOOP("ZoMainWidget", "Search"), nullptr},
    {"start", "forms", QT_TRANSLATE_NOOP("ZoMainWidget", "Forms"), QT_TRANSLATE_NOOP("ZoMainWidget", "Start -> Forms")},
    {"start", "help", QT_TRANSLATE_NOOP("ZoMainWidget", "Help"), QT_TRANSLATE_NOOP("ZoMainWidget", "Start -> Help")},
    {"view", "zoom", QT_TRANSLATE_NOOP("ZoMainWidget", "Zoom"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Zoom")},
    {"view", "goto", QT_TRANSLATE_NOOP("ZoMainWidget", "Goto"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Goto")},
    {"view", "layout", QT_TRANSLATE_NOOP("ZoMainWidget", "Layout"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Layout")},
    {"view", "split", QT_TRANSLATE_NOOP("ZoMainWidget", "Splitting"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Splitting")},
    {"view", "assist", QT_TRANSLATE_NOOP("ZoMainWidget", "Assistance"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Assistance")},
    {"view", "measure", QT_TRANSLATE_NOOP("ZoMainWidget", "Measure"), QT_TRANSLATE_NOOP("ZoMainWidget", "View -> Measure")},
    {"comment", "text_markup", QT_TRANSLATE_NOOP("ZoMainWidget", "Markup text"), QT_TRANSLATE_NOOP("ZoMainWidget", "Comment -> Markup text")},
    {"comment", "pin", QT_TRANSLATE_NOOP("ZoMainWidget", "Pin"), QT_TRANSLATE_NOOP("ZoMainWidget", "Comment -> Pin")},
    {"comment", "links", QT_TRANSLATE_NOOP("ZoMainWidget", "Links"), QT_TRANSLATE_NOOP("ZoMainWidget", "Comment -> Links")},
    {"comment", "freehand", QT_TRANSLATE_NOOP("ZoMainWidget", "Freehand"), QT_TRANSLATE_NOOP("ZoMainWidget", "Comment -> Freehand")},
    {"comment", "shapes", QT_TRANSLATE_NOOP("ZoMainWidget", "Shapes"), QT_TRANSLATE_NOOP("ZoMainWidget", "Comment -> Shapes")},
    {"comment", "style", QT_TRANSLATE_NOOP("ZoMainWidget", "Style"), nullptr},
    {"comment", "textformat", QT_TRANSLATE_NOOP("ZoMainWidget", "Text format"), nullptr},
};

// Finds the translated pin category for a tab and key. For example, "view" with "zoom" gives "View
// -> Zoom", while "start" with "search" meets a null entry and gives an empty string.
QString categoryQuickPin(const char *p_tab, const char *p_key)
{
    // The tools category stands on each tab and has no row in the table, so it is answered first
    // and whatever the tab. That is why callers may pass "start" for all tabs.
    if (qstrcmp(p_key, "tools") == 0)
        return ZoMainWidget::tr("Standard tools");
    for (const RibbonCategoryRow &row : categoryRows)
        if (qstrcmp(row.tab, p_tab) == 0 && qstrcmp(row.key, p_key) == 0 && row.quickPinCategory)
            return ZoMainWidget::tr(row.quickPinCategory);
    // Reached for an unknown pair as well as for a row without pin category.
    return QString();
}

// The button's action is the one made ahead for it under p_premade, if one waits there.
void addRibbonButton(ZoRibbonCategory *p_category, ZoCommandManager *p_manager, ZoCommandId p_id,
                     const QString &p_quickPinCategory, QObject *p_premade)
{
    // May be null for a command without catalogue entry; the button is then made small.
    const ZoCommandCatalogue::Presentation *entry = ZoCommandCatalogue::find(p_id);
    auto *button = new ZoRibbonToolButton(p_category->content(), entry ? entry->sizes : ZoRibbonItem::Small);
    ZoCommandAction *action = takeCatalogueCommandAction(p_premade, p_manager, p_id, p_quickPinCategory);
    // Ties the action's life to the button, so that both go together when the page is destroyed.
    action->setParent(button);
    button->setDefaultAction(action);
    p_category->content()->addItem(button);
}

// The colour items' drawings are recoloured where they are black, to within this much
// per channel, keeping their own alpha.
constexpr int colorIconTolerance = 5;

// Makes the pick item for a row of the style category. Apart from the stroke width item, the row's
// command must have a catalogue entry, since icon, texts and sizes are taken from it.
ZoRibbonItem *createStyleItem(QWidget *p_parent, ZoCommandManager *p_manager, const RibbonPlace &p_place)
{
    // Handled ahead of the lookup because this item takes nothing from the catalogue here.
    if (p_place.kind == RibbonItemKind::StrokeWidthItem)
        return new ZoCommentStrokeWidthCustomRibbonItem(p_parent, p_manager);
    const ZoCommandCatalogue::Presentation *look = ZoCommandCatalogue::find(p_place.commandId);
    if (p_place.kind == RibbonItemKind::DashPatternItem)
        return new ZoCommentStrokeDashPatternPickMenuRibbonToolButton(p_parent, p_place.commandId, p_manager,
                                                                      look->iconPath(), look->translatedText(),
                                                                      look->whatsThis(), {});
    if (p_place.kind == RibbonItemKind::LineEndingItem)
        return new ZoCommentLineEndingStylePickMenuRibbonToolButton(p_parent, look->sizes, p_place.commandId, p_manager,
                                                                    look->iconPath(), look->translatedText(),
                                                                    look->whatsThis(), 0);
    if (p_place.kind == RibbonItemKind::NoteIconItem)
        return new ZoCommentIconPickMenuRibbonToolButton(p_parent, look->sizes, p_manager, 9);
    if (p_place.kind == RibbonItemKind::OpacityItem)
        return new ZoOpacityPickMenuCustomRibbonToolButton(p_parent, look->sizes, p_place.commandId, p_manager,
                                                           look->iconPath(), look->translatedText(), look->whatsThis(),
                                                           1.0);
    // The colour item is what remains, as buildRibbonTab hands over no kinds but those of the
    // style category. Its row must name a noneIcon, which would otherwise become an empty path.
    return new ZoColorPickMenuCustomRibbonToolButton(
        p_parent, look->sizes, p_place.commandId, p_manager, look->iconPath(), QString::fromLatin1(p_place.noneIcon),
        look->translatedText(), look->whatsThis(), ZoColorIconTint::RecolourMatching, QColor(Qt::black),
        colorIconTolerance, ZoColorIconTint::SourceAlpha);
}

} // namespace

// Adds the category with the hand and text selection tools to a tab. buildRibbonTab calls it
// before it adds other categories, which puts the tools first on the tab.
void addToolsCategory(ZoMainWidget *p_mainWidget, ZoRibbonTab *p_tab)
{
    // If addCategory does not report success, no buttons are added either.
    if (!p_mainWidget || !p_tab || !p_tab->addCategory(QStringLiteral("tools"), ZoMainWidget::tr("Tools")))
        return;
    ZoRibbonCategory *category = p_tab->category(QStringLiteral("tools"));
    // The tab is passed as the place where buildRibbon left the premade actions, so each button
    // takes over the action made for this very tab.
    for (ZoCommandId id : toolsCategoryCommands)
        addRibbonButton(category, p_mainWidget->commandManager(), id, categoryQuickPin("start", "tools"), p_tab);
}

// Makes the tabs and their actions and returns the ribbon, which the constructor then stores.
// Until then ribbonMenu is not set, so the code here works on the local pointer.
ZoRibbonMenu *ZoMainWidget::buildRibbon()
{
    auto *ribbon = new ZoRibbonMenu(this);
    ribbon->addMainButton(tr("File"));
    // Kept in a member so that openRecentFilesMenu can choose the pane before the button opens the
    // menu.
    ribbonMainMenu = new ZoMainMenu(nullptr, this);
    ribbon->mainButton()->setMenuWidget(ribbonMainMenu);

    // Only the pages are made now, each with the actions of its items: their shortcuts,
    // quick-access entries and states work from the start, in the order in which the items
    // have always made them, since the first action made for a key or an entry is the one
    // that is taken. The items come when the page is first shown or asked for.
    const struct
    {
        // Never translated, because it becomes the tab's name. The places table, buildRibbonTab,
        // applyRibbonEnabled and the lookups of "start" and "view" compare against it.
        const char *name;
        // QT_TR_NOOP marks the text here, and tr translates it when the tab is added.
        const char *label;
    } tabs[] = {{"start", QT_TR_NOOP("Start")}, {"view", QT_TR_NOOP("View")}, {"comment", QT_TR_NOOP("Comment")}};
    for (const auto &entry : tabs) {
        ribbon->addTab(QString::fromLatin1(entry.name), tr(entry.label));
        ZoRibbonTab *tab = ribbon->tab(QString::fromLatin1(entry.name));
        // Made for each tab separately, since a tab has its own pair of tool buttons that take
        // these actions later.
        for (ZoCommandId id : toolsCategoryCommands)
            premakeCatalogueCommandAction(tab, &rootManager, id, categoryQuickPin("start", "tools"));
        // The builder captures this widget, and the tab it gets as argument is the one whose
        // content is wanted.
        tab->setContentBuilder([this](ZoRibbonTab *p_tab) { buildRibbonTab(p_tab); });
    }

    // A second pass, because the places refer to tabs by name and all three tabs must exist by
    // now.
    for (const RibbonPlace &place : ribbonPlaces) {
        ZoRibbonTab *tab = ribbon->tab(QString::fromLatin1(place.tab));
        switch (place.kind) {
        case RibbonItemKind::Button:
            premakeCatalogueCommandAction(tab, &rootManager, place.commandId,
                                          categoryQuickPin(place.tab, place.category));
            break;
        case RibbonItemKind::SearchItem:
            // The composite items know which actions they need, so they put them under the tab
            // themselves and pick them up again when their constructor gets the tab.
            ZoSearchTextCustomRibbonToolButton::premakeActions(tab, &rootManager);
            break;
        case RibbonItemKind::ZoomItem:
            ZoViewScaleCustomRibbonItem::premakeActions(tab, &rootManager);
            break;
        case RibbonItemKind::PageNumberItem:
            ZoPageNrCustomRibbonItem::premakeActions(tab, &rootManager);
            break;
        case RibbonItemKind::RotateButton:
            // The rotate button has six menu entries with actions of their own. The action of the
            // button part is made later, in buildRotateButton.
            for (ZoCommandId id : rotationMenuCommands)
                premakeCatalogueCommandAction(tab, &rootManager, id, categoryQuickPin("view", "layout"));
            break;
        default:
            // The style and text-format items' actions have neither shortcut nor
            // quick-access entry: they come with their items.
            break;
        }
    }
    return ribbon;
}

// Fills one tab when its content is asked for: first the categories, then the items, then the
// enabled state. For "view" this gives tools, zoom, goto, layout, split, assist and measure, in
// that order.
void ZoMainWidget::buildRibbonTab(ZoRibbonTab *p_tab)
{
    // As a QByteArray the name is compared with the tables' C strings by content, not by pointer.
    const QByteArray name = p_tab->objectName().toLatin1();
    addToolsCategory(this, p_tab);
    for (const RibbonCategoryRow &row : categoryRows)
        if (name == row.tab)
            p_tab->addCategory(QString::fromLatin1(row.key), tr(row.label));

    // The categories have to exist before this loop, which looks them up and adds items in the
    // table's order.
    for (const RibbonPlace &place : ribbonPlaces) {
        if (name != place.tab)
            continue;
        ZoRibbonCategory *category = p_tab->category(QString::fromLatin1(place.category));
        switch (place.kind) {
        case RibbonItemKind::Button:
            addRibbonButton(category, &rootManager, place.commandId, categoryQuickPin(place.tab, place.category), p_tab);
            break;
        case RibbonItemKind::SearchItem:
            // The member stays null until this line runs. searchTextItem uses that to decide
            // whether the page still has to be built.
            searchItem = new ZoSearchTextCustomRibbonToolButton(category->content(), &rootManager, p_tab);
            category->content()->addItem(searchItem);
            break;
        case RibbonItemKind::ZoomItem:
            category->content()->addItem(new ZoViewScaleCustomRibbonItem(category->content(), &rootManager, p_tab));
            break;
        case RibbonItemKind::PageNumberItem:
            category->content()->addItem(
                new ZoPageNrCustomRibbonItem(category->content(), &rootManager, true, p_tab));
            break;
        case RibbonItemKind::RotateButton:
            category->content()->addItem(buildRotateButton(category->content(), p_tab));
            break;
        case RibbonItemKind::ColorItem:
        case RibbonItemKind::OpacityItem:
        case RibbonItemKind::StrokeWidthItem:
        case RibbonItemKind::DashPatternItem:
        case RibbonItemKind::LineEndingItem:
        case RibbonItemKind::NoteIconItem:
            // The tab is not passed on, because buildRibbon premakes no actions for the style
            // items.
            category->content()->addItem(createStyleItem(category->content(), &rootManager, place));
            break;
        case RibbonItemKind::TextFormatItem:
            category->content()->addItem(new ZoCommentPopupTextFormatCustomRibbonItem(category->content(), &rootManager));
            break;
        }
    }
    // setRibbonEnabled skips a page that is still pending, so the page catches up with the stored
    // flag here. Otherwise it could show enabled categories while no document is open.
    applyRibbonEnabled(p_tab);
    // The actions the items made just now show what their commands show now.
    rootManager.refreshCommandActions(p_tab->findChildren<ZoCommandAction *>(), false);
}

// Builds a split button: a click on its main part runs the first rotation command, and the arrow
// opens a menu with all six.
ZoRibbonToolButton *ZoMainWidget::buildRotateButton(QWidget *p_parent, QObject *p_premade)
{
    auto *button = new ZoRibbonToolButton(p_parent, ZoRibbonItem::Large);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The button part starts as the menu's first entry under a text of its own, without
    // shortcut or quick-access entry; the menu's entries carry those.
    const ZoCommandCatalogue::Presentation *first = ZoCommandCatalogue::find(rotationMenuCommands[0]);
    ZoCommandAction *rotate =
        rootManager.createCommandAction(first->id, loadIcon(first->iconPath()), tr("Rotate view"), false, 0);
    // Disabled only until buildRibbonTab refreshes the new actions from their commands at its end.
    rotate->setEnabled(false);
    rotate->setParent(button);
    // The button is labelled "Rotate view", but its tooltip takes text, shortcut and explanation
    // from the first command, so the user can read what a click will do.
    rotate->setToolTip(shortcutTooltipHtml(first->translatedText(), first->keySequence(), first->whatsThis()));
    button->setDefaultAction(rotate);

    rotationMenu = new ZoMenu(button);
    // The mark for the current rotation is worked out each time the menu opens, so nothing has to
    // follow rotation changes in between.
    connect(rotationMenu, &QMenu::aboutToShow, this, &ZoMainWidget::updateRotationMenuTexts);
    for (ZoCommandId id : rotationMenuCommands) {
        ZoCommandAction *action =
            takeCatalogueCommandAction(p_premade, &rootManager, id, categoryQuickPin("view", "layout"));
        action->setParent(rotationMenu);
        rotationMenu->addAction(action);
    }
    button->setMenu(rotationMenu);
    return button;
}

// May build the whole view page as a side effect, because the menu is made together with its
// button. The result is null if there is no ribbon or no such tab.
ZoMenu *ZoMainWidget::rotationViewMenu() const
{
    if (!rotationMenu && ribbonMenu)
        if (ZoRibbonTab *tab = ribbonMenu->tab(QStringLiteral("view")))
            tab->buildContent();
    return rotationMenu;
}

// Puts "(active)" behind the entry of the current rotation. Without an active PDF view the value
// stays 0, so the entry for rotateTo(0) gets the mark.
void ZoMainWidget::updateRotationMenuTexts()
{
    if (!rotationMenu)
        return;
    int quarterTurns = 0;
    if (ZoPDFDocumentView *view = activePDFDocumentView())
        if (ZoPDFDocumentSingleView *single = view->activeSingleView())
            quarterTurns = ((single->rotation() % 4) + 4) % 4;
    for (QAction *action : rotationMenu->actions()) {
        auto *commandAction = qobject_cast<ZoCommandAction *>(action);
        if (!commandAction)
            continue;
        // Relies on the ids from rotateTo(0) to rotateTo(3) being consecutive: rotateTo(2) gives
        // index 2. The clockwise and counter-clockwise entries must fall outside 0 to 3, so that
        // they are skipped.
        const int index = commandAction->commandId() - Id::rotateTo(0);
        if (index < 0 || index > 3)
            continue;
        const ZoCommandCatalogue::Presentation *entry = ZoCommandCatalogue::find(commandAction->commandId());
        const QString mark = index == quarterTurns ? QStringLiteral(" ") + tr("(active)") : QString();
        // Starts from the catalogue's text and not from the action's present one, so an old mark
        // disappears and marks do not pile up.
        commandAction->setText(entry->translatedText() + mark);
    }
}

// Creates a group and wires the signals that both groups share. The split request is left to the
// constructor, as only the primary group can send it.
ZoDocumentGroupView *ZoMainWidget::createDocumentGroup()
{
    auto *group = new ZoDocumentGroupView(groupSplitter, &rootManager);
    connect(group, &ZoDocumentGroupView::sActiveDocumentGroupViewTabChanged, this,
            &ZoMainWidget::onActiveDocumentGroupViewTabChanged);
    connect(group, &ZoDocumentGroupView::sCountDocumentGroupViewTabsChanged, this,
            &ZoMainWidget::onCountDocumentGroupViewTabsChanged);
    connect(group, &ZoDocumentGroupView::sDocumentGroupViewPreTabClose, this,
            &ZoMainWidget::onDocumentGroupViewPreTabClose);
    connect(group, &ZoDocumentGroupView::sDocumentGroupViewTabClosed, this,
            &ZoMainWidget::onDocumentGroupViewTabClosed);
    connect(group, &ZoDocumentGroupView::sRequestJoinDocumentGroupView, this,
            &ZoMainWidget::onJoinDocumentGroupViewRequested);
    connect(group, &ZoDocumentGroupView::sDocumentGroupViewTabTransferRequest, this,
            &ZoMainWidget::onDocumentGroupViewTabTransferRequest);
    connect(group, &ZoDocumentGroupView::sThisOrChildGotFocus, this,
            &ZoMainWidget::onDocumentGroupViewOrChildGotFocus);
    // Appends the group, so the primary one is at index 0 and a second one at index 1, where
    // setDocumentGroupsSplit looks for it.
    groupSplitter->addWidget(group);
    return group;
}

// Adds Open, Save and Print to the title bar, once. Call it when this widget already has its
// window as parent: the flag is set before the window is looked up, so a later call does nothing.
void ZoMainWidget::addTitlebarQuickButtons()
{
    if (titlebarButtonsAdded)
        return;
    titlebarButtonsAdded = true;
    // The window has to be the direct parent. The other methods that reach for the window this way
    // also do nothing under a different parent.
    auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window || !window->titleBar())
        return;
    const struct
    {
        ZoCommandId id;
        const char *text;
    } buttons[] = {{openWithDialogCommandId, QT_TR_NOOP("Open")},
                   {saveCommandId, QT_TR_NOOP("Save")},
                   {printCommandId, QT_TR_NOOP("Print")}};
    for (const auto &entry : buttons) {
        // The commands' own drawings from the resources. The style's standard icons would
        // look the desktop's icon theme up on disk while the window is first built.
        const ZoCommandCatalogue::Presentation *look = ZoCommandCatalogue::find(entry.id);
        const QIcon icon = look ? loadIcon(look->iconPath()) : QIcon();
        ZoCommandAction *action = rootManager.createCommandAction(entry.id, icon, tr(entry.text), false, 0);
        auto *button = new QToolButton;
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        // A 20 by 20 icon in a 24 by 24 button leaves 2 on each side, before both are scaled for
        // the display.
        button->setIconSize(uiScaled(QSize(20, 20), this));
        button->setFixedSize(uiScaled(QSize(24, 24), this));
        window->titleBar()->addCustomToolbarWidget(button);
    }
    // These actions are made after the constructor's refresh, so they need one of their own to
    // show their commands' states.
    rootManager.refreshCommandActions(false);
}

// Puts a view into the active group, or into the primary one if none is active. It returns false
// for a null view or when the group does not take it, and then the document is not watched.
bool ZoMainWidget::addDocumentView(ZoDocumentView *p_docView)
{
    ZoDocumentGroupView *group = activeGroup ? activeGroup.data() : primaryGroup;
    if (!p_docView || !group || !group->addDocumentView(p_docView))
        return false;
    // One document can be added more than once, for instance through a second view. The unique
    // connection keeps its signal from running the slot several times per change.
    if (ZoDocument *document = p_docView->document())
        connect(document, &ZoDocument::sModifiedChanged, this, &ZoMainWidget::onDocumentModifiedChanged,
                Qt::UniqueConnection);
    return true;
}

// Chooses the group just as addDocumentView does, so a view created with this parent lands in the
// matching group as long as the active group does not change in between.
QWidget *ZoMainWidget::documentViewParent() const
{
    const ZoDocumentGroupView *group = activeGroup ? activeGroup.data() : primaryGroup;
    return group ? group->documentViewParent() : nullptr;
}

// Closes tabs of the active group only. Depending on the answers about unsaved changes, some tabs
// may stay open.
void ZoMainWidget::closeDocumentTabs(int p_mode)
{
    ZoDocumentGroupView *group = activeGroup ? activeGroup.data() : primaryGroup;
    if (!group)
        return;
    // The second argument is true because the views are really closed. Where views move to the
    // other group it is false, and they live on.
    group->closeTabs(p_mode, true);
    // An emptied group ends the split. If there is no split, the call returns at once.
    if (group->tabCount() == 0)
        setDocumentGroupsSplit(false);
}

void ZoMainWidget::closeWindow()
{
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
}

// Null when no view is active and also when the active view is of another kind, so callers need
// just one test.
ZoPDFDocumentView *ZoMainWidget::activePDFDocumentView() const
{
    return qobject_cast<ZoPDFDocumentView *>(activeView.data());
}

// Reads the groups from the splitter, left to right, instead of keeping a list. A group that has
// been taken out of the splitter is therefore gone from the result at once.
QList<ZoDocumentGroupView *> ZoMainWidget::documentGroups() const
{
    QList<ZoDocumentGroupView *> groups;
    for (int i = 0; i < groupSplitter->count(); ++i)
        if (auto *group = qobject_cast<ZoDocumentGroupView *>(groupSplitter->widget(i)))
            groups.append(group);
    return groups;
}

// Counts over both groups: two tabs on the left and one on the right give 3. The command states
// depend on this total, not on the active group.
int ZoMainWidget::tabCount() const
{
    int count = 0;
    for (ZoDocumentGroupView *group : documentGroups())
        count += group->tabCount();
    return count;
}

// Returns the first match from left to right. An empty path finds nothing, whatever the groups
// hold.
ZoPDFDocumentView *ZoMainWidget::findPDFDocumentView(const QString &p_path) const
{
    if (p_path.isEmpty())
        return nullptr;
    for (ZoDocumentGroupView *group : documentGroups())
        if (ZoPDFDocumentView *view = group->findPDFDocumentView(p_path))
            return view;
    return nullptr;
}

// Tells whether a path belongs to an open document other than p_document, whose own path does not
// count. With a null p_document, any open view of the path counts.
bool ZoMainWidget::isPathOpenInOtherDocument(const QString &p_path, const ZoPDFDocument *p_document) const
{
    ZoPDFDocumentView *view = findPDFDocumentView(p_path);
    return view && (!p_document || view->pdfDocument() != p_document);
}

void ZoMainWidget::showDocumentView(ZoPDFDocumentView *p_docView)
{
    // Asks all groups, so the caller need not know which one holds the view.
    for (ZoDocumentGroupView *group : documentGroups())
        group->activateDocumentView(p_docView);
}

// Switches the active view and refreshes what depends on it. The old view is deactivated before
// the pointer moves, because afterwards it could no longer be reached from here.
void ZoMainWidget::setActiveDocumentView(ZoDocumentView *p_docView)
{
    if (p_docView == activeView)
        return;
    if (activeView)
        activeView->setActive(false);
    activeView = p_docView;
    // Does more than set the title: it also calls setActive(true) on the new view, so it must run
    // after activeView has changed.
    updateWindowTitle();
    updateCommandStates();
    rootManager.refreshCommandActions(false);
}

void ZoMainWidget::refreshDocumentTitles()
{
    for (ZoDocumentGroupView *group : documentGroups())
        group->refreshTabTexts();
    updateWindowTitle();
}

// Also marks the active view as active. Every place here that changes activeView depends on this
// call for that.
void ZoMainWidget::updateWindowTitle()
{
    QString title = productName;
    if (activeView) {
        activeView->setActive(true);
        title = activeView->caption(false, true, true) + QStringLiteral(" - ") + productName;
    }
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->setWindowTitle(title);
}

// Saving in place needs an active document with changes, whereas the two other save commands need
// no more than an open tab. Must run when the tab count, the active view or a document's modified
// state changes.
void ZoMainWidget::updateCommandStates()
{
    const bool any = tabCount() > 0;
    const bool modified = any && activeView && activeView->document() && activeView->document()->isModified();
    rootManager.setCommandEnabled(saveCommandId, modified);
    rootManager.setCommandEnabled(saveToPathCommandId, any);
    rootManager.setCommandEnabled(saveAsCommandId, any);
}

void ZoMainWidget::editSettings()
{
    // Both objects live to the end of the method, so their suspension covers the time the settings
    // window is open and the update of the views after it.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    ZoCustomTitlebarWindow *settingsWindow = showCommandWindow(window(), new ZoSettingsWidget(nullptr), tr("Settings"));
    // Returns only when the window has closed, so the loop below already works with the user's
    // final settings.
    waitForWindowClosing(settingsWindow);
    for (ZoDocumentGroupView *group : documentGroups())
        for (ZoDocumentView *view : group->documentViews())
            if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(view))
                pdfView->updateActualPageNrOfAllSingleViews();
}

// Switches the categories on or off according to whether documents are open.
void ZoMainWidget::setRibbonEnabled(bool p_enabled)
{
    // Stored before anything else, because applyRibbonEnabled reads the member and pages built
    // later rely on it.
    ribbonEnabled = p_enabled;
    if (!ribbonMenu)
        return;
    // A page not made yet takes the state when it is made.
    for (ZoRibbonTab *tab : ribbonMenu->tabs())
        if (!tab->isContentPending())
            applyRibbonEnabled(tab);
}

// Disables categories while no document is open, except help on the start tab: its website and
// about buttons make sense without a document.
void ZoMainWidget::applyRibbonEnabled(ZoRibbonTab *p_tab) const
{
    for (ZoRibbonCategory *category : p_tab->categories())
        category->setEnabled(ribbonEnabled || (p_tab->objectName() == QLatin1String("start") &&
                                               category->objectName() == QLatin1String("help")));
}

// Goes from one group to two, or back. Splitting moves the primary group's current view into a new
// second group; joining moves all views of the second group back and removes it. The primary group
// itself is never removed.
void ZoMainWidget::setDocumentGroupsSplit(bool p_split)
{
    const int wanted = p_split ? 1 : 0;
    // Callers may ask for the state that already holds; nothing happens then.
    if (split == wanted)
        return;
    // Set before the groups are touched, because moving tabs sends signals that can lead back
    // here. A nested call for the same state then stops at the test above.
    split = wanted;
    if (p_split) {
        if (groupSplitter->count() != 1)
            return;
        primaryGroup->setJoinButtonVisible(true);
        primaryGroup->setSplitButtonVisible(false);
        primaryGroup->setHeaderAlwaysVisible(true);
        ZoDocumentGroupView *second = createDocumentGroup();
        second->setJoinButtonVisible(true);
        second->setSplitButtonVisible(false);
        second->setHeaderAlwaysVisible(true);
        // Rounds half up: a width of 1001 gives 500.5 and so 501 for each side. QSplitter fits the
        // two sizes to its real width, so only their ratio counts.
        const int half = static_cast<int>(std::lround(groupSplitter->width() / 2.0));
        groupSplitter->setSizes({half, half});
        if (ZoDocumentView *current = primaryGroup->currentDocumentView()) {
            // The view is fetched first, since closing its tab makes it lose its place as the
            // current one. The false keeps the view alive for the second group.
            primaryGroup->closeTabs(0, false);
            second->addDocumentView(current);
        }
        return;
    }
    if (groupSplitter->count() <= 1)
        return;
    // Remembered because adding views below can change the primary group's current tab; it is
    // brought back after the move.
    ZoDocumentView *remembered = primaryGroup->currentDocumentView();
    primaryGroup->setJoinButtonVisible(false);
    primaryGroup->setSplitButtonVisible(true);
    primaryGroup->setHeaderAlwaysVisible(false);
    auto *second = qobject_cast<ZoDocumentGroupView *>(groupSplitter->widget(1));
    if (second) {
        // The list is taken before the tabs are closed, as the group no longer knows its views
        // afterwards.
        const QList<ZoDocumentView *> views = second->documentViews();
        second->closeTabs(1, false);
        for (ZoDocumentView *view : views)
            primaryGroup->addDocumentView(view);
        // Out of the splitter at once, so that a split right after this makes a new one.
        second->hide();
        second->setParent(nullptr);
        // Deferred because the call can come from a signal of this very group, such as its join
        // button. The object has to outlive that signal's delivery.
        second->deleteLater();
    }
    if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(remembered))
        primaryGroup->activateDocumentView(pdfView);
    // The second group may have been the active one, and activeGroup must not go on pointing to a
    // group that is about to be deleted.
    if (activeGroup != primaryGroup) {
        activeGroup = primaryGroup;
        if (ZoDocumentView *current = primaryGroup->currentDocumentView())
            setActiveDocumentView(current);
    }
}

// Raises and activates the window, after bringing it back from the minimised or full-screen state.
// Without the expected parent window it does nothing.
void ZoMainWidget::bringToFront(bool p_forced)
{
    auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window)
        return;
    const ZoCustomWindowStates state = window->customWindowState();
    if (state.testFlag(ZoCustomWindowMinimized) || state.testFlag(ZoCustomWindowFullScreen))
        window->restoreCustomState();
    // A window system may ignore a program's wish to come to the front. Going through minimised
    // and back makes it show the window anew.
    if (p_forced) {
        window->showMinimized();
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    // Handles the waiting window events before the caller goes on. Other event handlers can
    // therefore run inside this call.
    if (p_forced)
        QCoreApplication::processEvents();
}

void ZoMainWidget::setFullScreenMode(bool p_on)
{
    ribbonMenu->setVisible(!p_on);
    // removeItem takes the spacer out without deleting it, so the same object can be put back
    // later.
    if (p_on)
        mainLayout->removeItem(topSpacer);
    else if (mainLayout->indexOf(topSpacer) < 0)
        mainLayout->insertItem(0, topSpacer);
    for (ZoDocumentGroupView *group : documentGroups())
        group->setFullScreenMode(p_on);
}

void ZoMainWidget::placeLandingPage()
{
    // The splitter and the landing page are children of this widget, so the splitter's geometry
    // can be used without conversion.
    landing->placeInRect(groupSplitter->geometry());
}

void ZoMainWidget::openMainMenu()
{
    // Goes through the button's click, so the menu opens the same way as for the user.
    if (ribbonMenu && ribbonMenu->mainButton())
        ribbonMenu->mainButton()->click();
}

void ZoMainWidget::openRecentFilesMenu()
{
    if (!ribbonMenu || !ribbonMenu->mainButton())
        return;
    // Has to come before the menu opens, because the choice applies to the next opening of the
    // popup.
    if (ribbonMainMenu)
        ribbonMainMenu->preselectRecentlyMenu();
    openMainMenu();
}

// Reloads the side menu of the PDF views in all groups except p_except; with a null argument none
// is left out.
void ZoMainWidget::reloadQuickAccessSideMenus(ZoDocumentView *p_except)
{
    for (ZoDocumentGroupView *group : documentGroups())
        for (ZoDocumentView *view : group->documentViews())
            if (view != p_except)
                if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(view))
                    pdfView->reloadQuickAccessSideMenu();
}

QWidget *ZoMainWidget::startPageAdvert() const
{
    return landingAd;
}

void ZoMainWidget::placeFloatingChildren()
{
    unsupportedNotice->updatePosition();
    placeLandingPage();
    placeAdWidgetTopRight(landingAd, groupSplitter->geometry());
}

bool ZoMainWidget::triggerShortcut(const QKeySequence &p_sequence)
{
    return rootManager.triggerShortcut(p_sequence);
}

// Hands the parser's positional arguments to the open command. Without paths nothing happens, and
// the window is not brought to the front either.
void ZoMainWidget::openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront)
{
    const QStringList paths = p_parser.positionalArguments();
    if (paths.isEmpty())
        return;
    ZoOpenPDFDocumentsCommand::Arguments arguments;
    arguments.filePaths = paths;
    arguments.bringToFront = p_bringToFront;
    // The arguments are on the stack and passed by pointer, so they are valid only while this call
    // runs.
    rootManager.executeCommand(openCommandId, &arguments);
}

// Tries to close all tabs and lets the outcome decide: if one remains, for example after a Cancel
// in the question about changes, the window stays open.
void ZoMainWidget::onCustomTitlebarWindowWindowClosing(bool &p_preventClose)
{
    rootManager.executeCommand(closeAllCommandId);
    p_preventClose = tabCount() > 0;
}

// Runs once, shortly after the first show, when the window has its real size. Files are opened
// first; ribbon tab, landing page and adverts follow.
void ZoMainWidget::onFirstShown()
{
    // The paths named on the command line; the start-up left only them after the
    // program path.
    QCommandLineParser parser;
    parser.parse(QCoreApplication::arguments());
    openFilesFromParser(parser, false);
    updateWindowTitle();

    const ZoApplication *app = ZoApplication::instance();
    ZoSettings *settings = app ? app->settings() : nullptr;
    // Without settings the view tab is opened. With settings the switch must be on, and an empty
    // stored tab name falls back to "start".
    if (!settings || settings->value(QStringLiteral("view/menu_visibility/top_side_main_menu")).toBool()) {
        QString name = settings
                           ? settings->value(QStringLiteral("view/menu_visibility/top_side_main_menu_tab_name")).toString()
                           : QStringLiteral("view");
        if (name.isEmpty())
            name = QStringLiteral("start");
        ribbonMenu->activateTab(name);
    }

    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget())) {
        connect(window, &ZoResizeableTitlebarlessWindow::sCustomWindowStateChanged, this,
                [this](ZoCustomWindowStates p_old, ZoCustomWindowStates p_new) {
                    const bool was = p_old.testFlag(ZoCustomWindowFullScreen);
                    const bool is = p_new.testFlag(ZoCustomWindowFullScreen);
                    // The signal also comes for other state changes, such as minimising. Only a
                    // change of the full-screen flag may switch the mode.
                    if (was != is)
                        setFullScreenMode(is);
                });
    }

    placeLandingPage();
    landingAd->activate();
    placeAdWidgetTopRight(landingAd, groupSplitter->geometry());

    // True for start counts 1, 11, 21 and so on, that is at the first and then every tenth start.
    if (app && app->startCount() % 10 == 1)
        showSplashAdWindow();
}

void ZoMainWidget::onRibbonMenuDocumentCloseButtonClicked()
{
    rootManager.executeCommand(closeCurrentCommandId);
}

// Follows a tab change in either group: first the active view, then the active group. A null new
// view means that the group shows no document any more.
void ZoMainWidget::onActiveDocumentGroupViewTabChanged(ZoDocumentGroupView *p_groupView, ZoDocumentView *,
                                                       ZoDocumentView *p_newDocView)
{
    if (p_newDocView != activeView) {
        if (activeView)
            activeView->setActive(false);
        activeView = p_newDocView;
        updateWindowTitle();
        updateCommandStates();
        rootManager.refreshCommandActions(false);
    }
    if (!p_newDocView) {
        // Joining can delete the group that is sending this signal, so it waits for the event
        // loop. The split state is tested when the timer fires, since the groups may have been
        // joined by then.
        QTimer::singleShot(0, this, [this]() {
            if (split)
                setDocumentGroupsSplit(false);
        });
    } else if (p_groupView && p_groupView != activeGroup) {
        // A tab change in the other group makes that group the active one. If the view was already
        // taken over above, setActiveDocumentView returns at once.
        activeGroup = p_groupView;
        if (ZoDocumentView *current = p_groupView->currentDocumentView())
            setActiveDocumentView(current);
    }
}

// Brings all that depends on the number of open tabs up to date. It counts over both groups itself
// and takes only the sender's old count from the signal.
void ZoMainWidget::onCountDocumentGroupViewTabsChanged(ZoDocumentGroupView *, int p_oldTabCount, int)
{
    const int total = tabCount();
    setRibbonEnabled(total > 0);
    // The old count is that of one group and the total covers both, so this also holds when a
    // second group gets its first tab.
    if (p_oldTabCount == 0 && total > 0)
        rootManager.refreshCommandActions(true);
    // The start page and its advert show only while no document is open in any group.
    landing->setVisible(total == 0);
    landingAd->setVisible(total == 0);
    placeAdWidgetTopRight(landingAd, groupSplitter->geometry());
    updateCommandStates();
    rootManager.setCommandEnabled(closeCurrentCommandId, total > 0);
    ribbonMenu->closeButton()->setVisible(total > 0);
    // Closing all or the other tabs becomes available with the second tab; for a single one the
    // plain close command is enough.
    rootManager.setCommandEnabled(closeAllCommandId, total > 1);
    rootManager.setCommandEnabled(closeOthersCommandId, total > 1);
    rootManager.setCommandEnabled(printCommandId, total > 0);
    rootManager.setCommandEnabled(printViewCommandId, total > 0);
}

// Decides whether a tab may close and answers through the two references: one for this tab, the
// other for the rest of a run that closes several.
void ZoMainWidget::onDocumentGroupViewPreTabClose(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                                  bool p_isTabViewDeleted, bool &canCloseThisTab,
                                                  bool &canContinueCloseOtherTabs)
{
    // A tab that only moves to the other group keeps its view, so there is nothing to ask and the
    // references stay as the caller set them.
    if (!p_groupView || !p_docView || !p_isTabViewDeleted)
        return;
    ZoDocument *document = p_docView->document();
    // The question comes before the view is told that it closes: a Cancel must find the
    // view, its form layer and its side menus as they were.
    if (document && document->isModified()) {
        const QString text = tr("%1 has been modified. Do you want to save the changes?")
                                 .arg(p_docView->caption(false, false, false));
        const int answer = execMessageBox(window(), tr("Warning"), text,
                                          ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel,
                                          ZoMessageBoxQuestion);
        if (answer == ZoMessageBoxYes) {
            auto *pdfView = qobject_cast<ZoPDFDocumentView *>(p_docView);
            ZoPDFDocument *pdfDocument = pdfView ? pdfView->pdfDocument() : nullptr;
            ZoSavePDFDocumentArguments arguments;
            arguments.documentView = pdfView;
            // A write-protected document cannot be saved in place, so it goes to the command that
            // saves under another name.
            const ZoCommandId id =
                pdfDocument && pdfDocument->isWriteProtected() ? saveViewAsCommandId : saveViewInPlaceCommandId;
            // Anything but a completed save keeps the tab open, so the changes are not lost. For a
            // view that is not a PDF view the command is not run, and the tab stays too.
            canCloseThisTab = pdfView && rootManager.executeCommand(id, &arguments) == ZoCommand::ResultDone;
            // Set even if the save did not complete: only Cancel stops the closing of further
            // tabs.
            canContinueCloseOtherTabs = true;
        } else if (answer == ZoMessageBoxNo) {
            canCloseThisTab = true;
            canContinueCloseOtherTabs = true;
        } else {
            canCloseThisTab = false;
            canContinueCloseOtherTabs = false;
        }
    }
    // For an unmodified document the value is still the one the caller passed in.
    if (!canCloseThisTab)
        return;
    // The properties panels show objects of the closing document; they let go of them
    // before the document's layers are told to close.
    if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(p_docView))
        pdfView->clearPropertiesSideMenu();
    p_docView->onAboutToClose();
}

// Nothing to do here: onDocumentGroupViewPreTabClose prepares the close, and
// onCountDocumentGroupViewTabsChanged deals with the new number of tabs.
void ZoMainWidget::onDocumentGroupViewTabClosed(ZoDocumentGroupView *, ZoDocumentView *, bool) {}

// Makes a group active when the focus moves into it without a tab change. If the group is empty,
// activeView stays as it was.
void ZoMainWidget::onDocumentGroupViewOrChildGotFocus(ZoDocumentGroupView *p_groupView)
{
    if (!p_groupView || p_groupView == activeGroup)
        return;
    activeGroup = p_groupView;
    if (ZoDocumentView *current = p_groupView->currentDocumentView())
        setActiveDocumentView(current);
}

// Moves a tab from one group to the other. The destination view serves only to rule out a drop of
// a view onto itself.
void ZoMainWidget::onDocumentGroupViewTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                                         ZoDocumentGroupView *p_srcGroupView,
                                                         ZoDocumentGroupView *p_dstGroupView)
{
    // The view must be its group's current one, because closeTabs with mode 0 below closes the
    // current tab and would otherwise take away a different one.
    if (!p_srcDocView || p_dstDocView == p_srcDocView || !p_srcGroupView || !p_dstGroupView ||
        p_srcGroupView == p_dstGroupView || p_srcGroupView->currentDocumentView() != p_srcDocView)
        return;
    // The primary group must not end up empty beside a second one. Moving its last tab therefore
    // joins the groups, and all views end up in the primary group.
    if (p_srcGroupView == primaryGroup && p_srcGroupView->tabCount() == 1) {
        setDocumentGroupsSplit(false);
        return;
    }
    p_srcGroupView->closeTabs(0, false);
    p_dstGroupView->addDocumentView(p_srcDocView);
}

// Any open document can send this, not just the active one, so the arguments are ignored and the
// state is read again from the active view.
void ZoMainWidget::onDocumentModifiedChanged(const ZoDocument &, bool)
{
    updateWindowTitle();
    updateCommandStates();
}

void ZoMainWidget::onSplitDocumentGroupViewRequested()
{
    setDocumentGroupsSplit(true);
}

void ZoMainWidget::onJoinDocumentGroupViewRequested()
{
    setDocumentGroupsSplit(false);
}

// A size of 0 means that a group has been dragged shut. Whichever side it was, the views are
// gathered in the primary group and none stays hidden.
void ZoMainWidget::onDocGroupViewSplitterMoved(int, int)
{
    if (groupSplitter->sizes().contains(0))
        setDocumentGroupsSplit(false);
}

// Creates or removes the single magnifier window. Asking twice for the same state does nothing.
void ZoMainWidget::showMagnifyWindow(bool p_show)
{
    if (!p_show) {
        if (ZoPDFMagnifyWindow *window = magnifier) {
            // Cleared before hiding and deleting: if the window reports its closing meanwhile,
            // onMagnifyWindowClosed finds null and does not delete it a second time.
            magnifier = nullptr;
            window->hide();
            delete window;
        }
        return;
    }
    if (magnifier)
        return;
    magnifier = new ZoPDFMagnifyWindow(this);
    connect(magnifier, &ZoPDFMagnifyWindow::sClosed, this, &ZoMainWidget::onMagnifyWindowClosed);
    connect(magnifier, &ZoPDFMagnifyWindow::sRequestDocumentViewRepaint, this,
            &ZoMainWidget::onMagnifyWindowRequestDocumentGroupViewsRepaint);
    // Starts as a square of 300 by 300 at the document area's top left corner, in screen
    // coordinates.
    magnifier->setGeometry(QRect(groupSplitter->mapToGlobal(QPoint(0, 0)), QSize(300, 300)));
    magnifier->show();
}

ZoPDFMagnifyWindow *ZoMainWidget::magnifyWindow() const
{
    return magnifier;
}

// Handles a close that comes from the magnifier itself, whereas showMagnifyWindow(false) removes
// it from outside.
void ZoMainWidget::onMagnifyWindowClosed()
{
    if (!magnifier)
        return;
    // The window is still sending its signal, so it may be deleted only after control is back in
    // the event loop.
    magnifier->deleteLater();
    magnifier = nullptr;
    ZoPDFDocumentView *view = activeGroup ? activeGroup->currentPDFDocumentView() : nullptr;
    // The active group may show no PDF, or there may be no active group; the primary group's view
    // is used then.
    if (!view && primaryGroup)
        view = primaryGroup->currentPDFDocumentView();
    if (view)
        view->toolManager()->setActiveTool(0);
}

void ZoMainWidget::onMagnifyWindowRequestDocumentGroupViewsRepaint()
{
    // The splitter's repaint reaches every view inside it, where the magnifier tool draws
    // the magnified area.
    groupSplitter->update();
}

bool ZoMainWidget::eventFilter(QObject *p_watched, QEvent *p_event)
{
    // The event is only observed and passed on. Returning true here would keep the splitter from
    // laying out its groups.
    if (p_watched == groupSplitter && p_event->type() == QEvent::Resize)
        placeFloatingChildren();
    return QWidget::eventFilter(p_watched, p_event);
}

void ZoMainWidget::resizeEvent(QResizeEvent *p_event)
{
    QWidget::resizeEvent(p_event);
    // Complements the event filter, which sees the splitter's resizes but not those of this
    // widget.
    placeFloatingChildren();
}

void ZoMainWidget::dragEnterEvent(QDragEnterEvent *p_event)
{
    const QMimeData *data = p_event->mimeData();
    // Only URLs that the source allows to be copied are accepted; without acceptance Qt sends no
    // drop. Whether they are local files is checked in dropEvent.
    if (data && data->hasUrls() && !data->urls().isEmpty() && (p_event->possibleActions() & Qt::CopyAction)) {
        p_event->setDropAction(Qt::CopyAction);
        p_event->accept();
    }
}

void ZoMainWidget::dropEvent(QDropEvent *p_event)
{
    const QMimeData *data = p_event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    // Reports a copy to the source, so that it does not treat the drop as a move and remove its
    // files.
    p_event->setDropAction(Qt::CopyAction);
    p_event->accept();
    ZoOpenPDFDocumentsCommand::Arguments arguments;
    for (const QUrl &url : data->urls()) {
        // Is empty for URLs that are not local files, such as web addresses. These are skipped,
        // and if no path is left the command is not run.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            arguments.filePaths.append(path);
    }
    if (!arguments.filePaths.isEmpty())
        rootManager.executeCommand(openCommandId, &arguments);
}

void ZoMainWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns, and do not count. The flag keeps later shows by the program from repeating the
    // start-up work.
    if (!p_event->spontaneous() && firstShowPending) {
        firstShowPending = false;
        // Waits until control is back in the event loop, so that opening files does not hold up
        // this show event.
        QTimer::singleShot(0, this, &ZoMainWidget::onFirstShown);
    }
}

QString ZoMainWidget::searchText() const
{
    // A field not made yet holds no text.
    return searchItem ? searchItem->searchText() : QString();
}

// Builds the start page if the field does not exist yet, unlike searchText, which only reads. Null
// is returned if there is no ribbon or no such tab.
ZoSearchTextCustomRibbonToolButton *ZoMainWidget::searchTextItem() const
{
    if (!searchItem && ribbonMenu)
        if (ZoRibbonTab *tab = ribbonMenu->tab(QStringLiteral("start")))
            tab->buildContent();
    return searchItem;
}

void ZoMainWidget::clearSearchText()
{
    if (ZoSearchTextCustomRibbonToolButton *item = searchTextItem())
        item->clearSearchText();
}

// Brings the start tab forward first, because the field can take the keyboard focus only on a
// visible page.
void ZoMainWidget::focusSearchField()
{
    if (!ribbonMenu)
        return;
    const ZoRibbonTab *current = ribbonMenu->currentTab();
    if (!current || current->objectName() != QLatin1String("start"))
        ribbonMenu->activateTab(QStringLiteral("start"));
    // Fetched after the tab switch, which may already have built the page; if not, searchTextItem
    // builds it now.
    if (ZoSearchTextCustomRibbonToolButton *item = searchTextItem())
        item->focusSearchField();
}
