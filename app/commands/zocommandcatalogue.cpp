// The presentation of every command that an action shows.
#include "app/commands/zocommandcatalogue.h"

#include "app/commands/zocommandids.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

namespace Id = ZoCommandIds;
using Entry = ZoCommandCatalogue::Presentation;

// These one-letter names keep the table rows short. They are combined with a bitwise or, as in S |
// M, so one int can carry several permitted sizes at once.
constexpr int S = ZoCommandCatalogue::Small;
constexpr int M = ZoCommandCatalogue::Medium;
constexpr int L = ZoCommandCatalogue::Large;

// Sync flags of the rotate entries: a choice gives the rotate button its icon, command id
// and tooltip, so that the button part repeats the last direction chosen.
constexpr int RepeatLastChoice = 0x02 | 0x04 | 0x10;

// Builds the whole table in one pass. Each statement appends an entry with the id, text and icon
// that every row has, then chained setters fill in the optional parts directly on the stored
// entry. Texts are kept untranslated, because translation happens when a getter is called.
QVector<Entry> buildEntries()
{
    // Order matters if an id is ever added twice: find scans from the front and returns the first
    // match, so a later row with the same id would never be found.
    QVector<Entry> list;
    // The translation context shared by the rows that follow. It starts as null, so it must be
    // assigned before the first add, and changed again wherever a new group of texts begins.
    const char *context = nullptr;
    // Captures the context variable by reference, so each row takes the value current at its own
    // call. The returned reference points into the vector, and the next append may reallocate it.
    // A row's setter chain must therefore end within its own statement, and the reference must not
    // be kept.
    auto add = [&list, &context](ZoCommandId p_id, const char *p_text, const char *p_icon) -> Entry & {
        // Starts from the defaults of Presentation, so a setter that a row leaves out means the
        // default value and not a leftover from the previous row.
        Entry entry;
        entry.id = p_id;
        // Only the pointer is stored, here and for the texts and the icon. The arguments must be
        // string literals or otherwise live as long as the table, which lasts until the program
        // ends.
        entry.context = context;
        // QT_TRANSLATE_NOOP yields its source text unchanged and only marks it for the translation
        // tools. The context named in the macro must equal the context variable at that point,
        // otherwise the later lookup misses the translation and shows the source text.
        entry.text = p_text;
        entry.icon = p_icon;
        list.append(entry);
        // Returns the stored copy, not the local entry. Setters applied to the local one after the
        // append would be lost.
        return list.last();
    };

    // The ribbon's buttons.
    context = "ZoMainWidget";
    // The shortcut is a translatable text, so a translation may choose a different key. The two
    // adjacent help literals join into one message with a line break inside; changing either half
    // changes the key under which the translation is found.
    add(Id::ToolHand, QT_TRANSLATE_NOOP("ZoMainWidget", "Hand"), ":img/menu/tool_hand.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+1"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag with left mouse button to move the view.\n"
                                                "Also interact with comments or links."));
    add(Id::ToolTextSelect, QT_TRANSLATE_NOOP("ZoMainWidget", "Select text"), ":img/menu/tool_text_select.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+3"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Normal or box select text and control the text cursor."));
    // The explicit sizes here are small and large without medium. The value is a set of flags and
    // not a range, so skipping the middle one is valid.
    add(Id::CreateBookmarkFromView, QT_TRANSLATE_NOOP("ZoMainWidget", "Add bookmark"),
        ":img/menu/start_create_bookmark.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+B"))
        .isCheckable()
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Create a new bookmark from actual view."));
    add(Id::ToolSnapshotView, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot all"),
        ":img/menu/start_snapshot_complete.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Click into the view to copy a snapshot of the entire visible area to the clipboard."));
    add(Id::ToolSnapshotArea, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot section"),
        ":img/menu/start_snapshot_clipped.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP(
            "ZoMainWidget", "Click and drag to define a snapshot area of the view and copy that to the clipboard."));
    add(Id::ToolSnapshotPageArea, QT_TRANSLATE_NOOP("ZoMainWidget", "Snapshot page section"),
        ":img/menu/start_snapshot_clipped_single_page.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Click and drag to define a snapshot area of the view bounded to a single "
                                "page and copy that to the clipboard."));
    // Unlike the snapshot tools above, this entry is not checkable: it stands for a single act and
    // has no on state to show.
    add(Id::SaveSnapshotToFile, QT_TRANSLATE_NOOP("ZoMainWidget", "Save snapshot"),
        ":img/menu/save_actual_snapshot_to_file.svg")
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Save the currently made snapshot to an image file."));
    add(Id::ToolBlackenText, QT_TRANSLATE_NOOP("ZoMainWidget", "Blacken text"), ":img/menu/blackening_text.svg")
        .isCheckable()
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Select text to blacken it. Text contents get permanently removed."));
    // Checkable because it stands for a setting. When a checkable action is triggered,
    // ZoCommandAction passes its new checked state to the command before running it, so the
    // command can read whether to switch on or off.
    add(Id::FormFieldsHighlight, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight fields"),
        ":img/menu/forms_fields_highlighted.svg")
        .isCheckable()
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Switch the highlight of form fields in this document on or off."));
    // Uses a Qt standard key instead of a text, so the platform decides the key, usually F1 for
    // help, and translators have no part in it.
    add(Id::OpenHelpWebsite, QT_TRANSLATE_NOOP("ZoMainWidget", "Help"), ":img/misc/help.svg")
        .standardShortcut(QKeySequence::HelpContents)
        .allowedSizes(S | M | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Open the product website with helpful information."));
    add(Id::OpenAboutDialog, QT_TRANSLATE_NOOP("ZoMainWidget", "About"), ":img/misc/about.svg")
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show information about this application."));
    // The zoom entries from here to the area zoom take Ctrl+1 to Ctrl+5 in row order. Nothing in
    // the table makes them exclude one another; each is simply checkable, and the checked states
    // have to be kept in step by the code that sets them.
    add(Id::Zoom100, QT_TRANSLATE_NOOP("ZoMainWidget", "Original size"), ":img/menu/view_scale_original.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+1"))
        .isCheckable()
        .allowedSizes(L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to the original size of the page."));
    add(Id::FitPage, QT_TRANSLATE_NOOP("ZoMainWidget", "Complete page"), ":img/menu/view_constrain_fit_complete.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+2"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit an entire page into the view."));
    add(Id::FitWidth, QT_TRANSLATE_NOOP("ZoMainWidget", "Fit to width"), ":img/menu/view_constrain_fit_width.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+3"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit the page width into the view."));
    add(Id::FitHeight, QT_TRANSLATE_NOOP("ZoMainWidget", "Fit to height"), ":img/menu/view_constrain_fit_height.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+4"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Set the zoom to fit the page height into the view."));
    add(Id::ToolZoomArea, QT_TRANSLATE_NOOP("ZoMainWidget", "Area zoom"), ":img/menu/view_zoom_to_area.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+5"))
        .isCheckable()
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Click and drag an area to zoom to."));
    // The two history steps are momentary, so they are not checkable. Alt+Left and Alt+Right are
    // given as texts and pass through translation like the other written shortcuts.
    add(Id::HistoryBack, QT_TRANSLATE_NOOP("ZoMainWidget", "Previous view"), ":img/menu/view_history_prev.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+Left"))
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Go back to the previous view location."));
    add(Id::HistoryForward, QT_TRANSLATE_NOOP("ZoMainWidget", "Next view"), ":img/menu/view_history_next.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Alt+Right"))
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Go to the next view location."));
    // View modes get their id from a number. Even numbers are the layouts shown page by page: 0
    // single, 2 multi page, 4 multi page with cover. Adding one gives the floating form of the
    // same layout. The rows list the even modes first, so row order is not number order.
    add(Id::viewMode(0), QT_TRANSLATE_NOOP("ZoMainWidget", "Single page"), ":img/menu/view_mode_single_page.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show only one page at a time."));
    add(Id::viewMode(2), QT_TRANSLATE_NOOP("ZoMainWidget", "Multi page"), ":img/menu/view_mode_two_page.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show two or more pages side by side."));
    add(Id::viewMode(4), QT_TRANSLATE_NOOP("ZoMainWidget", "Multi page & cover"),
        ":img/menu/view_mode_two_page_cover.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Show two or more pages side by side and adjust the view to account for a cover."));
    // Mode 1 is the floating partner of mode 0, as 3 is of 2 and 5 is of 4. A change to the
    // numbering must keep these pairs matched with their texts and icons.
    add(Id::viewMode(1), QT_TRANSLATE_NOOP("ZoMainWidget", "Floating"), ":img/menu/view_mode_floating_single_page.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show single pages consecutively."));
    add(Id::viewMode(3), QT_TRANSLATE_NOOP("ZoMainWidget", "Floating multi page"),
        ":img/menu/view_mode_floating_two_page.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show two or more pages in a row consecutively."));
    add(Id::viewMode(5), QT_TRANSLATE_NOOP("ZoMainWidget", "Floating multi page & cover"),
        ":img/menu/view_mode_floating_two_page_cover.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP(
            "ZoMainWidget",
            "Show two or more pages in a row consecutively and adjust the view to account for a cover."));
    // The button text None makes sense only beside the other split buttons. The separate label, No
    // splitting, gives a wording that can stand alone when the command is pinned outside its
    // group.
    add(Id::SplitNone, QT_TRANSLATE_NOOP("ZoMainWidget", "None"), ":img/menu/view_split_none.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Cancels the splitting of the document into two separate views."))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "No splitting"));
    // Horizontal describes how the two views are placed, side by side, and not the direction of
    // the dividing line. The id and the help text agree on this, so keep all three together when
    // editing.
    add(Id::SplitSideBySide, QT_TRANSLATE_NOOP("ZoMainWidget", "Horizontal"), ":img/menu/view_split_horizontal.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Split the document horizontally in two views side by side."))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Horizontal splitting"));
    add(Id::SplitAboveEachOther, QT_TRANSLATE_NOOP("ZoMainWidget", "Vertical"), ":img/menu/view_split_vertical.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Split the document vertically into two stacked views."))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Vertical splitting"));
    add(Id::ToolMagnifier, QT_TRANSLATE_NOOP("ZoMainWidget", "Magnify"), ":img/menu/tool_magnify_window.svg")
        .isCheckable()
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP(
            "ZoMainWidget", "Open the magnifying tool in a separate window and show an zoomed portion of the view."));
    add(Id::RulersVisible, QT_TRANSLATE_NOOP("ZoMainWidget", "Show rulers"), ":img/menu/rules_visible.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+R"))
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Show or hide rulers at the left and top border of the view."));
    add(Id::ToolMeasureDistance, QT_TRANSLATE_NOOP("ZoMainWidget", "Distance"), ":img/menu/measure_ruler.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Click and drag inside the view to measure the distance between two points."));
    // The help text is split over several literals only for line length. They form one message, so
    // the space before each closing quote is needed to keep the words apart.
    add(Id::ToolMeasureAngles, QT_TRANSLATE_NOOP("ZoMainWidget", "Angles"), ":img/menu/measure_triangle.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Click and drag inside the view to span a triangle and measure distances and "
                                "angles of it."));
    add(Id::ToolMeasureArea, QT_TRANSLATE_NOOP("ZoMainWidget", "Area"), ":img/menu/measure_area.svg")
        .isCheckable()
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Click and drag inside the view to span an rectangle and measure distances and "
                                "the area of it."));
    // The text markup tools allow the small size only. Their variants with a comment are separate
    // commands with their own ids and icons, not an option of the plain tool, so a change to one
    // row does not reach the other.
    add(Id::ToolHighlight, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight"), ":img/menu/comment_text_highlight.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight text by selecting it."));
    add(Id::ToolUnderline, QT_TRANSLATE_NOOP("ZoMainWidget", "Underline"), ":img/menu/comment_text_underline.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Underline text by selecting it."));
    add(Id::ToolStrikeOut, QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out"), ":img/menu/comment_text_strike_out.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out text by selecting it."));
    add(Id::ToolSquiggly, QT_TRANSLATE_NOOP("ZoMainWidget", "Zig-zag underline"), ":img/menu/comment_text_squiggly.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Zig-zag underline text by selecting it."));
    add(Id::ToolHighlightWithComment, QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight & comment"),
        ":img/menu/comment_text_highlight_popup.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Highlight text by selecting it and additionally write a comment."));
    add(Id::ToolStrikeOutWithComment, QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out & comment"),
        ":img/menu/comment_text_strike_out_popup.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Strike out text by selecting it and additionally write a comment."));
    // This entry also allows the large size, unlike the markup and drawing tools around it, which
    // allow small only.
    add(Id::ToolTextNote, QT_TRANSLATE_NOOP("ZoMainWidget", "Create note"), ":img/menu/comment_text_note.svg")
        .isCheckable()
        .allowedSizes(S | L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Create a sticky text note."));
    add(Id::ToolLinkRectangle, QT_TRANSLATE_NOOP("ZoMainWidget", "Create link rectangle"),
        ":img/menu/comment_link_rect.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Create a link in a rectangular area. Hold down SHIFT make that area a square."));
    add(Id::ToolTextLink, QT_TRANSLATE_NOOP("ZoMainWidget", "Create text link"), ":img/menu/comment_text_link.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Select text to create a link at that selection."));
    add(Id::ToolInkPen, QT_TRANSLATE_NOOP("ZoMainWidget", "Pen"), ":img/menu/comment_ink_pen.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Create all kinds of freehand drawings."));
    // The eraser is a tool of its own beside the pen, with its own id and checked state, and not a
    // mode of the pen entry.
    add(Id::ToolInkEraser, QT_TRANSLATE_NOOP("ZoMainWidget", "Rubber"), ":img/menu/comment_ink_rubber.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Remove freehand drawings."));
    add(Id::ToolLine, QT_TRANSLATE_NOOP("ZoMainWidget", "Line"), ":img/menu/comment_line.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP(
            "ZoMainWidget", "Draw a straight line. Hold down SHIFT to draw vertical, horizontal or diagonal lines."));
    add(Id::ToolRectangle, QT_TRANSLATE_NOOP("ZoMainWidget", "Rectangle"), ":img/menu/comment_square.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Draw a rectangle. Hold down SHIFT to draw squares."));
    add(Id::ToolPolygon, QT_TRANSLATE_NOOP("ZoMainWidget", "Polygon"), ":img/menu/comment_polygon.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Draw a polygon. Click to add more points, right/double click or press ESCAPE "
                                "to finish the polygon."));
    add(Id::ToolArrow, QT_TRANSLATE_NOOP("ZoMainWidget", "Arrow"), ":img/menu/comment_line_arrow.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP(
            "ZoMainWidget",
            "Draw a line with an arrow at the end. Hold down SHIFT to draw vertical, horizontal or diagonal."));
    add(Id::ToolEllipse, QT_TRANSLATE_NOOP("ZoMainWidget", "Ellipse"), ":img/menu/comment_ellipse.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Draw an ellipse. Hold down SHIFT to draw a circle."));
    add(Id::ToolPolyline, QT_TRANSLATE_NOOP("ZoMainWidget", "Polyline"), ":img/menu/comment_polyline.svg")
        .isCheckable()
        .allowedSizes(S)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Draw a poly line. Click to add more points, right/double click or press "
                                "ESCAPE to finish the poly line."));
    // The style category's pick buttons, whose menus choose the value.
    add(Id::CommentStrokeColor, QT_TRANSLATE_NOOP("ZoMainWidget", "Stroke color"), ":img/menu/comment_stroke_color.svg")
        .allowedSizes(L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Choose a line color of selected or to be drawn elements."));
    // The pick buttons of this category are not checkable: pressing one leads to a choice of value
    // and does not turn a lasting state on or off.
    add(Id::CommentFillColor, QT_TRANSLATE_NOOP("ZoMainWidget", "Fill color"), ":img/menu/comment_fill_color.svg")
        .allowedSizes(L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Choose a fill color of selected or to be drawn elements."));
    add(Id::CommentOpacity, QT_TRANSLATE_NOOP("ZoMainWidget", "Opacity"), ":img/menu/comment_opacity.svg")
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Set the transparency of selected or to be drawn elements."));
    add(Id::CommentDashPattern, QT_TRANSLATE_NOOP("ZoMainWidget", "Stroke style"), ":img/menu/comment_dashpattern.svg")
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Choose a line style for selected or to be drawn elements."));
    add(Id::CommentLineStartStyle, QT_TRANSLATE_NOOP("ZoMainWidget", "Line start"), ":img/menu/comment_lineend.svg")
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Choose a line start decoration style for selected or to be drawn elements."));
    // Line start and line end share one icon file, so the texts are what tells these two entries
    // apart. Replacing that icon changes both.
    add(Id::CommentLineEndStyle, QT_TRANSLATE_NOOP("ZoMainWidget", "Line end"), ":img/menu/comment_lineend.svg")
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget",
                                "Choose a line end decoration style for selected or to be drawn elements."));

    // The rotate button's menu; the button itself shows the first entry under its own text.
    add(Id::RotateCounterClockwise, QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate left"), ":img/menu/view_rotate_left.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+Shift+-"))
        .allowedSizes(L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view 90° counterclockwise."))
        .sync(RepeatLastChoice);
    // The sync flags 0x02, 0x04 and 0x10 add up to 0x16: icon, command id and tooltip. After this
    // entry's command has run, triggerCommand copies those three to the button's default action.
    // The text bit 0x01 is absent, so the button keeps its own text, and the activate bit 0x20 is
    // absent, so the command is not run a second time through the button.
    add(Id::RotateClockwise, QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate right"), ":img/menu/view_rotate_right.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainWidget", "Ctrl+Shift++"))
        .allowedSizes(L)
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view 90° clockwise."))
        .sync(RepeatLastChoice);
    // The angle entries set no sync flags and no sizes of their own. The bare angle is enough
    // inside the rotate menu, while the tooltip title and the pin label spell out Rotate to 0° for
    // places where the menu gives no context. The degree sign is not ASCII, so the source must
    // stay encoded in UTF-8 for the text to come out right.
    add(Id::rotateTo(0), QT_TRANSLATE_NOOP("ZoMainWidget", "0°"), ":img/menu/__empty.svg")
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view to 0°."))
        .title(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 0°"))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 0°"));
    add(Id::rotateTo(1), QT_TRANSLATE_NOOP("ZoMainWidget", "90°"), ":img/menu/__empty.svg")
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view to 90°."))
        .title(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 90°"))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 90°"));
    add(Id::rotateTo(2), QT_TRANSLATE_NOOP("ZoMainWidget", "180°"), ":img/menu/__empty.svg")
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view to 180°."))
        .title(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 180°"))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to 180°"));
    // The argument counts quarter turns: 0, 1 and 2 give 0°, 90° and 180°. Three turns are 270°,
    // the same orientation as the -90° shown here.
    add(Id::rotateTo(3), QT_TRANSLATE_NOOP("ZoMainWidget", "-90°"), ":img/menu/__empty.svg")
        .help(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate the view to -90°."))
        .title(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to -90°"))
        .label(QT_TRANSLATE_NOOP("ZoMainWidget", "Rotate to -90°"));

    // The application menu's entries.
    context = "ZoMainMenu";
    // From here the texts belong to the application menu's context. The rows set no sizes and
    // leave that field at its default. New alone is clear within the menu, so a fuller label is
    // added for use elsewhere.
    add(Id::NewDocumentWithDialog, QT_TRANSLATE_NOOP("ZoMainMenu", "New"), ":img/mainmenu/new.svg")
        .standardShortcut(QKeySequence::New)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Create a new empty document."))
        .label(QT_TRANSLATE_NOOP("ZoMainMenu", "New document"));
    add(Id::OpenDocumentsWithDialog, QT_TRANSLATE_NOOP("ZoMainMenu", "Open"), ":img/mainmenu/open.svg")
        .standardShortcut(QKeySequence::Open)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Open a single or multiple PDF files."))
        .label(QT_TRANSLATE_NOOP("ZoMainMenu", "Open document"));
    add(Id::SaveActive, QT_TRANSLATE_NOOP("ZoMainMenu", "Save"), ":img/mainmenu/save.svg")
        .standardShortcut(QKeySequence::Save)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Save the current document."))
        .label(QT_TRANSLATE_NOOP("ZoMainMenu", "Save document"));
    add(Id::SaveActiveAs, QT_TRANSLATE_NOOP("ZoMainMenu", "Save as"), ":img/mainmenu/save_as.svg")
        .standardShortcut(QKeySequence::SaveAs)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Save the current document as a new file."))
        .label(QT_TRANSLATE_NOOP("ZoMainMenu", "Save document as"));
    // No label is set here, so quickPinLabel returns an empty string and hasQuickPinLabel on an
    // action given that value is false. The same holds for Settings and Quit below.
    add(Id::PrintActive, QT_TRANSLATE_NOOP("ZoMainMenu", "Print"), ":img/mainmenu/print.svg")
        .standardShortcut(QKeySequence::Print)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Print the current document. Settings can be changed in a dialog "
                                              "before the final output."));
    // The key is written out as text, so it is Ctrl+W wherever no translation changes it, and does
    // not follow the platform's standard key for closing.
    add(Id::CloseCurrentTab, QT_TRANSLATE_NOOP("ZoMainMenu", "Close"), ":img/mainmenu/close.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainMenu", "Ctrl+W"))
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Close the current document."))
        .label(QT_TRANSLATE_NOOP("ZoMainMenu", "Close document"));
    // Qt binds a Preferences key on some platforms only. Where it has none, keySequence gives an
    // empty sequence and the command has no shortcut.
    add(Id::EditSettings, QT_TRANSLATE_NOOP("ZoMainMenu", "Settings"), ":img/mainmenu/settings.svg")
        .standardShortcut(QKeySequence::Preferences)
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Customize your preferences."));
    // Written as text because Qt's standard Quit key has no binding on Windows; this way Ctrl+Q
    // exists there too.
    add(Id::Quit, QT_TRANSLATE_NOOP("ZoMainMenu", "Quit"), ":img/mainmenu/quit.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoMainMenu", "Ctrl+Q"))
        .help(QT_TRANSLATE_NOOP("ZoMainMenu", "Exit the application."));

    // The page-number item's buttons.
    context = "ZoPageNrCustomRibbonItem";
    // The page buttons have a context of their own, and the shortcut texts use it as well. A
    // translation of Ctrl+Home is looked up under this context, not under that of the ribbon.
    add(Id::JumpToFirstPage, QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "First page"), ":img/menu/page_first.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Ctrl+Home"))
        .help(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Show the first page of the document."));
    add(Id::JumpToPreviousPage, QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Previous page"),
        ":img/menu/page_prev.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Ctrl+PgUp"))
        .help(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Step back one page."));
    add(Id::JumpToNextPage, QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Next page"), ":img/menu/page_next.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Ctrl+PgDown"))
        .help(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Step forward one page."));
    add(Id::JumpToLastPage, QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Last page"), ":img/menu/page_last.svg")
        .shortcut(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Ctrl+End"))
        .help(QT_TRANSLATE_NOOP("ZoPageNrCustomRibbonItem", "Show the last page of the document."));

    // The zoom item's buttons.
    context = "ZoViewScaleCustomRibbonItem";
    // The zoom steps use the platform's standard keys, while the fixed zoom choices in the ribbon
    // have numbered keys written as text.
    add(Id::ZoomOut, QT_TRANSLATE_NOOP("ZoViewScaleCustomRibbonItem", "Zoom out"), ":img/menu/view_scale_minus.svg")
        .standardShortcut(QKeySequence::ZoomOut)
        .help(QT_TRANSLATE_NOOP("ZoViewScaleCustomRibbonItem", "Scale down the view."));
    add(Id::ZoomIn, QT_TRANSLATE_NOOP("ZoViewScaleCustomRibbonItem", "Zoom in"), ":img/menu/view_scale_plus.svg")
        .standardShortcut(QKeySequence::ZoomIn)
        .help(QT_TRANSLATE_NOOP("ZoViewScaleCustomRibbonItem", "Scale up the view."));

    // The stroke-width items: a label and a box rather than a button.
    context = "ZoCommentStrokeWidthCustomRibbonItem";
    // This command has an entry although it is not shown as a button, so its text, icon and help
    // can still be found by id like those of the others.
    add(Id::CommentStrokeWidth, QT_TRANSLATE_NOOP("ZoCommentStrokeWidthCustomRibbonItem", "Stroke width"),
        ":img/menu/comment_stroke_width.svg")
        .allowedSizes(M)
        .help(QT_TRANSLATE_NOOP("ZoCommentStrokeWidthCustomRibbonItem",
                                "Set line width for selected or to be drawn elements."));

    // The note-icon button shows the chosen icon; this is its icon before any choice.
    context = "ZoCommentIconPickMenuRibbonToolButton";
    add(Id::CommentIcon, QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Icon"),
        ":img/text_annot/note.svg")
        .allowedSizes(S | M)
        .help(QT_TRANSLATE_NOOP("ZoCommentIconPickMenuRibbonToolButton", "Choose an icon for text notes."));

    // The search item's actions.
    context = "ZoSearchTextCustomRibbonToolButton";
    // This command is also one of the quick access defaults, so its id is used in two places in
    // this file.
    add(Id::SearchFocus, QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Search"),
        ":img/menu/search_start.svg")
        .standardShortcut(QKeySequence::Find)
        .help(QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Enter text to search for in the document."));
    // Has neither a shortcut text nor a standard key, so keySequence falls through to its last
    // return and gives an empty sequence.
    add(Id::SearchReset, QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Reset"), ":img/menu/search_reset.svg")
        .help(QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Clear the search text."))
        .label(QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Reset search"));
    add(Id::SearchPrevious, QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Search previous"),
        ":img/menu/search_prev.svg")
        .standardShortcut(QKeySequence::FindPrevious)
        .help(QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Find previous text location."));
    add(Id::SearchNext, QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Search next"),
        ":img/menu/search_next.svg")
        .standardShortcut(QKeySequence::FindNext)
        .help(QT_TRANSLATE_NOOP("ZoSearchTextCustomRibbonToolButton", "Find next text location."));
    // The chained references are no longer in use at this point, so handing the vector over cannot
    // leave one dangling.
    return list;
}

// The single place where stored texts become visible ones. A null text, meaning that the row did
// not set it, gives an empty string, so callers can test isEmpty and need no pointer check.
QString translated(const char *p_context, const char *p_text)
{
    // The lookup is made on every call, so a translator installed after the table was built still
    // takes effect. Strings fetched earlier do not change and must be fetched again after a
    // language switch.
    return p_text ? QCoreApplication::translate(p_context, p_text) : QString();
}

} // namespace

QString ZoCommandCatalogue::Presentation::translatedText() const
{
    return translated(context, text);
}

// Reads the path as Latin-1, unlike the translated texts, which Qt reads as UTF-8. Icon paths
// should therefore stay plain ASCII. The leading colon makes Qt look in the compiled-in resources
// and not on disk.
QString ZoCommandCatalogue::Presentation::iconPath() const
{
    return QString::fromLatin1(icon);
}

// Picks the shortcut from two sources in fixed order: a written text first, then a standard key,
// then none. If a row set both, the standard key would be ignored.
QKeySequence ZoCommandCatalogue::Presentation::keySequence() const
{
    // The text is translated before it is parsed, and the native format lets Qt understand key
    // names in the user's language. With no translation, Ctrl+B is parsed as it stands.
    if (shortcutText)
        return QKeySequence::fromString(translated(context, shortcutText), QKeySequence::NativeText);
    // UnknownKey marks a row without a standard key. For the others this constructor takes only
    // the platform's primary binding; further bindings of the same standard key are not returned.
    if (standardKey != QKeySequence::UnknownKey)
        return QKeySequence(standardKey);
    return QKeySequence();
}

QString ZoCommandCatalogue::Presentation::whatsThis() const
{
    return translated(context, whatsThisText);
}

// Empty when the row has no label. No fallback to the button text is made here, so a caller that
// needs some name must choose translatedText itself.
QString ZoCommandCatalogue::Presentation::quickPinLabel() const
{
    return translated(context, quickPinLabelText);
}

// Within this table only the rotate-to-angle rows set a title. For the others this is empty, which
// tells the caller that no separate title exists.
QString ZoCommandCatalogue::Presentation::tooltipTitle() const
{
    return translated(context, tooltipTitleText);
}

// Like the other setters, this changes the entry in place and returns it, so calls can be chained
// in any order. The pointer is stored without a copy, so the text must outlive the table.
ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::shortcut(const char *p_text)
{
    shortcutText = p_text;
    return *this;
}

// Takes effect only while no shortcut text is set, since keySequence asks for the text first.
ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::standardShortcut(QKeySequence::StandardKey p_key)
{
    standardKey = p_key;
    return *this;
}

ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::help(const char *p_text)
{
    whatsThisText = p_text;
    return *this;
}

ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::label(const char *p_text)
{
    quickPinLabelText = p_text;
    return *this;
}

ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::title(const char *p_text)
{
    tooltipTitleText = p_text;
    return *this;
}

// Replaces the earlier value and does not add to it. All sizes must come in one call: S | M allows
// both, while a call with S followed by one with M would leave only M.
ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::allowedSizes(int p_sizes)
{
    sizes = p_sizes;
    return *this;
}

// Reads like a question but is a setter: it turns the flag on and returns the entry for chaining.
// No setter here turns it off again.
ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::isCheckable()
{
    checkable = true;
    return *this;
}

// Takes a combination of ZoCommandAction::SyncFlag bits as a plain int and stores it unchecked.
// The values written in this file must follow that enum if its bits are ever renumbered.
ZoCommandCatalogue::Presentation &ZoCommandCatalogue::Presentation::sync(int p_flags)
{
    syncFlags = p_flags;
    return *this;
}

// Gives access to the one shared table. It is built on the first call, and C++ guarantees that
// this happens once even if several threads arrive together. The const reference stays valid until
// static objects are destroyed at program end.
const QVector<ZoCommandCatalogue::Presentation> &ZoCommandCatalogue::entries()
{
    static const QVector<Presentation> table = buildEntries();
    return table;
}

// Looks an entry up by id and returns null when no row has it, so callers must check before use.
// The pointer belongs to the shared table and must not be deleted.
const ZoCommandCatalogue::Presentation *ZoCommandCatalogue::find(ZoCommandId p_id)
{
    const QVector<Presentation> &table = entries();
    // A plain scan from the front, so the cost grows with the table. Code that needs the same
    // entry repeatedly can keep the pointer, because the table is not changed after it is built.
    const auto it =
        std::find_if(table.cbegin(), table.cend(), [p_id](const Presentation &p_entry) { return p_entry.id == p_id; });
    // Turns the iterator into a pointer to the stored entry. The end position refers to no element
    // and must not be dereferenced, hence the test first.
    return it == table.cend() ? nullptr : &*it;
}

// The ids offered for quick access by default, in a meaningful order that the text form below
// keeps.
QList<ZoCommandId> ZoCommandCatalogue::quickAccessDefaults()
{
    // QuickAccessDefaultWithoutCommand has no row in the table above, so code that passes these
    // ids to find must be ready for a null result.
    return {Id::ToolZoomArea, Id::SearchFocus, Id::PrintActive, Id::QuickAccessDefaultWithoutCommand,
            Id::OpenHelpWebsite};
}

// Writes the default ids as decimal numbers with semicolons between them. Ids 12, 7 and 30, for
// example, would give 12;7;30. Being derived from the list, the text follows any change made
// there.
QString ZoCommandCatalogue::quickAccessDefaultsText()
{
    QStringList parts;
    // The loop keeps the returned temporary list alive until it ends, so no named copy is needed.
    for (ZoCommandId id : quickAccessDefaults())
        parts << QString::number(id);
    // Joining places separators only between the parts, so there is none at the end, and an empty
    // list would give an empty string.
    return parts.join(QLatin1Char(';'));
}
