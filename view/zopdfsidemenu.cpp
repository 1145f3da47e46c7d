// Panel base: a panel that does nothing until the side menus fill it.
#include "view/zopdfsidemenu.h"

#include "view/zopdfdocumentview.h"

ZoPDFSideMenu::ZoPDFSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind)
    : QWidget(p_parent), panelKind(p_kind), view(p_documentView)
{
}

ZoPDFSideMenu::~ZoPDFSideMenu() = default;

ZoPDFDocumentView *ZoPDFSideMenu::documentView() const
{
    return view;
}

QString ZoPDFSideMenu::title() const
{
    return QString();
}

void ZoPDFSideMenu::onChangeReport(const ZoPDFChangeReport &) {}

void ZoPDFSideMenu::createFromView() {}

void ZoPDFSideMenu::loadQuickPinFunctionsFromSettings() {}
