// A side-menu panel that serves some tools (the measure panel serves the three measure
// tools); the document view shows it in the "tool" tab while one of them is active.
#pragma once

#include "view/zopdfsidemenu.h"
#include "view/zopdftool.h"

#include <QSet>

class ZoPDFToolSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFToolSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                      const QSet<ZoPDFToolId> &p_toolIds);
    ~ZoPDFToolSideMenu() override;

    bool handlesTool(ZoPDFToolId p_toolId) const;
    // The view calls this at every tool activation for the panel that handles the tool. A
    // tool the panel does not serve counts as none; toolChanged runs only on a change.
    void setCurrentTool(ZoPDFTool *p_tool);
    // Not owned: the tool manager's. Null once the tool is gone.
    ZoPDFTool *currentTool() const { return tool; }

protected:
    // After the current tool changed; either may be null.
    virtual void toolChanged(ZoPDFTool *p_oldTool, ZoPDFTool *p_newTool);

private:
    const QSet<ZoPDFToolId> toolIds;
    QPointer<ZoPDFTool> tool;
};
