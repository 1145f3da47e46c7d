// The table of every command id.
#include "app/commands/zocommandidtable.h"

#include "app/commands/zocommandids.h"

#include <algorithm>

namespace {

using Table = ZoCommandIdTable;
namespace Id = ZoCommandIds;

// Lists command ids with their class name, context, use of arguments and need for results, and
// answers lookups on that list. The list is built once, on the first call of entries(), and find
// searches it from then on. The tool rows come from toolsWithCommands, so the gaps in the tool
// numbers are kept in one place. rangeContext works on the number ranges alone and never reads the
// list.
QVector<Table::Entry> buildEntries()
{
    QVector<Table::Entry> list;
    // The braces fill an Entry by position, so the order here has to follow the order of its
    // fields.
    auto add = [&list](ZoCommandId p_id, const char *p_class, Table::Context p_context, Table::ArgumentsUse p_use,
                       bool p_results = false) { list.append({p_id, p_class, p_context, p_use, p_results}); };
    // Covers ids that follow each other without a gap and share everything else. It cannot set the
    // results flag, so a command that hands data back needs its own add.
    auto family = [&add](ZoCommandId p_first, int p_count, const char *p_class, Table::Context p_context,
                         Table::ArgumentsUse p_use) {
        for (int i = 0; i < p_count; ++i)
            add(p_first + i, p_class, p_context, p_use);
    };

    const Table::Context main = Table::MainWidget;
    // This id is 0, so 0 is a real command here and cannot serve as a mark for "no id".
    add(Id::NewEmptyDocument, "ZoNewEmptyDocumentCommand", main, Table::ArgumentsOptional);
    add(Id::NewDocumentWithDialog, "ZoNewEmptyDocumentCommand", main, Table::ArgumentsOptional);
    add(Id::OpenDocuments, "ZoOpenPDFDocumentsCommand", main, Table::ArgumentsNeeded);
    add(Id::OpenDocumentsWithDialog, "ZoOpenPDFDocumentsCommand", main, Table::ArgumentsOptional);
    add(Id::SaveActive, "ZoSavePDFDocumentCommand", main, Table::ArgumentsUnused);
    add(Id::SaveActiveToPath, "ZoSavePDFDocumentCommand", main, Table::ArgumentsOptional);
    add(Id::SaveActiveAs, "ZoSavePDFDocumentCommand", main, Table::ArgumentsUnused);
    // Written one by one because 203 has no command: a family of seven from SaveBase would add it.
    // These three also need a record, while the 200 to 202 variants can do without.
    add(Id::SaveView, "ZoSavePDFDocumentCommand", main, Table::ArgumentsNeeded);
    add(Id::SaveViewToPath, "ZoSavePDFDocumentCommand", main, Table::ArgumentsNeeded);
    add(Id::SaveViewAs, "ZoSavePDFDocumentCommand", main, Table::ArgumentsNeeded);
    family(Id::CloseBase, 3, "ZoCloseDocumentsCommand", main, Table::ArgumentsUnused);
    add(Id::ShowMagnifyWindow, "ZoShowMagnifyWindowCommand", main, Table::ArgumentsUnused);
    add(Id::HideMagnifyWindow, "ZoShowMagnifyWindowCommand", main, Table::ArgumentsUnused);
    add(Id::GetMagnifyWindow, "ZoGetMagnifyWindowCommand", main, Table::ArgumentsUnused, true);
    add(Id::EditSettings, "ZoEditSettingsCommand", main, Table::ArgumentsUnused);
    add(Id::Quit, "ZoQuitCommand", main, Table::ArgumentsUnused);
    add(Id::PrintActive, "ZoPrintPDFDocumentsCommand", main, Table::ArgumentsOptional);
    add(Id::PrintView, "ZoPrintPDFDocumentsCommand", main, Table::ArgumentsNeeded);
    add(Id::FocusSearchField, "ZoMainSearchTextCommand", main, Table::ArgumentsUnused);
    add(Id::GetSearchText, "ZoMainSearchTextCommand", main, Table::ArgumentsUnused, true);
    add(Id::ClearSearchText, "ZoMainSearchTextCommand", main, Table::ArgumentsUnused);
    add(Id::OpenHelpWebsite, "ZoOpenHelpWebsiteCommand", main, Table::ArgumentsUnused);
    add(Id::OpenAboutDialog, "ZoOpenAboutDialogCommand", main, Table::ArgumentsUnused);

    const Table::Context single = Table::SingleView;
    family(Id::ViewModeBase, 6, "ZoSwitchViewModeCommand", single, Table::ArgumentsUnused);
    // One run over two groups of ids: 100100 and 100101 turn by a step, and 100102 to 100105 are
    // RotateToBase plus the angle index 0 to 3. It works only while RotateToBase directly follows
    // RotateClockwise.
    family(Id::RotateCounterClockwise, 6, "ZoRotateViewCommand", single, Table::ArgumentsUnused);
    family(Id::JumpBase, 5, "ZoJumpToPageCommand", single, Table::ArgumentsFromCustomData);
    family(Id::HistoryBack, 2, "ZoStepViewHistoryCommand", single, Table::ArgumentsUnused);
    family(Id::ScaleBase, 4, "ZoScaleViewCommand", single, Table::ArgumentsFromCustomData);
    // Starts at FitPage and not at FitBase, because fit modes count from 1. The rows are 100500 to
    // 100502; three rows from FitBase would add the unused 100499 and lose FitHeight.
    family(Id::FitPage, 3, "ZoConstrainViewCommand", single, Table::ArgumentsUnused);
    family(Id::ScrollBase, 2, "ZoScrollViewCommand", single, Table::ArgumentsUnused);
    // Button 6 is left out, so find gives null for 100706 although rangeContext still answers
    // SingleView.
    for (int button : {0, 1, 2, 3, 4, 5, 7, 8})
        add(Id::textSelectToolbar(button), "ZoTextSelectToolbarCommand", single, Table::ArgumentsUnused);

    const Table::Context document = Table::DocumentView;
    family(Id::SplitBase, 3, "ZoSplitViewCommand", document, Table::ArgumentsUnused);
    // Tool 34, for example, becomes 200100 + 34 = 200134, which is ToolLinkRectangle.
    for (int tool : ZoCommandIdTable::toolsWithCommands())
        add(Id::activateTool(tool), "ZoActivateToolCommand", document, Table::ArgumentsOrChecked);
    add(Id::RulersVisible, "ZoRulersVisibleCommand", document, Table::ArgumentsUnused);
    add(Id::CopySelectedText, "ZoCopySelectedTextToClipboardCommand", document, Table::ArgumentsUnused);
    add(Id::SelectAllText, "ZoSelectDeselectAllTextCommand", document, Table::ArgumentsUnused);
    add(Id::DeselectAllText, "ZoSelectDeselectAllTextCommand", document, Table::ArgumentsUnused);
    add(Id::CommentStrokeColor, "ZoCommentStrokeColorCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentOpacity, "ZoCommentOpacityCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentStrokeWidth, "ZoCommentStrokeWidthCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentFillColor, "ZoCommentFillColorCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentLineStartStyle, "ZoCommentLineEndingStyleCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentLineEndStyle, "ZoCommentLineEndingStyleCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentDashPattern, "ZoCommentStrokeDashPatternCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentTextFont, "ZoCommentPopupTextFontCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentTextSize, "ZoCommentPopupTextSizeCommand", document, Table::ArgumentsFromCustomData);
    // Styles 0 to 3 give 201300 to 201303. Without a record the checked flag decides whether the
    // style is on, unlike the font, size and colour rows around it, which fall back on custom
    // data.
    family(Id::CommentTextStyleBase, 4, "ZoCommentPopupTextStyleCommand", document, Table::ArgumentsOrChecked);
    add(Id::CommentTextColor, "ZoCommentPopupTextColorCommand", document, Table::ArgumentsFromCustomData);
    add(Id::CommentIcon, "ZoCommentIconCommand", document, Table::ArgumentsFromCustomData);
    family(Id::SearchBase, 4, "ZoSearchTextCommand", document, Table::ArgumentsUnused);
    add(Id::FormFieldsHighlight, "ZoFormFieldsHightlightSwitchCommand", document, Table::ArgumentsUnused);
    add(Id::SaveSnapshotToFile, "ZoSaveSnapshotInClipboardToFileCommand", document, Table::ArgumentsUnused);
    add(Id::CreateBookmarkFromView, "ZoCreateBookmarkFromViewCommand", document, Table::ArgumentsUnused);
    // EditSecurityLink and QuickAccessDefaultWithoutCommand get no row, so find returns null for
    // both.
    return list;
}

} // namespace

