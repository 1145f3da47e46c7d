// Where a document view gets what the layers above it make for it: its tools with their
// comment formatting, its interaction manager and its comment pop-up manager. The program
// installs a creator at start; without one (or for a part the creator leaves empty) the
// view has no tools, a comment formatting that formats nothing and managers that do
// nothing.
#pragma once

#include "view/zopdftool.h"

#include <QList>

#include <functional>

class ZoPDFCommentPopupManagerInterface;
class ZoPDFDocumentView;
class ZoPDFInteractionManagerInterface;
class ZoPDFToolFormatting;

class ZoPDFInteractionFactory
{
public:
    // Each part may be empty; what a part returns belongs to the caller.
    struct Creator
    {
        std::function<QList<ZoPDFTool *>(ZoPDFDocumentView *p_documentView)> tools;
        std::function<ZoPDFToolFormatting *(ZoPDFDocumentView *p_documentView)> commentToolFormatting;
        std::function<ZoPDFInteractionManagerInterface *(ZoPDFDocumentView *p_documentView)> interactionManager;
        std::function<ZoPDFCommentPopupManagerInterface *(ZoPDFDocumentView *p_documentView)> commentPopupManager;
    };

    // An empty Creator returns to making nothing.
    static void setCreator(const Creator &p_creator);
    static const Creator &creator();

    static QList<ZoPDFTool *> createTools(ZoPDFDocumentView *p_documentView);
    // Null when the creator makes none.
    static ZoPDFToolFormatting *createCommentToolFormatting(ZoPDFDocumentView *p_documentView);
    static ZoPDFInteractionManagerInterface *createInteractionManager(ZoPDFDocumentView *p_documentView);
    static ZoPDFCommentPopupManagerInterface *createCommentPopupManager(ZoPDFDocumentView *p_documentView);
};
