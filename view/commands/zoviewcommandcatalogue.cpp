// The classes behind the view and document command ids.
#include "view/commands/zoviewcommandcatalogue.h"

#include "app/commands/zocommandids.h"
#include "view/commands/zoactivatetoolcommand.h"
#include "view/commands/zocommentformattingcommands.h"
#include "view/commands/zoconstrainviewcommand.h"
#include "view/commands/zocopyselectedtexttoclipboardcommand.h"
#include "view/commands/zocreatebookmarkfromviewcommand.h"
#include "view/commands/zoformfieldshightlightswitchcommand.h"
#include "view/commands/zojumptopagecommand.h"
#include "view/commands/zorotateviewcommand.h"
#include "view/commands/zorulersvisiblecommand.h"
#include "view/commands/zosavesnapshotinclipboardtofilecommand.h"
#include "view/commands/zoscaleviewcommand.h"
#include "view/commands/zoscrollviewcommand.h"
#include "view/commands/zosearchtextcommand.h"
#include "view/commands/zoselectdeselectalltextcommand.h"
#include "view/commands/zosplitviewcommand.h"
#include "view/commands/zostepviewhistorycommand.h"
#include "view/commands/zoswitchviewmodecommand.h"
#include "view/commands/zotextselecttoolbarcommand.h"
#include "view/zopdftool.h"

