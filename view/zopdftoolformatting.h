// The base of the formattings a tool manager keeps beside its tools (the comment formatting
// under key 0): it learns of every tool activation, so that it can adjust what applies to
// the tool now active.
#pragma once

#include "view/zopdftool.h"

class ZoPDFDocumentView;

class ZoPDFToolFormatting
{
public:
    // p_documentView outlives the formatting (its tool manager owns it); null for a
    // formatting not bound to a view.
    explicit ZoPDFToolFormatting(ZoPDFDocumentView *p_documentView = nullptr);
    virtual ~ZoPDFToolFormatting();

    ZoPDFDocumentView *documentView() const { return view; }

    // Told only when the activation changed the active tool.
    virtual void onActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId);
    // Told after every activation request that changed something, with the tool now active
    // (-1 when the id named no tool).
    virtual void onToolActivated(ZoPDFToolId p_toolId);

private:
    ZoPDFDocumentView *view;
};
