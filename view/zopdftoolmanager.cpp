// Tool registry and activation of one document view.
#include "view/zopdftoolmanager.h"

#include "view/zopdfinteractionfactory.h"

// Owns the tools by id and the formattings by key, and keeps at most one tool active. A change of
// tool runs in a set order: old tool off, new tool on, formattings told, signals sent, so that
// signal receivers find tools and formattings already switched. Before createTools() has filled
// the registry, the null tool and the plain comment formatting answer callers.
ZoPDFToolManager::ZoPDFToolManager(ZoPDFDocumentView *p_documentView)
    : view(p_documentView), nullTool(ZoPDFTool::NoTool)
{
    formattings.insert(CommentFormattingKey, new ZoPDFToolFormatting(p_documentView));
}

ZoPDFToolManager::~ZoPDFToolManager()
{
    // Has to come first: it calls the active tool's onDeactivated() and the formattings' handlers,
    // which need these objects alive.
    setActiveTool(ZoPDFTool::NoTool);
    // QMap iterates in ascending key order.
    for (ZoPDFTool *each : qAsConst(tools))
        delete each;
    tools.clear();
    qDeleteAll(formattings);
}

void ZoPDFToolManager::createTools()
{
    for (ZoPDFTool *made : ZoPDFInteractionFactory::createTools(view)) {
        // A refused tool still belongs to the caller, so for a duplicate id the first tool stays
        // and the later one is deleted here.
        if (!addTool(made))
            delete made;
    }
    if (ZoPDFToolFormatting *formatting = ZoPDFInteractionFactory::createCommentToolFormatting(view))
        setToolFormatting(CommentFormattingKey, formatting);
}

bool ZoPDFToolManager::addTool(ZoPDFTool *p_tool)
{
    // Keeping -1 out of the map leaves it free to mean that no tool is active.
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
    return active ? active : const_cast<ZoPDFTool *>(&nullTool);
}

ZoPDFToolId ZoPDFToolManager::activeToolId() const
{
    return active ? active->id() : ZoPDFTool::NoTool;
}

void ZoPDFToolManager::setActiveTool(ZoPDFToolId p_id)
{
    // Nothing changes: deactivating and activating the same tool again would drop what it
    // holds (the hand tool's selection) when its button is merely clicked once more.
    if ((p_id == ZoPDFTool::NoTool && !active) || (active && active->id() == p_id)) {
        emit sToolActivated(p_id);
        return;
    }
    const ZoPDFToolId oldId = activeToolId();
    if (active)
        active->setActive(false);
    active = p_id == ZoPDFTool::NoTool ? nullptr : tools.value(p_id, nullptr);
    if (active)
        active->setActive(true);
    // Read back rather than taken from p_id, because an id without a tool ends as -1. With tool 0
    // active, asking for an unheld 99 reports the change (0, -1); asking for 99 again skips the
    // change notices but still sends onToolActivated(-1) and sToolActivated(-1).
    const ZoPDFToolId newId = activeToolId();
    if (oldId != newId) {
        for (ZoPDFToolFormatting *formatting : qAsConst(formattings))
            formatting->onActiveToolChanged(oldId, newId);
    }
    for (ZoPDFToolFormatting *formatting : qAsConst(formattings))
        formatting->onToolActivated(newId);
    if (oldId != newId)
        emit sActiveToolChanged(oldId, newId);
    emit sToolActivated(newId);
}

void ZoPDFToolManager::activateSingleView(ZoPDFDocumentSingleView *p_view)
{
    for (ZoPDFTool *each : qAsConst(tools))
        each->activateSingleView(p_view);
}

void ZoPDFToolManager::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    for (ZoPDFTool *each : qAsConst(tools))
        each->deactivateSingleView(p_view);
}

ZoPDFToolFormatting *ZoPDFToolManager::toolFormatting(int p_key) const
{
    return formattings.value(p_key, nullptr);
}

void ZoPDFToolManager::setToolFormatting(int p_key, ZoPDFToolFormatting *p_formatting)
{
    if (!p_formatting && p_key == CommentFormattingKey)
        return;
    ZoPDFToolFormatting *old = formattings.take(p_key);
    // Setting the same formatting again must not delete it; it is put back under its key below.
    // Null under another key just removes the entry.
    if (old != p_formatting)
        delete old;
    if (p_formatting)
        formattings.insert(p_key, p_formatting);
}
