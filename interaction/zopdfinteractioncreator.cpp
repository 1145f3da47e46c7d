// The tool table of a document view.
#include "interaction/zopdfinteractioncreator.h"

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

void ZoPDFInteractionCreator::install()
{
    ZoPDFInteractionFactory::Creator creator;
    creator.tools = &ZoPDFInteractionCreator::createTools;
    creator.interactionManager = [](ZoPDFDocumentView *p_documentView) -> ZoPDFInteractionManagerInterface * {
        return new ZoPDFInteractionManager(p_documentView);
    };
    ZoPDFInteractionFactory::setCreator(creator);
}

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
            made << new ZoPDFSnapshotViewToClipboardTool(
                ZoPDFSnapshotViewToClipboardTool::Type(id - ZoPDFSnapshotViewToClipboardTool::WholeViewTool),
                p_documentView);
            break;
        case ZoPDFLinkRectTool::ToolId:
            made << new ZoPDFLinkRectTool(p_documentView);
            break;
        default:
            if (ZoPDFTool *tool = ZoPDFTextSelectTool::create(id, p_documentView))
                made << tool;
            else
                made << new ZoPDFTool(id, p_documentView);
            break;
        }
    }
    return made;
}
