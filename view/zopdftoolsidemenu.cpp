// Tool panel base: which tools it serves and the one it was handed.
#include "view/zopdftoolsidemenu.h"

// Narrows the tool it is handed to a fixed set of ids, treating one outside the set as null before
// comparing it with the current tool.
ZoPDFToolSideMenu::ZoPDFToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                                     const QSet<ZoPDFToolId> &p_toolIds)
    : ZoPDFSideMenu(p_parent, p_documentView, p_kind), toolIds(p_toolIds)
{
}

ZoPDFToolSideMenu::~ZoPDFToolSideMenu() = default;

bool ZoPDFToolSideMenu::handlesTool(ZoPDFToolId p_toolId) const
{
    return toolIds.contains(p_toolId);
}

void ZoPDFToolSideMenu::setCurrentTool(ZoPDFTool *p_tool)
{
    ZoPDFTool *next = p_tool && handlesTool(p_tool->id()) ? p_tool : nullptr;
    // Null if the old tool was destroyed meanwhile, so handing over null then counts as no change.
    ZoPDFTool *old = tool;
    if (next == old)
        return;
    tool = next;
    toolChanged(old, next);
}

void ZoPDFToolSideMenu::toolChanged(ZoPDFTool *, ZoPDFTool *)
{
}
