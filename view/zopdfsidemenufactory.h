// Where the document view gets its side-menu panels from. The side menus above the view
// layer install a creator; without one every panel is an empty one of its kind, with the
// tool and properties panels serving their tools and kinds.
#pragma once

#include <functional>

class QWidget;
class ZoPDFDocumentView;
class ZoPDFSideMenu;

class ZoPDFSideMenuFactory
{
public:
    // May return null for a kind it does not make; the tab then stays empty.
    using Creator = std::function<ZoPDFSideMenu *(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView)>;

    // An empty creator returns to the empty panels.
    static void setCreator(const Creator &p_creator);
    static ZoPDFSideMenu *create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    // The empty panel of a kind.
    static ZoPDFSideMenu *createEmpty(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView);
};
