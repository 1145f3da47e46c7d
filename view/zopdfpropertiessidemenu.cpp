// Properties panel base: the kind it serves and what it holds.
#include "view/zopdfpropertiessidemenu.h"

ZoPDFPropertiesSideMenu::ZoPDFPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                                                 int p_propertiesKind)
    : ZoPDFSideMenu(p_parent, p_documentView, p_kind), propertiesKind(p_propertiesKind)
{
}

ZoPDFPropertiesSideMenu::~ZoPDFPropertiesSideMenu() = default;

bool ZoPDFPropertiesSideMenu::handlesProperties(int p_propertiesKind) const
{
    return p_propertiesKind == propertiesKind;
}

void ZoPDFPropertiesSideMenu::bindProperties(ZoPDFProperties *p_properties)
{
    bound = p_properties && handlesProperties(p_properties->kind()) ? p_properties : nullptr;
}
