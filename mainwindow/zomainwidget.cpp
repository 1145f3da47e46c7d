// The content of the program's main window.
#include "mainwindow/zomainwidget.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "app/zosettings.h"
#include "app/zostylesheetloader.h"
#include "dialogs/zolandingpageadwidget.h"
#include "dialogs/zolandingpagewidget.h"
#include "dialogs/zosplashadwindow.h"
#include "dialogs/zosettingswidget.h"
#include "mainwindow/commands/zoclosedocumentscommand.h"
#include "mainwindow/commands/zomainsearchtextcommand.h"
#include "mainwindow/commands/zocommandwindow.h"
#include "mainwindow/commands/zoeditsettingscommand.h"
#include "mainwindow/commands/zogetmagnifywindowcommand.h"
#include "mainwindow/commands/zonewemptydocumentcommand.h"
#include "mainwindow/commands/zoopenaboutdialogcommand.h"
#include "mainwindow/commands/zoopenhelpwebsitecommand.h"
#include "mainwindow/commands/zoopenpdfdocumentscommand.h"
#include "mainwindow/commands/zoprintpdfdocumentscommand.h"
#include "mainwindow/commands/zoquitcommand.h"
#include "mainwindow/commands/zosavepdfdocumentcommand.h"
#include "mainwindow/commands/zoshowmagnifywindowcommand.h"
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
#include "app/zoiconloader.h"
#include "app/zotooltip.h"
#include "widgets/misc/zomenu.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/ribbon/zopagenrcustomribbonitem.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribboncommandactions.h"
#include "widgets/ribbon/zoribbonmainbutton.h"
#include "widgets/ribbon/zoribbontoolbutton.h"
#include "widgets/ribbon/zosearchtextcustomribbontoolbutton.h"
#include "widgets/ribbon/zoviewscalecustomribbonitem.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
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

const QString productName = QStringLiteral("Paperlynx Viewer");

} // namespace

ZoMainWidget::ZoMainWidget(QWidget *p_parent) : QWidget(p_parent), rootManager(nullptr)
{
    setAcceptDrops(true);
    // The document area's own background, not the window frame's showing through.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xfd, 0xfd, 0xfd));
    setPalette(background);
    setAutoFillBackground(true);

    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    topSpacer = new QSpacerItem(3, 3, QSizePolicy::Expanding, QSizePolicy::Preferred);
    mainLayout->addSpacerItem(topSpacer);

    ribbonMenu = buildRibbon();
    setRibbonEnabled(false);
    connect(ribbonMenu, &ZoRibbonMenu::sCloseDocumentButtonClicked, this,
            &ZoMainWidget::onRibbonMenuDocumentCloseButtonClicked);
    mainLayout->addWidget(ribbonMenu);

    groupSplitter = new QSplitter(Qt::Horizontal, this);
    groupSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    groupSplitter->setChildrenCollapsible(true);
    // The document area may shrink to nothing: the window's stored size, not the views'
    // wishes, decides how tall the window is.
    groupSplitter->setMinimumSize(1, 1);
    if (ZoApplication *app = ZoApplication::instance())
        groupSplitter->setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/splitter_doc.qss")));
    connect(groupSplitter, &QSplitter::splitterMoved, this, &ZoMainWidget::onDocGroupViewSplitterMoved);
    groupSplitter->installEventFilter(this);

    primaryGroup = createDocumentGroup();
    primaryGroup->setJoinButtonVisible(false);
    primaryGroup->setSplitButtonVisible(true);
    connect(primaryGroup, &ZoDocumentGroupView::sRequestSplitDocumentGroupView, this,
            &ZoMainWidget::onSplitDocumentGroupViewRequested);
    mainLayout->addWidget(groupSplitter);

    unsupportedNotice = new ZoPDFUnsupportedFeatureNotificationWidget(this);
    landing = new ZoLandingPageWidget(this);
    landingAd = new ZoLandingPageAdWidget(this);

    const auto add = [this](ZoCommand *p_command) {
        if (!rootManager.registerCommand(p_command))
            delete p_command;
    };
    for (bool withDialog : {true, false})
        add(new ZoNewEmptyDocumentCommand(this, withDialog));
    for (bool withDialog : {true, false})
        add(new ZoOpenPDFDocumentsCommand(this, withDialog));
    for (int variant : {0, 1, 2, 4, 5, 6})
        add(new ZoSavePDFDocumentCommand(this, variant));
    for (int variant : {0, 1, 2})
        add(new ZoCloseDocumentsCommand(this, variant));
    add(new ZoQuitCommand(this));
    for (int variant : {0, 1})
        add(new ZoPrintPDFDocumentsCommand(this, variant));
    for (ZoCommandId id : {saveCommandId, saveToPathCommandId, saveAsCommandId, closeCurrentCommandId,
                           printCommandId, printViewCommandId})
        rootManager.setCommandEnabled(id, false);
    for (bool show : {true, false})
        add(new ZoShowMagnifyWindowCommand(this, show));
    add(new ZoGetMagnifyWindowCommand(this));
    add(new ZoEditSettingsCommand(this));
    for (int variant : {0, 1, 2})
        add(new ZoMainSearchTextCommand(this, variant));
    add(new ZoOpenHelpWebsiteCommand(this));
    add(new ZoOpenAboutDialogCommand(this));
    ribbonMenu->closeButton()->hide();
    // The ribbon's actions start disabled; those whose command is registered by now take
    // its state, the others stay greyed until a command with their id comes.
    rootManager.refreshCommandActions(false);

    activeGroup = primaryGroup;
    if (ZoDocumentView *current = primaryGroup->currentDocumentView())
        setActiveDocumentView(current);
    onCountDocumentGroupViewTabsChanged(primaryGroup, 0, 0);
}