namespace {

namespace Id = ZoCommandIds;
using Row = ZoCommandConstruction;

// Builds the rows in two blocks, single-view commands first and document commands after them. In
// each row the id comes first, then the context, then how arguments are obtained, and last the
// values for the command's constructor after its context parameter. Where a loop makes the rows,
// id and constructor values come from the same loop variable; keep it so, because a command such
// as ZoSwitchViewModeCommand works out its own id from its variant, and the two must agree.
QVector<Row> buildEntries()
{
    QVector<Row> list;
    const Row::Context single = Row::SingleView;
    const Row::Context document = Row::DocumentView;

    // Modes 0 to 5; the count must match the 6 in the factory's ViewModeBase range.
    for (int mode = 0; mode < 6; ++mode)
        list << Row::of<ZoSwitchViewModeCommand>(Id::viewMode(mode), single, Row::ArgumentsUnused, mode);
    // Relative rotation: the first flag is true, the second picks the direction, and the angle
    // stays 0 because it is not used to choose the id.
    for (bool counterClockwise : {true, false})
        list << Row::of<ZoRotateViewCommand>(counterClockwise ? Id::RotateCounterClockwise : Id::RotateClockwise,
                                             single, Row::ArgumentsUnused, true, counterClockwise, 0);
    // Rotation to a fixed angle: the first flag is false and the angle carries the choice, so
    // angle 2 gives rotateTo(2) with the values false, false, 2.
    for (int angle = 0; angle < 4; ++angle)
        list << Row::of<ZoRotateViewCommand>(Id::rotateTo(angle), single, Row::ArgumentsUnused, false, false, angle);
    // Unlike the rows above, the jump commands take arguments from custom data. Their ids are
    // consecutive, so variant 3 is JumpBase + 3.
    for (int variant = 0; variant < 5; ++variant)
        list << Row::of<ZoJumpToPageCommand>(Id::JumpBase + variant, single, Row::ArgumentsFromCustomData, variant);
    // One class serves both directions; the flag that picks the id is also what back() returns.
    for (bool back : {true, false})
        list << Row::of<ZoStepViewHistoryCommand>(back ? Id::HistoryBack : Id::HistoryForward, single,
                                                  Row::ArgumentsUnused, back);
    for (int variant = 0; variant < 4; ++variant)
        list << Row::of<ZoScaleViewCommand>(Id::ScaleBase + variant, single, Row::ArgumentsFromCustomData, variant);
    // Modes count from 1 here, not from 0. The factory follows suit by starting its range at
    // FitPage while subtracting FitBase.
    for (int mode = 1; mode <= 3; ++mode)
        list << Row::of<ZoConstrainViewCommand>(Id::fit(mode), single, Row::ArgumentsUnused, mode);
    for (int variant = 0; variant < 2; ++variant)
        list << Row::of<ZoScrollViewCommand>(Id::ScrollBase + variant, single, Row::ArgumentsUnused, variant);
    // Button 6 of the text-selection toolbar has no command.
    for (int button : {0, 1, 2, 3, 4, 5, 7, 8})
        list << Row::of<ZoTextSelectToolbarCommand>(Id::textSelectToolbar(button), single, Row::ArgumentsUnused,
                                                    button);

    // From here on the rows carry the document view context.
    for (int mode = 0; mode < 3; ++mode)
        list << Row::of<ZoSplitViewCommand>(Id::split(mode), document, Row::ArgumentsUnused, mode);
    // Walks the shared tool list rather than a plain range, because the tool ids have gaps. The
    // hand tool goes into each row as the tool to fall back to, the same role FallbackToolId has
    // in the factory.
    for (int tool : ZoViewCommandCatalogue::toolsWithCommands())
        list << Row::of<ZoActivateToolCommand>(Id::activateTool(tool), document, Row::ArgumentsOrChecked, tool,
                                               ZoPDFTool::HandTool);
    list << Row::of<ZoRulersVisibleCommand>(Id::RulersVisible, document, Row::ArgumentsUnused);
    list << Row::of<ZoCopySelectedTextToClipboardCommand>(Id::CopySelectedText, document, Row::ArgumentsUnused);
    // True builds the select row and false the deselect row, both with the same class.
    for (bool selectAll : {true, false})
        list << Row::of<ZoSelectDeselectAllTextCommand>(selectAll ? Id::SelectAllText : Id::DeselectAllText, document,
                                                        Row::ArgumentsUnused, selectAll);
    // The comment formatting rows need a value such as a colour or a width, so they read arguments
    // from custom data; the text styles further down are the exception.
    list << Row::of<ZoCommentStrokeColorCommand>(Id::CommentStrokeColor, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentOpacityCommand>(Id::CommentOpacity, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentStrokeWidthCommand>(Id::CommentStrokeWidth, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentFillColorCommand>(Id::CommentFillColor, document, Row::ArgumentsFromCustomData);
    // Line start and line end share a class, and the flag tells which end is meant.
    for (bool lineStart : {true, false})
        list << Row::of<ZoCommentLineEndingStyleCommand>(lineStart ? Id::CommentLineStartStyle
                                                                   : Id::CommentLineEndStyle,
                                                         document, Row::ArgumentsFromCustomData, lineStart);
    list << Row::of<ZoCommentStrokeDashPatternCommand>(Id::CommentDashPattern, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentPopupTextFontCommand>(Id::CommentTextFont, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentPopupTextSizeCommand>(Id::CommentTextSize, document, Row::ArgumentsFromCustomData);
    // The text styles use ArgumentsOrChecked, as tool activation does, instead of custom data.
    for (int style = 0; style < 4; ++style)
        list << Row::of<ZoCommentPopupTextStyleCommand>(Id::commentTextStyle(style), document, Row::ArgumentsOrChecked,
                                                        style);
    list << Row::of<ZoCommentPopupTextColorCommand>(Id::CommentTextColor, document, Row::ArgumentsFromCustomData);
    list << Row::of<ZoCommentIconCommand>(Id::CommentIcon, document, Row::ArgumentsFromCustomData);
    // Four consecutive ids from SearchBase, one for each variant; the factory's range for them has
    // to keep the same count.
    for (int variant = 0; variant < 4; ++variant)
        list << Row::of<ZoSearchTextCommand>(Id::SearchBase + variant, document, Row::ArgumentsUnused, variant);
    list << Row::of<ZoFormFieldsHightlightSwitchCommand>(Id::FormFieldsHighlight, document, Row::ArgumentsUnused);
    list << Row::of<ZoSaveSnapshotInClipboardToFileCommand>(Id::SaveSnapshotToFile, document, Row::ArgumentsUnused);
    list << Row::of<ZoCreateBookmarkFromViewCommand>(Id::CreateBookmarkFromView, document, Row::ArgumentsUnused);
    return list;
}

} // namespace

const QVector<ZoCommandConstruction> &ZoViewCommandCatalogue::entries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. C++ makes this initialisation run once even when threads race for it.
    // buildEntries() must not call entries(), as that would re-enter the initialisation.
    static const QVector<ZoCommandConstruction> table = buildEntries();
    return table;
}

const QList<int> &ZoViewCommandCatalogue::toolsWithCommands()
{
    // The lambda is called on the spot, so the list is filled once and can then stay const.
    static const QList<int> tools = [] {
        // The hand tool goes in ahead of the ranges, which start at 2, so that 1 is left out.
        QList<int> list{ZoPDFTool::HandTool};
        // Both ends are included, here and in the next two loops: 2 to 17 adds 16 ids, 21 to 29
        // adds 9 and 31 to 34 adds 4, which makes 30 entries with the hand tool.
        for (int id = 2; id <= 17; ++id)
            list << id;
        // Starting at 21 leaves out 18, 19 and 20.
        for (int id = 21; id <= 29; ++id)
            list << id;
        // Starting at 31 leaves out 30. A new tool with a command has to be added to one of these
        // ranges to get a row in the table.
        for (int id = 31; id <= 34; ++id)
            list << id;
        return list;
    }();
    return tools;
}
