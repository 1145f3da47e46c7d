// Tool registry and activation of one document view.
#include "view/zopdftoolmanager.h"

#include "view/zopdfcommenttoolformatting.h"
#include "view/zopdfdocumentsingleview.h"

ZoPDFToolManager::ZoPDFToolManager(ZoPDFDocumentView *p_documentView)
    : view(p_documentView), inactiveTool(ZoPDFTool::NoTool)
{
    formattings.insert(0, new ZoPDFCommentToolFormatting());
}

ZoPDFToolManager::~ZoPDFToolManager()
{
    qDeleteAll(tools);
    qDeleteAll(formattings);
}

bool ZoPDFToolManager::addTool(ZoPDFTool *p_tool)
{
    if (!p_tool || p_tool->id() == ZoPDFTool::NoTool || tools.contains(p_tool->id()))
        return false;
    tools.insert(p_tool->id(), p_tool);
    return true;
}

ZoPDFTool *ZoPDFToolManager::tool(ZoPDFToolId p_id) const
{
    return tools.value(p_id, nullptr);
}

ZoPDFTool *ZoPDFToolManager::activeTool() const
{
    return active ? active : const_cast<ZoPDFTool *>(&inactiveTool);
}

ZoPDFToolId ZoPDFToolManager::activeToolId() const
{
    return activeTool()->id();
}

void ZoPDFToolManager::setActiveTool(ZoPDFToolId p_id)
{
    const ZoPDFToolId oldId = activeToolId();
    ZoPDFTool *next = tool(p_id);
    if (active)
        active->deactivate();
    active = next;
    if (active)
        active->activate();
    const ZoPDFToolId newId = activeToolId();
    if (oldId != newId)
        emit sActiveToolChanged(oldId, newId);
    emit sToolActivated(newId);
}

void ZoPDFToolManager::activateSingleView(ZoPDFDocumentSingleView *p_view)
{
    for (ZoPDFTool *each : qAsConst(tools))
        each->setCurrentSingleView(p_view);
}

void ZoPDFToolManager::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    for (ZoPDFTool *each : qAsConst(tools)) {
        if (each->currentSingleView() == p_view)
            each->setCurrentSingleView(nullptr);
    }
}

QObject *ZoPDFToolManager::toolFormatting(int p_key) const
{
    return formattings.value(p_key, nullptr);
}

void ZoPDFToolManager::setToolFormatting(int p_key, QObject *p_formatting)
{
    if (!p_formatting && p_key == 0)
        return;
    QObject *old = formattings.take(p_key);
    if (old != p_formatting)
        delete old;
    if (p_formatting)
        formattings.insert(p_key, p_formatting);
}