// The root manager is a member, so it would go after the children; it goes first so that
// no command outlives the views and actions it refers to.
ZoMainWidget::~ZoMainWidget() = default;

namespace {

constexpr int S = ZoRibbonItem::Small;
constexpr int M = ZoRibbonItem::Medium;
constexpr int L = ZoRibbonItem::Large;

struct RibbonButtonRow
{
    const char *category;
    ZoCommandId commandId;
    const char *text;
    const char *icon;
    // A native key text, or empty; the help key comes from the platform instead.
    const char *shortcut;
    bool checkable;
    int sizes;
    const char *whatsThis;
    const char *quickPinLabel;
};

const RibbonButtonRow toolsRows[] = {
    {"tools", 200100, QT_TRANSLATE_NOOP("ZoMainWidget", "Hand"), ":img/menu/tool_hand.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+1"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag with left mouse button to move the view.\n"
                                       "Also interact with comments or links."),
     ""},
    {"tools", 200107, QT_TRANSLATE_NOOP("ZoMainWidget", "Select text"), ":img/menu/tool_text_select.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+3"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Normal or box select text and control the text cursor."), ""},
};

const RibbonButtonRow startRows[] = {
    {"bookmark", 203300, QT_TRANSLATE_NOOP("ZoMainWidget", "Add bookmark"), ":img/menu/start_create_bookmark.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+B"), true, S | L,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Create a new bookmark from actual view."), ""},
    {"snapshot", 200131, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot all"), ":img/menu/start_snapshot_complete.svg", "",
     true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Click into the view to copy a snapshot of the entire visible area to the clipboard."),
     ""},
    {"snapshot", 200132, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot section"), ":img/menu/start_snapshot_clipped.svg",
     "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Click and drag to define a snapshot area of the view and copy that to the clipboard."),
     ""},
    {"snapshot", 200133, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot page section"),
     ":img/menu/start_snapshot_clipped_single_page.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag to define a snapshot area of the view bounded to a single "
                                       "page and copy that to the clipboard."),
     ""},
    {"snapshot", 203200, QT_TRANSLATE_NOOP("ZoMainWidget", "Save snapshot"), ":img/menu/save_actual_snapshot_to_file.svg",
     "", false, S | L, QT_TRANSLATE_NOOP("ZoMainWidget", "Save the currently made snapshot to an image file."), ""},
    {"blacken", 200117, QT_TRANSLATE_NOOP("ZoMainWidget", "Blacken text"), ":img/menu/blackening_text.svg", "", true,
     S | L, QT_TRANSLATE_NOOP("ZoMainWidget", "Select text to blacken it. Text contents get permanently removed."),
     ""},
    {"search", 0, nullptr, nullptr, nullptr, false, 0, nullptr, nullptr},
    {"forms", 203100, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight fields"), ":img/menu/forms_fields_highlighted.svg",
     "", true, S | L,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Switch the highlight of form fields in this document on or off."), ""},
    {"help", 900, QT_TRANSLATE_NOOP("ZoMainWidget", "Help"), ":img/misc/help.svg", nullptr, false, S | M | L,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Open the product website with helpful information."), ""},
    {"help", 1000, QT_TRANSLATE_NOOP("ZoMainWidget", "About"), ":img/misc/about.svg", "", false, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Show information about this application."), ""},
};

const RibbonButtonRow viewRows[] = {
    {"zoom", 100403, QT_TRANSLATE_NOOP("ZoMainWidget", "Original size"), ":img/menu/view_scale_original.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+1"), true, L,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to the original size of the page."), ""},
    {"zoom", 100500, QT_TRANSLATE_NOOP("ZoMainWidget", "Complete page"), ":img/menu/view_constrain_fit_complete.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+2"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit an entire page into the view."), ""},
    {"zoom", 100501, QT_TRANSLATE_NOOP("ZoMainWidget", "Fit to width"), ":img/menu/view_constrain_fit_width.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+3"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit the page width into the view."), ""},
    {"zoom", 100502, QT_TRANSLATE_NOOP("ZoMainWidget", "Fit to height"), ":img/menu/view_constrain_fit_height.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+4"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit the page height into the view."), ""},
    {"zoom", 0, nullptr, nullptr, nullptr, false, 0, nullptr, nullptr},
    {"zoom", 200102, QT_TRANSLATE_NOOP("ZoMainWidget", "Area zoom"), ":img/menu/view_zoom_to_area.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+5"), true, M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag an area to zoom to."), ""},
    {"goto", 0, nullptr, nullptr, nullptr, false, 0, nullptr, nullptr},
    {"goto", 100300, QT_TRANSLATE_NOOP("ZoMainWidget", "Previous view"), ":img/menu/view_history_prev.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+Left"), false, M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Go back to the previous view location."), ""},
    {"goto", 100301, QT_TRANSLATE_NOOP("ZoMainWidget", "Next view"), ":img/menu/view_history_next.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+Right"), false, M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Go to the next view location."), ""},
    {"layout", 0, nullptr, nullptr, nullptr, false, 0, nullptr, nullptr},
    {"layout", 100000, QT_TRANSLATE_NOOP("ZoMainWidget", "Single page"), ":img/menu/view_mode_single_page.svg", "",
     true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Show only one page at a time."), ""},
    {"layout", 100002, QT_TRANSLATE_NOOP("ZoMainWidget", "Multi page"), ":img/menu/view_mode_two_page.svg", "", true,
     S, QT_TRANSLATE_NOOP("ZoMainWidget", "Show two or more pages side by side."), ""},
    {"layout", 100004, QT_TRANSLATE_NOOP("ZoMainWidget", "Multi page & cover"), ":img/menu/view_mode_two_page_cover.svg",
     "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Show two or more pages side by side and adjust the view to account for a cover."),
     ""},
    {"layout", 100001, QT_TRANSLATE_NOOP("ZoMainWidget", "Floating"), ":img/menu/view_mode_floating_single_page.svg",
     "", true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Show single pages consecutively."), ""},
    {"layout", 100003, QT_TRANSLATE_NOOP("ZoMainWidget", "Floating multi page"),
     ":img/menu/view_mode_floating_two_page.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Show two or more pages in a row consecutively."), ""},
    {"layout", 100005, QT_TRANSLATE_NOOP("ZoMainWidget", "Floating multi page & cover"),
     ":img/menu/view_mode_floating_two_page_cover.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Show two or more pages in a row consecutively and adjust the view to account for a cover."),
     ""},
    {"split", 200000, QT_TRANSLATE_NOOP("ZoMainWidget", "None"), ":img/menu/view_split_none.svg", "", true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Cancels the splitting of the document into two separate views."),
     QT_TRANSLATE_NOOP("ZoMainWidget", "No splitting")},
    {"split", 200001, QT_TRANSLATE_NOOP("ZoMainWidget", "Horizontal"), ":img/menu/view_split_horizontal.svg", "", true,
     S | M, QT_TRANSLATE_NOOP("ZoMainWidget", "Split the document horizontally in two views side by side."),
     QT_TRANSLATE_NOOP("ZoMainWidget", "Horizontal splitting")},
    {"split", 200002, QT_TRANSLATE_NOOP("ZoMainWidget", "Vertical"), ":img/menu/view_split_vertical.svg", "", true,
     S | M, QT_TRANSLATE_NOOP("ZoMainWidget", "Split the document vertically into two stacked views."),
     QT_TRANSLATE_NOOP("ZoMainWidget", "Vertical splitting")},
    {"assist", 200103, QT_TRANSLATE_NOOP("ZoMainWidget", "Magnify"), ":img/menu/tool_magnify_window.svg", "", true,
     S | L,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Open the magnifying tool in a separate window and show an zoomed portion of the view."),
     ""},
    {"measure", 200200, QT_TRANSLATE_NOOP("ZoMainWidget", "Show rulers"), ":img/menu/rules_visible.svg",
     QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+R"), true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Show or hide rulers at the left and top border of the view."), ""},
    {"measure", 200104, QT_TRANSLATE_NOOP("ZoMainWidget", "Distance"), ":img/menu/measure_ruler.svg", "", true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Click and drag inside the view to measure the distance between two points."),
     ""},
    {"measure", 200105, QT_TRANSLATE_NOOP("ZoMainWidget", "Angles"), ":img/menu/measure_triangle.svg", "", true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag inside the view to span a triangle and measure distances and "
                                       "angles of it."),
     ""},
    {"measure", 200106, QT_TRANSLATE_NOOP("ZoMainWidget", "Area"), ":img/menu/measure_area.svg", "", true, S | M,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag inside the view to span an rectangle and measure distances and "
                                       "the area of it."),
     ""},
};

const RibbonButtonRow commentRows[] = {
    {"text_markup", 200108, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight"), ":img/menu/comment_text_highlight.svg", "",
     true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight text by selecting it."), ""},
    {"text_markup", 200110, QT_TRANSLATE_NOOP("ZoMainWidget", "Underline"), ":img/menu/comment_text_underline.svg", "",
     true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Underline text by selecting it."), ""},
    {"text_markup", 200114, QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out"), ":img/menu/comment_text_strike_out.svg",
     "", true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out text by selecting it."), ""},
    {"text_markup", 200112, QT_TRANSLATE_NOOP("ZoMainWidget", "Zig-zag underline"),
     ":img/menu/comment_text_squiggly.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Zig-zag underline text by selecting it."), ""},
    {"text_markup", 200109, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight & comment"),
     ":img/menu/comment_text_highlight_popup.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight text by selecting it and additionally write a comment."), ""},
    {"text_markup", 200115, QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out & comment"),
     ":img/menu/comment_text_strike_out_popup.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out text by selecting it and additionally write a comment."), ""},
    {"pin", 200129, QT_TRANSLATE_NOOP("ZoMainWidget", "Create note"), ":img/menu/comment_text_note.svg", "", true,
     S | L, QT_TRANSLATE_NOOP("ZoMainWidget", "Create a sticky text note."), ""},
    {"links", 200134, QT_TRANSLATE_NOOP("ZoMainWidget", "Create link rectangle"), ":img/menu/comment_link_rect.svg", "",
     true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Create a link in a rectangular area. Hold down SHIFT make that area a square."),
     ""},
    {"links", 200116, QT_TRANSLATE_NOOP("ZoMainWidget", "Create text link"), ":img/menu/comment_text_link.svg", "",
     true, S, QT_TRANSLATE_NOOP("ZoMainWidget", "Select text to create a link at that selection."), ""},
    {"freehand", 200121, QT_TRANSLATE_NOOP("ZoMainWidget", "Pen"), ":img/menu/comment_ink_pen.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Create all kinds of freehand drawings."), ""},
    {"freehand", 200122, QT_TRANSLATE_NOOP("ZoMainWidget", "Rubber"), ":img/menu/comment_ink_rubber.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Remove freehand drawings."), ""},
    {"shapes", 200123, QT_TRANSLATE_NOOP("ZoMainWidget", "Line"), ":img/menu/comment_line.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Draw a straight line. Hold down SHIFT to draw vertical, horizontal or diagonal lines."),
     ""},
    {"shapes", 200125, QT_TRANSLATE_NOOP("ZoMainWidget", "Rectangle"), ":img/menu/comment_square.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Draw a rectangle. Hold down SHIFT to draw squares."), ""},
    {"shapes", 200127, QT_TRANSLATE_NOOP("ZoMainWidget", "Polygon"), ":img/menu/comment_polygon.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Draw a polygon. Click to add more points, right/double click or press ESCAPE "
                                       "to finish the polygon."),
     ""},
    {"shapes", 200124, QT_TRANSLATE_NOOP("ZoMainWidget", "Arrow"), ":img/menu/comment_line_arrow.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget",
                       "Draw a line with an arrow at the end. Hold down SHIFT to draw vertical, horizontal or diagonal."),
     ""},
    {"shapes", 200126, QT_TRANSLATE_NOOP("ZoMainWidget", "Ellipse"), ":img/menu/comment_ellipse.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Draw an ellipse. Hold down SHIFT to draw a circle."), ""},
    {"shapes", 200128, QT_TRANSLATE_NOOP("ZoMainWidget", "Polyline"), ":img/menu/comment_polyline.svg", "", true, S,
     QT_TRANSLATE_NOOP("ZoMainWidget", "Draw a poly line. Click to add more points, right/double click or press "
                                       "ESCAPE to finish the poly line."),
     ""},
};

