// Every command id of the program by name. The ribbon, menus, shortcuts, the quick-access
// panel and other layers reach commands through these ids only, so an id is never written
// as a bare number anywhere else.
#pragma once

#include "app/commands/zocommandid.h"

namespace ZoCommandIds {

// Three ranges, one per context: the main widget, each single view, each document view.
constexpr ZoCommandId FirstApplicationId = 0;
constexpr ZoCommandId LastApplicationId = 99999;
constexpr ZoCommandId FirstViewId = 100000;
constexpr ZoCommandId LastViewId = 199999;
constexpr ZoCommandId FirstDocumentId = 200000;
constexpr ZoCommandId LastDocumentId = 299999;

// ---- Application commands (context: the main widget).
constexpr ZoCommandId NewEmptyDocument = 0;
constexpr ZoCommandId NewDocumentWithDialog = 1;
constexpr ZoCommandId OpenDocuments = 100;
constexpr ZoCommandId OpenDocumentsWithDialog = 101;
constexpr ZoCommandId SaveActive = 200;
constexpr ZoCommandId SaveActiveToPath = 201;
constexpr ZoCommandId SaveActiveAs = 202;
constexpr ZoCommandId SaveView = 204;
constexpr ZoCommandId SaveViewToPath = 205;
constexpr ZoCommandId SaveViewAs = 206;
constexpr ZoCommandId CloseCurrentTab = 300;
constexpr ZoCommandId CloseAllTabs = 301;
constexpr ZoCommandId CloseOtherTabs = 302;
constexpr ZoCommandId ShowMagnifyWindow = 400;
constexpr ZoCommandId HideMagnifyWindow = 401;
constexpr ZoCommandId GetMagnifyWindow = 402;
constexpr ZoCommandId EditSettings = 500;
constexpr ZoCommandId Quit = 600;
constexpr ZoCommandId PrintActive = 700;
constexpr ZoCommandId PrintView = 701;
constexpr ZoCommandId FocusSearchField = 800;
constexpr ZoCommandId GetSearchText = 801;
constexpr ZoCommandId ClearSearchText = 802;
constexpr ZoCommandId OpenHelpWebsite = 900;
constexpr ZoCommandId OpenAboutDialog = 1000;

// Bases of the application families: base + variant.
constexpr ZoCommandId NewDocumentBase = 0;
constexpr ZoCommandId OpenDocumentsBase = 100;
constexpr ZoCommandId SaveBase = 200;
constexpr ZoCommandId CloseBase = 300;
constexpr ZoCommandId PrintBase = 700;
constexpr ZoCommandId MainSearchBase = 800;

// ---- View commands (context: a single view).
// View modes 0 .. 5 follow the base.
constexpr ZoCommandId ViewModeBase = 100000;
constexpr ZoCommandId RotateCounterClockwise = 100100;
constexpr ZoCommandId RotateClockwise = 100101;
// Rotations 0°, 90°, 180°, 270° follow the base.
constexpr ZoCommandId RotateToBase = 100102;
constexpr ZoCommandId JumpToFirstPage = 100200;
constexpr ZoCommandId JumpToPreviousPage = 100201;
constexpr ZoCommandId JumpToPage = 100202;
constexpr ZoCommandId JumpToNextPage = 100203;
constexpr ZoCommandId JumpToLastPage = 100204;
constexpr ZoCommandId JumpBase = 100200;
constexpr ZoCommandId HistoryBack = 100300;
constexpr ZoCommandId HistoryForward = 100301;
constexpr ZoCommandId ZoomOut = 100400;
constexpr ZoCommandId ZoomTo = 100401;
constexpr ZoCommandId ZoomIn = 100402;
constexpr ZoCommandId Zoom100 = 100403;
constexpr ZoCommandId ScaleBase = 100400;
// Fit modes count from 1, so the base sits one below the first fit command.
constexpr ZoCommandId FitBase = 100499;
constexpr ZoCommandId FitPage = 100500;
constexpr ZoCommandId FitWidth = 100501;
constexpr ZoCommandId FitHeight = 100502;
constexpr ZoCommandId ScrollDown = 100600;
constexpr ZoCommandId ScrollUp = 100601;
constexpr ZoCommandId ScrollBase = 100600;
// Buttons 0 .. 8 of the text-selection toolbar follow the base; button 6 has no command.
constexpr ZoCommandId TextSelectToolbarBase = 100700;
constexpr ZoCommandId TextSelectHighlight = 100700;
constexpr ZoCommandId TextSelectUnderline = 100701;
constexpr ZoCommandId TextSelectSquiggly = 100702;
constexpr ZoCommandId TextSelectStrikeOut = 100703;
constexpr ZoCommandId TextSelectLink = 100704;
constexpr ZoCommandId TextSelectBlacken = 100705;
constexpr ZoCommandId TextSelectCopy = 100707;
constexpr ZoCommandId TextSelectBookmark = 100708;

// ---- Document commands (context: a document view).
constexpr ZoCommandId SplitBase = 200000;
constexpr ZoCommandId SplitNone = 200000;
constexpr ZoCommandId SplitSideBySide = 200001;
constexpr ZoCommandId SplitAboveEachOther = 200002;
// Tool t has the id base + t (tools 1, 18, 19, 20 and 30 have none).
constexpr ZoCommandId ActivateToolBase = 200100;
constexpr ZoCommandId ToolHand = 200100;
constexpr ZoCommandId ToolZoomArea = 200102;
constexpr ZoCommandId ToolMagnifier = 200103;
constexpr ZoCommandId ToolMeasureDistance = 200104;
constexpr ZoCommandId ToolMeasureAngles = 200105;
constexpr ZoCommandId ToolMeasureArea = 200106;
constexpr ZoCommandId ToolTextSelect = 200107;
constexpr ZoCommandId ToolHighlight = 200108;
constexpr ZoCommandId ToolHighlightWithComment = 200109;
constexpr ZoCommandId ToolUnderline = 200110;
constexpr ZoCommandId ToolUnderlineWithComment = 200111;
constexpr ZoCommandId ToolSquiggly = 200112;
constexpr ZoCommandId ToolSquigglyWithComment = 200113;
constexpr ZoCommandId ToolStrikeOut = 200114;
constexpr ZoCommandId ToolStrikeOutWithComment = 200115;
constexpr ZoCommandId ToolTextLink = 200116;
constexpr ZoCommandId ToolBlackenText = 200117;
constexpr ZoCommandId ToolInkPen = 200121;
constexpr ZoCommandId ToolInkEraser = 200122;
constexpr ZoCommandId ToolLine = 200123;
constexpr ZoCommandId ToolArrow = 200124;
constexpr ZoCommandId ToolRectangle = 200125;
constexpr ZoCommandId ToolEllipse = 200126;
constexpr ZoCommandId ToolPolygon = 200127;
constexpr ZoCommandId ToolPolyline = 200128;
constexpr ZoCommandId ToolTextNote = 200129;
constexpr ZoCommandId ToolSnapshotView = 200131;
constexpr ZoCommandId ToolSnapshotArea = 200132;
constexpr ZoCommandId ToolSnapshotPageArea = 200133;
constexpr ZoCommandId ToolLinkRectangle = 200134;
constexpr ZoCommandId RulersVisible = 200200;
constexpr ZoCommandId CopySelectedText = 200300;
constexpr ZoCommandId SelectAllText = 200400;
constexpr ZoCommandId DeselectAllText = 200401;
constexpr ZoCommandId CommentStrokeColor = 200500;
constexpr ZoCommandId CommentOpacity = 200600;
constexpr ZoCommandId CommentStrokeWidth = 200700;
constexpr ZoCommandId CommentFillColor = 200800;
constexpr ZoCommandId CommentLineStartStyle = 200900;
constexpr ZoCommandId CommentLineEndStyle = 200901;
constexpr ZoCommandId CommentDashPattern = 201000;
constexpr ZoCommandId CommentTextFont = 201100;
constexpr ZoCommandId CommentTextSize = 201200;
// Styles 0 bold, 1 italic, 2 underline, 3 strike out follow the base.
constexpr ZoCommandId CommentTextStyleBase = 201300;
constexpr ZoCommandId CommentTextColor = 201400;
constexpr ZoCommandId CommentIcon = 201500;
constexpr ZoCommandId SearchBase = 203000;
constexpr ZoCommandId SearchFocus = 203000;
constexpr ZoCommandId SearchNext = 203001;
constexpr ZoCommandId SearchPrevious = 203002;
constexpr ZoCommandId SearchReset = 203003;
constexpr ZoCommandId FormFieldsHighlight = 203100;
constexpr ZoCommandId SaveSnapshotToFile = 203200;
constexpr ZoCommandId CreateBookmarkFromView = 203300;

// ---- Ids without a command.
// The application menu forwards its security link under this id to the document view;
// no command answers it.
constexpr ZoCommandId EditSecurityLink = 204800;
// Part of the stored default of the quick-access list, where no command has it: the list
// drops it when it loads.
constexpr ZoCommandId QuickAccessDefaultWithoutCommand = 206000;

constexpr ZoCommandId viewMode(int p_mode)
{
    return ViewModeBase + p_mode;
}
constexpr ZoCommandId rotateTo(int p_angleIndex)
{
    return RotateToBase + p_angleIndex;
}
constexpr ZoCommandId fit(int p_mode)
{
    return FitBase + p_mode;
}
constexpr ZoCommandId textSelectToolbar(int p_button)
{
    return TextSelectToolbarBase + p_button;
}
constexpr ZoCommandId split(int p_mode)
{
    return SplitBase + p_mode;
}
constexpr ZoCommandId activateTool(int p_toolId)
{
    return ActivateToolBase + p_toolId;
}
constexpr ZoCommandId commentTextStyle(int p_style)
{
    return CommentTextStyleBase + p_style;
}

} // namespace ZoCommandIds
