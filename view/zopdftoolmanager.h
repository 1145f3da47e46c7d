// The tools of one document view and which of them is active. The tools are made above the
// view layer: the document view has the manager ask the interaction factory for them once
// its commands exist. With none active the manager's own stand-in (id -1, no document view,
// handlers that do nothing) is handed out, so callers never test for null.
#pragma once

#include "view/zopdftool.h"
#include "view/zopdftoolformatting.h"

#include <QMap>
#include <QObject>

class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;

class ZoPDFToolManager : public QObject
{
    Q_OBJECT

public:
    // The key of the comment formatting, which always exists.
    static constexpr int CommentFormattingKey = 0;

    // p_documentView owns the manager. Starts with no tools and a comment formatting that
    // formats nothing.
    explicit ZoPDFToolManager(ZoPDFDocumentView *p_documentView);
    // Deactivates the active tool, then deletes the tools in ascending id order and the
    // formattings.
    ~ZoPDFToolManager() override;

    ZoPDFDocumentView *documentView() const { return view; }

    // Takes the tools and the comment formatting the interaction factory makes for the view.
    void createTools();
    // Takes ownership; false (the caller keeps it) for null, id -1 or an id already held.
    bool addTool(ZoPDFTool *p_tool);
    // Null when no tool has the id.
    ZoPDFTool *tool(ZoPDFToolId p_id) const;

    // -1 or an id without a tool leaves no tool active. Asking for the active tool again
    // only repeats sToolActivated.
    void setActiveTool(ZoPDFToolId p_id);
    ZoPDFTool *activeTool() const;
    ZoPDFToolId activeToolId() const;

    // Every tool, active or not, follows the document view's active single view.
    void activateSingleView(ZoPDFDocumentSingleView *p_view);
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view);

    // Null for a key without a formatting.
    ZoPDFToolFormatting *toolFormatting(int p_key) const;
    // Takes ownership and deletes the formatting held under the key before. Null is refused
    // for the comment formatting's key, which the formatting commands rely on.
    void setToolFormatting(int p_key, ZoPDFToolFormatting *p_formatting);

signals:
    void sActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId);
    void sToolActivated(ZoPDFToolId p_toolId);

private:
    ZoPDFDocumentView *view;
    QMap<ZoPDFToolId, ZoPDFTool *> tools;
    QMap<int, ZoPDFToolFormatting *> formattings;
    ZoPDFTool *active = nullptr;
    ZoPDFTool nullTool;
};