struct RibbonCategoryRow
{
    const char *tab;
    const char *key;
    const char *label;
    const char *quickPinCategory;
};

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
};

constexpr ZoCommandId rotateLeftId = 100100;
constexpr ZoCommandId rotateRightId = 100101;
constexpr ZoCommandId rotateToZeroId = 100102;

QString categoryQuickPin(const char *p_tab, const char *p_key)
{
    if (qstrcmp(p_key, "tools") == 0)
        return ZoMainWidget::tr("Standard tools");
    for (const RibbonCategoryRow &row : categoryRows)
        if (qstrcmp(row.tab, p_tab) == 0 && qstrcmp(row.key, p_key) == 0 && row.quickPinCategory)
            return ZoMainWidget::tr(row.quickPinCategory);
    return QString();
}

ZoCommandAction *ribbonAction(ZoCommandManager *p_manager, const RibbonButtonRow &p_row, const QString &p_category)
{
    ZoRibbonActionInfo info;
    info.commandId = p_row.commandId;
    info.iconPath = QString::fromLatin1(p_row.icon);
    info.text = ZoMainWidget::tr(p_row.text);
    if (!p_row.shortcut)
        info.shortcut = QKeySequence(QKeySequence::HelpContents);
    else if (*p_row.shortcut)
        info.shortcut = QKeySequence::fromString(ZoMainWidget::tr(p_row.shortcut), QKeySequence::NativeText);
    info.whatsThis = ZoMainWidget::tr(p_row.whatsThis);
    info.quickPinCategory = p_category;
    info.quickPinLabel = *p_row.quickPinLabel ? ZoMainWidget::tr(p_row.quickPinLabel) : QString();
    info.checkable = p_row.checkable;
    return createRibbonCommandAction(p_manager, info);
}

