// The tool table of a document view.
#include "interaction/zopdfinteractioncreator.h"

#include "interaction/tools/zopdfcommentinktool.h"
#include "interaction/tools/zopdfcommentlinetool.h"
#include "interaction/tools/zopdfcommentpolytool.h"
#include "interaction/tools/zopdfcommentsquareellipsetool.h"
#include "interaction/tools/zopdfcommenttextnotetool.h"
#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "interaction/tools/zopdfhandtool.h"
#include "interaction/tools/zopdflinkrecttool.h"
#include "interaction/tools/zopdfmagnifywindowtool.h"
#include "interaction/tools/zopdfmeasuretool.h"
#include "interaction/tools/zopdfsnapshotviewtoclipboardtool.h"
#include "interaction/tools/zopdftextselecttool.h"
#include "interaction/tools/zopdfzoomtoareatool.h"
#include "interaction/zopdfinteractionmanager.h"
#include "view/commands/zoviewcommandcatalogue.h"
#include "view/zopdfinteractionfactory.h"

// Builds no tool or manager itself: it passes on three functions that each make their part for the
// view they are given.
void ZoPDFInteractionCreator::install()
{
    ZoPDFInteractionFactory::Creator creator;
    creator.tools = &ZoPDFInteractionCreator::createTools;
    // The spelled-out return type makes the lambda return the base class pointer instead of the
    // derived one.
    creator.commentToolFormatting = [](ZoPDFDocumentView *p_documentView) -> ZoPDFToolFormatting * {
        return new ZoPDFCommentToolFormatting(p_documentView);
    };
    creator.interactionManager = [](ZoPDFDocumentView *p_documentView) -> ZoPDFInteractionManagerInterface * {
        return new ZoPDFInteractionManager(p_documentView);
    };
    // Comes last, when all three members are filled, so that no half-filled creator is handed
    // over.
    ZoPDFInteractionFactory::setCreator(creator);
}

// Each id from the catalogue adds exactly one tool, since the default branch also makes one. The
// list therefore has the length and order of the catalogue's list. The tools are made with plain
// new and handed to the caller as raw pointers.
QList<ZoPDFTool *> ZoPDFInteractionCreator::createTools(ZoPDFDocumentView *p_documentView)
{
    // Exactly the tools that can be activated; the ids without a command name none.
    QList<ZoPDFTool *> made;
    for (ZoPDFToolId id : ZoViewCommandCatalogue::toolsWithCommands()) {
        switch (id) {
        case ZoPDFTool::HandTool:
            made << new ZoPDFHandTool(p_documentView, id);
            break;
        case ZoPDFMeasureTool::DistanceTool:
        case ZoPDFMeasureTool::AnglesTool:
        case ZoPDFMeasureTool::AreaTool:
            // The type is the distance of the id from DistanceTool: DistanceTool itself gives Type
            // 0, the id one above it Type 1. The ids and the values of Type must therefore keep
            // the same order and spacing.
            made << new ZoPDFMeasureTool(ZoPDFMeasureTool::Type(id - ZoPDFMeasureTool::DistanceTool), p_documentView);
            break;
        case ZoPDFZoomToAreaTool::ToolId:
            made << new ZoPDFZoomToAreaTool(p_documentView);
            break;
        case ZoPDFMagnifyWindowTool::ToolId:
            made << new ZoPDFMagnifyWindowTool(p_documentView);
            break;
        case ZoPDFSnapshotViewToClipboardTool::WholeViewTool:
        case ZoPDFSnapshotViewToClipboardTool::AreaInViewTool:
        case ZoPDFSnapshotViewToClipboardTool::AreaOnPageTool:
            // Same arithmetic as for the measure tools, counted from WholeViewTool; a new id put
            // between these would shift the types after it.
            made << new ZoPDFSnapshotViewToClipboardTool(
                ZoPDFSnapshotViewToClipboardTool::Type(id - ZoPDFSnapshotViewToClipboardTool::WholeViewTool),
                p_documentView);
            break;
        case ZoPDFCommentInkTool::PenTool:
            // Pen and eraser are one class in two modes, so each id needs its own case to choose
            // the mode.
            made << new ZoPDFCommentInkTool(p_documentView, ZoPDFCommentInkTool::Pen);
            break;
        case ZoPDFCommentInkTool::EraserTool:
            made << new ZoPDFCommentInkTool(p_documentView, ZoPDFCommentInkTool::Eraser);
            break;
        case ZoPDFCommentLineTool::LineTool:
            made << new ZoPDFCommentLineTool(p_documentView, id, ZoPDFCommentLineTool::NoEnding,
                                             ZoPDFCommentLineTool::NoEnding);
            break;
        case ZoPDFCommentLineTool::ArrowTool:
            // Differs from the line tool in the id and in the second ending, which is an open
            // arrow; the first ending stays empty.
            made << new ZoPDFCommentLineTool(p_documentView, id, ZoPDFCommentLineTool::NoEnding,
                                             ZoPDFCommentLineTool::OpenArrowEnding);
            break;
        case ZoPDFCommentSquareEllipseTool::RectangleTool:
        case ZoPDFCommentSquareEllipseTool::EllipseTool:
            // The flag is true for the rectangle and false for the ellipse. A third id added to
            // this case would silently become an ellipse.
            made << new ZoPDFCommentSquareEllipseTool(p_documentView, id == ZoPDFCommentSquareEllipseTool::RectangleTool);
            break;
        case ZoPDFCommentPolyTool::PolygonTool:
        case ZoPDFCommentPolyTool::PolylineTool:
            // True makes the polygon tool, false the polyline tool.
            made << new ZoPDFCommentPolyTool(p_documentView, id == ZoPDFCommentPolyTool::PolygonTool);
            break;
        case ZoPDFCommentTextNoteTool::ToolId:
            made << new ZoPDFCommentTextNoteTool(p_documentView);
            break;
        case ZoPDFLinkRectTool::ToolId:
            made << new ZoPDFLinkRectTool(p_documentView);
            break;
        default:
            // The text selection tool is asked first and answers null for an id that it does not
            // make. Such an id gets a plain ZoPDFTool, so an id newly added to the catalogue
            // without a case here still has a tool.
            if (ZoPDFTool *tool = ZoPDFTextSelectTool::create(id, p_documentView))
                made << tool;
            else
                made << new ZoPDFTool(id, p_documentView);
            break;
        }
    }
    return made;
}