// The static is initialised once, even when several threads make the first call, and is never
// changed afterwards. Pointers from find therefore stay valid until the program's statics are
// destroyed.
const QVector<ZoCommandIdTable::Entry> &ZoCommandIdTable::entries()
{
    static const QVector<Entry> table = buildEntries();
    return table;
}

// Null means that no command has the id. The scan is linear and stops at the first match, so a
// second row with the same id would never be seen.
const ZoCommandIdTable::Entry *ZoCommandIdTable::find(ZoCommandId p_id)
{
    const QVector<Entry> &table = entries();
    const auto it =
        std::find_if(table.cbegin(), table.cend(), [p_id](const Entry &p_entry) { return p_entry.id == p_id; });
    return it == table.cend() ? nullptr : &*it;
}

// Both ends of each range belong to it: 99999 is still MainWidget and 100000 is already
// SingleView. Negative ids and ids from 300000 up give NoContext. The tests match those of
// ZoCommandConstruction::rangeContext, so a change to the ranges has to reach both.
ZoCommandIdTable::Context ZoCommandIdTable::rangeContext(ZoCommandId p_id)
{
    if (p_id >= ZoCommandIds::FirstApplicationId && p_id <= ZoCommandIds::LastApplicationId)
        return MainWidget;
    if (p_id >= ZoCommandIds::FirstViewId && p_id <= ZoCommandIds::LastViewId)
        return SingleView;
    if (p_id >= ZoCommandIds::FirstDocumentId && p_id <= ZoCommandIds::LastDocumentId)
        return DocumentView;
    return NoContext;
}

// Runs while entries() is still building its table, so it must not call entries() or find itself:
// re-entering the initialisation of a static is undefined behaviour.
const QList<int> &ZoCommandIdTable::toolsWithCommands()
{
    static const QList<int> tools = [] {
        // The loops leave out 1, 18 to 20 and 30, which gives 1 + 16 + 9 + 4 = 30 tools in
        // ascending order. A new tool command needs its number here as well as its id constant, or
        // it gets no row.
        QList<int> list{0};
        for (int id = 2; id <= 17; ++id)
            list << id;
        for (int id = 21; id <= 29; ++id)
            list << id;
        for (int id = 31; id <= 34; ++id)
            list << id;
        return list;
    }();
    return tools;
}