void addRibbonButton(ZoRibbonCategory *p_category, ZoCommandManager *p_manager, const RibbonButtonRow &p_row,
                     const QString &p_quickPinCategory)
{
    auto *button = new ZoRibbonToolButton(nullptr, p_row.sizes);
    ZoCommandAction *action = ribbonAction(p_manager, p_row, p_quickPinCategory);
    action->setParent(button);
    button->setDefaultAction(action);
    p_category->content()->addItem(button);
}

} // namespace

void addToolsCategory(ZoMainWidget *p_mainWidget, ZoRibbonTab *p_tab)
{
    if (!p_mainWidget || !p_tab || !p_tab->addCategory(QStringLiteral("tools"), ZoMainWidget::tr("Tools")))
        return;
    ZoRibbonCategory *category = p_tab->category(QStringLiteral("tools"));
    for (const RibbonButtonRow &row : toolsRows)
        addRibbonButton(category, p_mainWidget->commandManager(), row, categoryQuickPin("start", "tools"));
}

ZoRibbonMenu *ZoMainWidget::buildRibbon()
{
    auto *ribbon = new ZoRibbonMenu(this);
    ribbon->addMainButton(tr("File"));
    ribbonMainMenu = new ZoMainMenu(nullptr, this);
    ribbon->mainButton()->setMenuWidget(ribbonMainMenu);

    const struct
    {
        const char *name;
        const char *label;
    } tabs[] = {{"start", QT_TR_NOOP("Start")}, {"view", QT_TR_NOOP("View")}, {"comment", QT_TR_NOOP("Comment")}};
    for (const auto &entry : tabs) {
        ribbon->addTab(QString::fromLatin1(entry.name), tr(entry.label));
        ZoRibbonTab *tab = ribbon->tab(QString::fromLatin1(entry.name));
        addToolsCategory(this, tab);
        for (const RibbonCategoryRow &row : categoryRows)
            if (qstrcmp(row.tab, entry.name) == 0)
                tab->addCategory(QString::fromLatin1(row.key), tr(row.label));
    }

    auto fill = [this, ribbon](const char *p_tab, const RibbonButtonRow *p_rows, size_t p_count) {
        ZoRibbonTab *tab = ribbon->tab(QString::fromLatin1(p_tab));
        for (size_t index = 0; index < p_count; ++index) {
            const RibbonButtonRow &row = p_rows[index];
            ZoRibbonCategory *category = tab->category(QString::fromLatin1(row.category));
            if (row.commandId != 0) {
                addRibbonButton(category, &rootManager, row, categoryQuickPin(p_tab, row.category));
                continue;
            }
            // The composite items stand where the table has a row without command.
            const QString key = QString::fromLatin1(row.category);
            if (key == QLatin1String("search")) {
                searchItem = new ZoSearchTextCustomRibbonToolButton(nullptr, &rootManager);
                category->content()->addItem(searchItem);
            } else if (key == QLatin1String("zoom")) {
                category->content()->addItem(new ZoViewScaleCustomRibbonItem(nullptr, &rootManager));
            } else if (key == QLatin1String("goto")) {
                category->content()->addItem(new ZoPageNrCustomRibbonItem(nullptr, &rootManager, true));
            } else if (key == QLatin1String("layout")) {
                category->content()->addItem(buildRotateButton());
            }
        }
    };
    fill("start", startRows, std::size(startRows));
    fill("view", viewRows, std::size(viewRows));
    fill("comment", commentRows, std::size(commentRows));
    return ribbon;
}

