// Which class serves which panel kind.
#include "sidemenus/zopdfsidemenucreator.h"

#include "sidemenus/zopdfbookmarkpropertiessidemenu.h"
#include "sidemenus/zopdfbookmarkssidemenu.h"
#include "sidemenus/zopdflinkpropertiessidemenu.h"
#include "sidemenus/zopdflinkssidemenu.h"
#include "sidemenus/zopdfmeasuretoolsidemenu.h"
#include "sidemenus/zopdfpagessidemenu.h"
#include "sidemenus/zopdfquickaccesssidemenu.h"
#include "view/zopdfsidemenu.h"

namespace {

// Holds the one maker that the setter writes and create reads. As a local static it is constructed
// at first use, so it may be set at any point of the program's start.
ZoPDFSideMenuFactory::Creator &commentsPanelCreator()
{
    static ZoPDFSideMenuFactory::Creator creator;
    return creator;
}

} // namespace

// The comments maker may be set before or after this call, because create looks it up each time a
// panel is asked for.
void ZoPDFSideMenuCreator::install()
{
    ZoPDFSideMenuFactory::setCreator(&ZoPDFSideMenuCreator::create);
}

// Replaces the maker given before. Panels that already exist are not touched; the next request for
// the comments kind uses the new one.
void ZoPDFSideMenuCreator::setCommentsPanelCreator(const ZoPDFSideMenuFactory::Creator &p_creator)
{
    commentsPanelCreator() = p_creator;
}

ZoPDFSideMenu *ZoPDFSideMenuCreator::create(int p_kind, QWidget *p_parent, ZoPDFDocumentView *p_documentView)
{
    switch (p_kind) {
    case ZoPDFSideMenu::Comments: {
        const ZoPDFSideMenuFactory::Creator &creator = commentsPanelCreator();
        // Calling an empty maker is not possible, so the result is null here, unlike the default
        // branch, which returns an empty panel.
        return creator ? creator(p_kind, p_parent, p_documentView) : nullptr;
    }
    case ZoPDFSideMenu::Bookmarks:
        return new ZoPDFBookmarksSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::BookmarkProperties:
        return new ZoPDFBookmarkPropertiesSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::Links:
        return new ZoPDFLinksSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::LinkProperties:
        return new ZoPDFLinkPropertiesSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::Pages:
        return new ZoPDFPagesSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::QuickAccess:
        return new ZoPDFQuickAccessSideMenu(p_parent, p_documentView);
    case ZoPDFSideMenu::Measure:
        return new ZoPDFMeasureToolSideMenu(p_parent, p_documentView);
    default:
        // The panels still to come serve their tab as the empty panel of their kind.
        return ZoPDFSideMenuFactory::createEmpty(p_kind, p_parent, p_documentView);
    }
}
