// Makes the panels of a document view's side menus. Installed into the view's panel
// factory at program start; the comments panel lives in the comments layer, which hands
// its own maker over, and until it does the comments tab stays empty.
#pragma once

#include "view/zopdfsidemenufactory.h"

class ZoPDFSideMenuCreator
{
public:
    // Makes this the view's panel creator.
    static void install();
    // The panel of a kind for p_documentView; null when there is none (yet) for the kind.
    static ZoPDFSideMenu *create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    // The comments layer's maker of its panel; an empty one leaves the comments tab empty.
    static void setCommentsPanelCreator(const ZoPDFSideMenuFactory::Creator &p_creator);
};