ZoRibbonToolButton *ZoMainWidget::buildRotateButton()
{
    auto *button = new ZoRibbonToolButton(nullptr, ZoRibbonItem::Large);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    ZoCommandAction *rotate = rootManager.createCommandAction(
        rotateLeftId, loadIcon(QStringLiteral(":img/menu/view_rotate_left.svg")), tr("Rotate view"), false, 0);
    rotate->setEnabled(false);
    rotate->setParent(button);
    rotate->setToolTip(shortcutTooltipHtml(tr("Rotate left"),
                                           QKeySequence::fromString(tr("Ctrl+Shift+-"), QKeySequence::NativeText),
                                           tr("Rotate the view 90° counterclockwise.")));
    button->setDefaultAction(rotate);

    rotationMenu = new ZoMenu(button);
    connect(rotationMenu, &QMenu::aboutToShow, this, &ZoMainWidget::updateRotationMenuTexts);
    const struct
    {
        ZoCommandId id;
        const char *text;
        const char *icon;
        const char *shortcut;
        int syncFlags;
        const char *whatsThis;
        const char *title;
    } entries[] = {
        {rotateLeftId, QT_TR_NOOP("Rotate left"), ":img/menu/view_rotate_left.svg", QT_TR_NOOP("Ctrl+Shift+-"), 22,
         QT_TR_NOOP("Rotate the view 90° counterclockwise."), nullptr},
        {rotateRightId, QT_TR_NOOP("Rotate right"), ":img/menu/view_rotate_right.svg", QT_TR_NOOP("Ctrl+Shift++"), 22,
         QT_TR_NOOP("Rotate the view 90° clockwise."), nullptr},
        {rotateToZeroId, QT_TR_NOOP("0°"), ":img/menu/__empty.svg", nullptr, 0, QT_TR_NOOP("Rotate the view to 0°."),
         QT_TR_NOOP("Rotate to 0°")},
        {rotateToZeroId + 1, QT_TR_NOOP("90°"), ":img/menu/__empty.svg", nullptr, 0,
         QT_TR_NOOP("Rotate the view to 90°."), QT_TR_NOOP("Rotate to 90°")},
        {rotateToZeroId + 2, QT_TR_NOOP("180°"), ":img/menu/__empty.svg", nullptr, 0,
         QT_TR_NOOP("Rotate the view to 180°."), QT_TR_NOOP("Rotate to 180°")},
        {rotateToZeroId + 3, QT_TR_NOOP("-90°"), ":img/menu/__empty.svg", nullptr, 0,
         QT_TR_NOOP("Rotate the view to -90°."), QT_TR_NOOP("Rotate to -90°")},
    };
    for (const auto &entry : entries) {
        ZoRibbonActionInfo info;
        info.commandId = entry.id;
        info.iconPath = QString::fromLatin1(entry.icon);
        info.text = tr(entry.text);
        if (entry.shortcut)
            info.shortcut = QKeySequence::fromString(tr(entry.shortcut), QKeySequence::NativeText);
        info.whatsThis = tr(entry.whatsThis);
        info.syncFlags = entry.syncFlags;
        info.quickPinCategory = tr("View -> Layout");
        if (entry.title) {
            info.tooltipTitle = tr(entry.title);
            info.quickPinLabel = tr(entry.title);
        }
        ZoCommandAction *action = createRibbonCommandAction(&rootManager, info);
        action->setParent(rotationMenu);
        rotationMenu->addAction(action);
    }
    button->setMenu(rotationMenu);
    return button;
}

