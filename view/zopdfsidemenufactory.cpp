// The installed panel creator and the empty panels.
#include "view/zopdfsidemenufactory.h"

#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdftoolsidemenu.h"

namespace {

// Hands out side-menu panels through one shared creator, which setCreator replaces and create
// consults on each call. While it is empty, create falls back to createEmpty, which picks the
// panel class by kind.
ZoPDFSideMenuFactory::Creator &installedCreator()
{
    // Constructed on the first call, so setCreator works even during the static initialisation of
    // another source file.
    static ZoPDFSideMenuFactory::Creator creator;
    return creator;
}

} // namespace

void ZoPDFSideMenuFactory::setCreator(const Creator &p_creator)
{
    installedCreator() = p_creator;
}

ZoPDFSideMenu *ZoPDFSideMenuFactory::create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView)
{
    // An empty std::function tests false. A null panel from an installed creator is returned as it
    // is, not replaced by an empty panel.
    if (const Creator &creator = installedCreator())
        return creator(p_kind, p_parent, p_documentView);
    return createEmpty(p_kind, p_parent, p_documentView);
}

ZoPDFSideMenu *ZoPDFSideMenuFactory::createEmpty(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView)
{
    switch (p_kind) {
    case ZoPDFSideMenu::Measure:
        return new ZoPDFToolSideMenu(p_parent, p_documentView, p_kind, {4, 5, 6});
    case ZoPDFSideMenu::BookmarkProperties:
        return new ZoPDFPropertiesSideMenu(p_parent, p_documentView, p_kind, ZoPDFProperties::BookmarkKind);
    case ZoPDFSideMenu::LinkProperties:
        return new ZoPDFPropertiesSideMenu(p_parent, p_documentView, p_kind, ZoPDFProperties::LinkKind);
    default:
        return new ZoPDFSideMenu(p_parent, p_documentView, p_kind);
    }
}
