// The tools of one document view and which of them is active. The tools are made above
// the view layer and handed over with addTool; with none active the manager's own inactive
// tool (id -1, handlers that do nothing) stands in, so callers never test for null.
#pragma once

#include "view/zopdftool.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;

class ZoPDFToolManager : public QObject
{
    Q_OBJECT

public:
    explicit ZoPDFToolManager(ZoPDFDocumentView *p_documentView);
    ~ZoPDFToolManager() override;

    ZoPDFDocumentView *documentView() const { return view; }

    // Takes ownership; false (the caller keeps it) for null or an id already held.
    bool addTool(ZoPDFTool *p_tool);
    ZoPDFTool *tool(ZoPDFToolId p_id) const;

    // -1 or an id without a tool means none.
    void setActiveTool(ZoPDFToolId p_id);
    ZoPDFTool *activeTool() const;
    ZoPDFToolId activeToolId() const;

    // Every tool learns the single view it now works in, or that its view is gone.
    void activateSingleView(ZoPDFDocumentSingleView *p_view);
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view);

    // The formatting object of a key, or null; key 0 is always the comment formatting.
    QObject *toolFormatting(int p_key) const;
    // Takes ownership and deletes the object held under the key before. Null is refused
    // for key 0, which the document view's commands rely on.
    void setToolFormatting(int p_key, QObject *p_formatting);

signals:
    void sActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId);
    void sToolActivated(ZoPDFToolId p_toolId);

private:
    ZoPDFDocumentView *view;
    ZoPDFTool inactiveTool;
    QMap<ZoPDFToolId, ZoPDFTool *> tools;
    QMap<int, QObject *> formattings;
    ZoPDFTool *active = nullptr;
};