void ZoMainWidget::updateRotationMenuTexts()
{
    if (!rotationMenu)
        return;
    int quarterTurns = 0;
    if (ZoPDFDocumentView *view = activePDFDocumentView())
        if (ZoPDFDocumentSingleView *single = view->activeSingleView())
            quarterTurns = ((single->rotation() % 4) + 4) % 4;
    const char *texts[] = {"0°%1", "90°%1", "180°%1", "-90°%1"};
    for (QAction *action : rotationMenu->actions()) {
        auto *commandAction = qobject_cast<ZoCommandAction *>(action);
        if (!commandAction)
            continue;
        const int index = commandAction->commandId() - rotateToZeroId;
        if (index < 0 || index > 3)
            continue;
        const QString mark = index == quarterTurns ? QStringLiteral(" ") + tr("(active)") : QString();
        commandAction->setText(QString::fromUtf8(texts[index]).arg(mark));
    }
}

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
    groupSplitter->addWidget(group);
    return group;
}

void ZoMainWidget::addTitlebarQuickButtons()
{
    if (titlebarButtonsAdded)
        return;
    titlebarButtonsAdded = true;
    auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window || !window->titleBar())
        return;
    const struct
    {
        ZoCommandId id;
        QStyle::StandardPixmap icon;
        const char *text;
    } buttons[] = {{openWithDialogCommandId, QStyle::SP_DialogOpenButton, QT_TR_NOOP("Open")},
                   {saveCommandId, QStyle::SP_DialogSaveButton, QT_TR_NOOP("Save")},
                   {printCommandId, QStyle::SP_FileIcon, QT_TR_NOOP("Print")}};
    for (const auto &entry : buttons) {
        ZoCommandAction *action =
            rootManager.createCommandAction(entry.id, style()->standardIcon(entry.icon), tr(entry.text), false, 0);
        auto *button = new QToolButton;
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setIconSize(uiScaled(QSize(20, 20), this));
        button->setFixedSize(uiScaled(QSize(24, 24), this));
        window->titleBar()->addCustomToolbarWidget(button);
    }
    rootManager.refreshCommandActions(false);
}

bool ZoMainWidget::addDocumentView(ZoDocumentView *p_docView)
{
    ZoDocumentGroupView *group = activeGroup ? activeGroup.data() : primaryGroup;
    if (!p_docView || !group || !group->addDocumentView(p_docView))
        return false;
    if (ZoDocument *document = p_docView->document())
        connect(document, &ZoDocument::sModifiedChanged, this, &ZoMainWidget::onDocumentModifiedChanged,
                Qt::UniqueConnection);
    return true;
}

void ZoMainWidget::closeDocumentTabs(int p_mode)
{
    ZoDocumentGroupView *group = activeGroup ? activeGroup.data() : primaryGroup;
    if (!group)
        return;
    group->closeTabs(p_mode, true);
    if (group->tabCount() == 0)
        setDocumentGroupsSplit(false);
}

void ZoMainWidget::closeWindow()
{
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
}

ZoPDFDocumentView *ZoMainWidget::activePDFDocumentView() const
{
    return qobject_cast<ZoPDFDocumentView *>(activeView.data());
}

QList<ZoDocumentGroupView *> ZoMainWidget::documentGroups() const
{
    QList<ZoDocumentGroupView *> groups;
    for (int i = 0; i < groupSplitter->count(); ++i)
        if (auto *group = qobject_cast<ZoDocumentGroupView *>(groupSplitter->widget(i)))
            groups.append(group);
    return groups;
}

int ZoMainWidget::tabCount() const
{
    int count = 0;
    for (ZoDocumentGroupView *group : documentGroups())
        count += group->tabCount();
    return count;
}

ZoPDFDocumentView *ZoMainWidget::findPDFDocumentView(const QString &p_path) const
{
    if (p_path.isEmpty())
        return nullptr;
    for (ZoDocumentGroupView *group : documentGroups())
        if (ZoPDFDocumentView *view = group->findPDFDocumentView(p_path))
            return view;
    return nullptr;
}

bool ZoMainWidget::isPathOpenInOtherDocument(const QString &p_path, const ZoPDFDocument *p_document) const
{
    ZoPDFDocumentView *view = findPDFDocumentView(p_path);
    return view && (!p_document || view->pdfDocument() != p_document);
}

void ZoMainWidget::showDocumentView(ZoPDFDocumentView *p_docView)
{
    for (ZoDocumentGroupView *group : documentGroups())
        group->activateDocumentView(p_docView);
}

