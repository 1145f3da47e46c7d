// Tool panel base: which tools it serves and the one it was handed.
#include "view/zopdftoolsidemenu.h"

ZoPDFToolSideMenu::ZoPDFToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                                     const QList<ZoPDFToolId> &p_toolIds)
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
    tool = p_tool;
}
