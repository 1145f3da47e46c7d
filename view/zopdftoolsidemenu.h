// A side-menu panel that serves some tools (the measure panel serves the three measure
// tools); the document view shows it in the "tool" tab while one of them is active.
#pragma once

#include "view/zopdfsidemenu.h"
#include "view/zopdftool.h"

#include <QList>

class ZoPDFToolSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                      const QList<ZoPDFToolId> &p_toolIds);
    ~ZoPDFToolSideMenu() override;

    virtual bool handlesTool(ZoPDFToolId p_toolId) const;
    virtual void setCurrentTool(ZoPDFTool *p_tool);
    ZoPDFTool *currentTool() const { return tool; }

private:
    const QList<ZoPDFToolId> toolIds;
    QPointer<ZoPDFTool> tool;
};