void ZoMainWidget::setActiveDocumentView(ZoDocumentView *p_docView)
{
    if (p_docView == activeView)
        return;
    if (activeView)
        activeView->setActive(false);
    activeView = p_docView;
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
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    ZoCustomTitlebarWindow *settingsWindow = showCommandWindow(window(), new ZoSettingsWidget(nullptr), tr("Settings"));
    waitForWindowClosing(settingsWindow);
    for (ZoDocumentGroupView *group : documentGroups())
        for (ZoDocumentView *view : group->documentViews())
            if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(view))
                pdfView->updateActualPageNrOfAllSingleViews();
}

void ZoMainWidget::setRibbonEnabled(bool p_enabled)
{
    if (!ribbonMenu)
        return;
    for (ZoRibbonTab *tab : ribbonMenu->tabs())
        for (ZoRibbonCategory *category : tab->categories())
            category->setEnabled(p_enabled || (tab->objectName() == QLatin1String("start") &&
                                               category->objectName() == QLatin1String("help")));
}

void ZoMainWidget::setDocumentGroupsSplit(bool p_split)
{
    const int wanted = p_split ? 1 : 0;
    if (split == wanted)
        return;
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
        const int half = static_cast<int>(std::lround(groupSplitter->width() / 2.0));
        groupSplitter->setSizes({half, half});
        if (ZoDocumentView *current = primaryGroup->currentDocumentView()) {
            primaryGroup->closeTabs(0, false);
            second->addDocumentView(current);
        }
        return;
    }
    if (groupSplitter->count() <= 1)
        return;
    ZoDocumentView *remembered = primaryGroup->currentDocumentView();
    primaryGroup->setJoinButtonVisible(false);
    primaryGroup->setSplitButtonVisible(true);
    primaryGroup->setHeaderAlwaysVisible(false);
    auto *second = qobject_cast<ZoDocumentGroupView *>(groupSplitter->widget(1));
    if (second) {
        const QList<ZoDocumentView *> views = second->documentViews();
        second->closeTabs(1, false);
        for (ZoDocumentView *view : views)
            primaryGroup->addDocumentView(view);
        // Out of the splitter at once, so that a split right after this makes a new one.
        second->hide();
        second->setParent(nullptr);
        second->deleteLater();
    }
    if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(remembered))
        primaryGroup->activateDocumentView(pdfView);
    if (activeGroup != primaryGroup) {
        activeGroup = primaryGroup;
        if (ZoDocumentView *current = primaryGroup->currentDocumentView())
            setActiveDocumentView(current);
    }
}

void ZoMainWidget::bringToFront(bool p_forced)
{
    auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget());
    if (!window)
        return;
    const ZoCustomWindowStates state = window->customWindowState();
    if (state.testFlag(ZoCustomWindowMinimized) || state.testFlag(ZoCustomWindowFullScreen))
        window->restoreCustomState();
    if (p_forced) {
        window->showMinimized();
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    if (p_forced)
        QCoreApplication::processEvents();
}

void ZoMainWidget::setFullScreenMode(bool p_on)
{
    ribbonMenu->setVisible(!p_on);
    if (p_on)
        mainLayout->removeItem(topSpacer);
    else if (mainLayout->indexOf(topSpacer) < 0)
        mainLayout->insertItem(0, topSpacer);
    for (ZoDocumentGroupView *group : documentGroups())
        group->setFullScreenMode(p_on);
}

void ZoMainWidget::placeLandingPage()
{
    landing->placeInRect(groupSplitter->geometry());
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

void ZoMainWidget::openFilesFromParser(const QCommandLineParser &p_parser, bool p_bringToFront)
{
    const QStringList paths = p_parser.positionalArguments();
    if (paths.isEmpty())
        return;
    ZoOpenPDFDocumentsCommand::Arguments arguments;
    arguments.filePaths = paths;
    arguments.bringToFront = p_bringToFront;
    rootManager.executeCommand(openCommandId, &arguments);
}

void ZoMainWidget::onCustomTitlebarWindowWindowClosing(bool &p_preventClose)
{
    rootManager.executeCommand(closeAllCommandId);
    p_preventClose = tabCount() > 0;
}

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
                    if (was != is)
                        setFullScreenMode(is);
                });
    }

    placeLandingPage();
    landingAd->activate();
    placeAdWidgetTopRight(landingAd, groupSplitter->geometry());

    if (app && app->startCount() % 10 == 1)
        showSplashAdWindow();
}

void ZoMainWidget::onRibbonMenuDocumentCloseButtonClicked()
{
    rootManager.executeCommand(closeCurrentCommandId);
}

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
        QTimer::singleShot(0, this, [this]() {
            if (split)
                setDocumentGroupsSplit(false);
        });
    } else if (p_groupView && p_groupView != activeGroup) {
        activeGroup = p_groupView;
        if (ZoDocumentView *current = p_groupView->currentDocumentView())
            setActiveDocumentView(current);
    }
}

void ZoMainWidget::onCountDocumentGroupViewTabsChanged(ZoDocumentGroupView *, int p_oldTabCount, int)
{
    const int total = tabCount();
    setRibbonEnabled(total > 0);
    if (p_oldTabCount == 0 && total > 0)
        rootManager.refreshCommandActions(true);
    landing->setVisible(total == 0);
    if (total > 0)
        landingAd->hide();
    placeAdWidgetTopRight(landingAd, groupSplitter->geometry());
    updateCommandStates();
    rootManager.setCommandEnabled(closeCurrentCommandId, total > 0);
    ribbonMenu->closeButton()->setVisible(total > 0);
    rootManager.setCommandEnabled(closeAllCommandId, total > 1);
    rootManager.setCommandEnabled(closeOthersCommandId, total > 1);
    rootManager.setCommandEnabled(printCommandId, total > 0);
    rootManager.setCommandEnabled(printViewCommandId, total > 0);
}

