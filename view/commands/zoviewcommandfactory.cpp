// The classes behind the view and document command ids.
#include "view/commands/zoviewcommandfactory.h"

#include "app/commands/zocommandidtable.h"
#include "app/commands/zocommandids.h"
#include "view/commands/zoactivatetoolcommand.h"
#include "view/commands/zocommentfillcolorcommand.h"
#include "view/commands/zocommenticoncommand.h"
#include "view/commands/zocommentlineendingstylecommand.h"
#include "view/commands/zocommentopacitycommand.h"
#include "view/commands/zocommentpopuptextcolorcommand.h"
#include "view/commands/zocommentpopuptextfontcommand.h"
#include "view/commands/zocommentpopuptextsizecommand.h"
#include "view/commands/zocommentpopuptextstylecommand.h"
#include "view/commands/zocommentstrokecolorcommand.h"
#include "view/commands/zocommentstrokedashpatterncommand.h"
#include "view/commands/zocommentstrokewidthcommand.h"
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

namespace Id = ZoCommandIds;

namespace {

// The hand tool: where every tool command falls back when it is switched off.
constexpr ZoPDFToolId FallbackToolId = 0;

// Half-open test: p_first is included and p_first + p_count is not. With a count of 4, offsets 0
// to 3 pass and offset 4 fails.
bool within(ZoCommandId p_id, ZoCommandId p_first, int p_count)
{
    return p_id >= p_first && p_id < p_first + p_count;
}

} // namespace

// Looks the id up in the id table first, then tries the blocks of consecutive ids, and last the
// single ids in the switch. Each successful call returns a newly allocated command. The first
// matching test wins, so the id blocks must not overlap.
ZoCommand *ZoViewCommandFactory::create(ZoCommandId p_id, ZoCommandContext *p_context)
{
    // This lookup has to come before the range tests, which know nothing of gaps: the toolbar
    // range, for one, also covers button 6, which has no command. Main widget ids are turned away
    // here too, as they belong to neither kind of view.
    const ZoCommandIdTable::Entry *entry = ZoCommandIdTable::find(p_id);
    if (!entry || entry->context == ZoCommandIdTable::MainWidget)
        return nullptr;

    // For a block, the distance from its base is the variant: ViewModeBase + 2 gives mode 2. The
    // counts here repeat the loop limits in ZoViewCommandCatalogue and have to change together
    // with them.
    if (within(p_id, Id::ViewModeBase, 6))
        return new ZoSwitchViewModeCommand(p_context, p_id - Id::ViewModeBase);
    // Compared one by one, so the two ids need not be neighbours. The flags mean a relative turn
    // and its direction; the angle of 0 is just a filler.
    if (p_id == Id::RotateCounterClockwise || p_id == Id::RotateClockwise)
        return new ZoRotateViewCommand(p_context, true, p_id == Id::RotateCounterClockwise, 0);
    // Turning to a fixed angle: both flags are false and the offset, 0 to 3, is the angle.
    if (within(p_id, Id::RotateToBase, 4))
        return new ZoRotateViewCommand(p_context, false, false, p_id - Id::RotateToBase);
    if (within(p_id, Id::JumpBase, 5))
        return new ZoJumpToPageCommand(p_context, p_id - Id::JumpBase);
    // Any id that gets in here and is not HistoryBack must be HistoryForward, so one comparison
    // settles the direction.
    if (p_id == Id::HistoryBack || p_id == Id::HistoryForward)
        return new ZoStepViewHistoryCommand(p_context, p_id == Id::HistoryBack);
    if (within(p_id, Id::ScaleBase, 4))
        return new ZoScaleViewCommand(p_context, p_id - Id::ScaleBase);
    // The range starts at FitPage but the mode is counted from FitBase, since fit modes begin at 1
    // and not at 0.
    if (within(p_id, Id::FitPage, 3))
        return new ZoConstrainViewCommand(p_context, p_id - Id::FitBase);
    if (within(p_id, Id::ScrollBase, 2))
        return new ZoScrollViewCommand(p_context, p_id - Id::ScrollBase);
    // Nine offsets, 0 to 8, so that copy (7) and bookmark (8) are reached across the gap at 6.
    if (within(p_id, Id::TextSelectToolbarBase, 9))
        return new ZoTextSelectToolbarCommand(p_context, p_id - Id::TextSelectToolbarBase);

    // Document commands start here. p_context is passed on as it is, without a test that it suits
    // the id.
    if (within(p_id, Id::SplitBase, 3))
        return new ZoSplitViewCommand(p_context, p_id - Id::SplitBase);
    // The offset is the tool id itself, so ActivateToolBase + 7 activates tool 7. The width of 100
    // is far more than the tools in use, whose highest id is 34; which of these ids exist is
    // decided by the table lookup above.
    if (within(p_id, Id::ActivateToolBase, 100))
        return new ZoActivateToolCommand(p_context, p_id - Id::ActivateToolBase, FallbackToolId);
    if (within(p_id, Id::CommentTextStyleBase, 4))
        return new ZoCommentPopupTextStyleCommand(p_context, p_id - Id::CommentTextStyleBase);
    if (within(p_id, Id::SearchBase, 4))
        return new ZoSearchTextCommand(p_context, p_id - Id::SearchBase);

    // The remaining ids stand alone, so each is matched by name and none needs a variant number.
    switch (p_id) {
    case Id::RulersVisible:
        return new ZoRulersVisibleCommand(p_context);
    case Id::CopySelectedText:
        return new ZoCopySelectedTextToClipboardCommand(p_context);
    // Both ids share one class; the comparison yields true for selecting and false for
    // deselecting.
    case Id::SelectAllText:
    case Id::DeselectAllText:
        return new ZoSelectDeselectAllTextCommand(p_context, p_id == Id::SelectAllText);
    case Id::CommentStrokeColor:
        return new ZoCommentStrokeColorCommand(p_context);
    case Id::CommentOpacity:
        return new ZoCommentOpacityCommand(p_context);
    case Id::CommentStrokeWidth:
        return new ZoCommentStrokeWidthCommand(p_context);
    case Id::CommentFillColor:
        return new ZoCommentFillColorCommand(p_context);
    // Same pattern: true stands for the start of the line, false for its end.
    case Id::CommentLineStartStyle:
    case Id::CommentLineEndStyle:
        return new ZoCommentLineEndingStyleCommand(p_context, p_id == Id::CommentLineStartStyle);
    case Id::CommentDashPattern:
        return new ZoCommentStrokeDashPatternCommand(p_context);
    case Id::CommentTextFont:
        return new ZoCommentPopupTextFontCommand(p_context);
    case Id::CommentTextSize:
        return new ZoCommentPopupTextSizeCommand(p_context);
    case Id::CommentTextColor:
        return new ZoCommentPopupTextColorCommand(p_context);
    case Id::CommentIcon:
        return new ZoCommentIconCommand(p_context);
    case Id::FormFieldsHighlight:
        return new ZoFormFieldsHightlightSwitchCommand(p_context);
    case Id::SaveSnapshotToFile:
        return new ZoSaveSnapshotInClipboardToFileCommand(p_context);
    case Id::CreateBookmarkFromView:
        return new ZoCreateBookmarkFromViewCommand(p_context);
    // Reached by an id that the table lists for a view or document but that has no branch here. A
    // new command therefore needs a branch in this method as well as its table entry.
    default:
        return nullptr;
    }
}