void ZoMainWidget::onDocumentGroupViewPreTabClose(ZoDocumentGroupView *p_groupView, ZoDocumentView *p_docView,
                                                  bool p_isTabViewDeleted, bool &canCloseThisTab,
                                                  bool &canContinueCloseOtherTabs)
{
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
            const ZoCommandId id =
                pdfDocument && pdfDocument->isWriteProtected() ? saveViewAsCommandId : saveViewInPlaceCommandId;
            canCloseThisTab = pdfView && rootManager.executeCommand(id, &arguments) == ZoCommand::ResultDone;
            canContinueCloseOtherTabs = true;
        } else if (answer == ZoMessageBoxNo) {
            canCloseThisTab = true;
            canContinueCloseOtherTabs = true;
        } else {
            canCloseThisTab = false;
            canContinueCloseOtherTabs = false;
        }
    }
    if (!canCloseThisTab)
        return;
    // The properties panels show objects of the closing document; they let go of them
    // before the document's layers are told to close.
    if (auto *pdfView = qobject_cast<ZoPDFDocumentView *>(p_docView))
        pdfView->clearPropertiesSideMenu();
    p_docView->onAboutToClose();
}

void ZoMainWidget::onDocumentGroupViewTabClosed(ZoDocumentGroupView *, ZoDocumentView *, bool) {}

void ZoMainWidget::onDocumentGroupViewOrChildGotFocus(ZoDocumentGroupView *p_groupView)
{
    if (!p_groupView || p_groupView == activeGroup)
        return;
    activeGroup = p_groupView;
    if (ZoDocumentView *current = p_groupView->currentDocumentView())
        setActiveDocumentView(current);
}

void ZoMainWidget::onDocumentGroupViewTabTransferRequest(ZoDocumentView *p_srcDocView, ZoDocumentView *p_dstDocView,
                                                         ZoDocumentGroupView *p_srcGroupView,
                                                         ZoDocumentGroupView *p_dstGroupView)
{
    if (!p_srcDocView || p_dstDocView == p_srcDocView || !p_srcGroupView || !p_dstGroupView ||
        p_srcGroupView == p_dstGroupView || p_srcGroupView->currentDocumentView() != p_srcDocView)
        return;
    if (p_srcGroupView == primaryGroup && p_srcGroupView->tabCount() == 1) {
        setDocumentGroupsSplit(false);
        return;
    }
    p_srcGroupView->closeTabs(0, false);
    p_dstGroupView->addDocumentView(p_srcDocView);
}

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

void ZoMainWidget::onDocGroupViewSplitterMoved(int, int)
{
    if (groupSplitter->sizes().contains(0))
        setDocumentGroupsSplit(false);
}

void ZoMainWidget::showMagnifyWindow(bool p_show)
{
    if (!p_show) {
        if (ZoPDFMagnifyWindow *window = magnifier) {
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
    magnifier->setGeometry(QRect(groupSplitter->mapToGlobal(QPoint(0, 0)), QSize(300, 300)));
    magnifier->show();
}

ZoPDFMagnifyWindow *ZoMainWidget::magnifyWindow() const
{
    return magnifier;
}

void ZoMainWidget::onMagnifyWindowClosed()
{
    if (!magnifier)
        return;
    magnifier->deleteLater();
    magnifier = nullptr;
    ZoPDFDocumentView *view = activeGroup ? activeGroup->currentPDFDocumentView() : nullptr;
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
    if (p_watched == groupSplitter && p_event->type() == QEvent::Resize)
        placeFloatingChildren();
    return QWidget::eventFilter(p_watched, p_event);
}

void ZoMainWidget::resizeEvent(QResizeEvent *p_event)
{
    QWidget::resizeEvent(p_event);
    placeFloatingChildren();
}

void ZoMainWidget::dragEnterEvent(QDragEnterEvent *p_event)
{
    const QMimeData *data = p_event->mimeData();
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
    p_event->setDropAction(Qt::CopyAction);
    p_event->accept();
    ZoOpenPDFDocumentsCommand::Arguments arguments;
    for (const QUrl &url : data->urls()) {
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
    if (!p_event->spontaneous() && firstShowPending) {
        firstShowPending = false;
        QTimer::singleShot(0, this, &ZoMainWidget::onFirstShown);
    }
}

QString ZoMainWidget::searchText() const
{
    return searchItem ? searchItem->searchText() : QString();
}

void ZoMainWidget::clearSearchText()
{
    if (searchItem)
        searchItem->clearSearchText();
}

void ZoMainWidget::focusSearchField()
{
    if (!searchItem)
        return;
    const ZoRibbonTab *current = ribbonMenu ? ribbonMenu->currentTab() : nullptr;
    if (ribbonMenu && (!current || current->objectName() != QLatin1String("start")))
        ribbonMenu->activateTab(QStringLiteral("start"));
    searchItem->focusSearchField();
}
