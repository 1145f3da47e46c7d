// Properties panel base: the kind it serves and binding.
#include "view/zopdfpropertiessidemenu.h"

// Keeps at most one bound properties object and swaps it in a fixed order: release the old one,
// clear the pointer, check the kind, then bind the new one.
ZoPDFPropertiesSideMenu::ZoPDFPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                                                 int p_propertiesKind)
    : ZoPDFSideMenu(p_parent, p_documentView, p_kind), propertiesKind(p_propertiesKind)
{
}

ZoPDFPropertiesSideMenu::~ZoPDFPropertiesSideMenu() = default;

bool ZoPDFPropertiesSideMenu::handlesPropertiesKind(int p_propertiesKind) const
{
    return p_propertiesKind == propertiesKind;
}

void ZoPDFPropertiesSideMenu::bindProperties(ZoPDFProperties *p_properties)
{
    if (ZoPDFProperties *previous = bound) {
        release(previous);
        bound = nullptr;
    }
    // A kind the panel does not serve leaves it unbound, just as null does.
    if (!p_properties || !handlesPropertiesKind(p_properties->kind()))
        return;
    // Set before the hook runs, so an override of bind already finds the new object through
    // boundProperties().
    bound = p_properties;
    bind(p_properties);
}

void ZoPDFPropertiesSideMenu::bind(ZoPDFProperties *)
{
}

void ZoPDFPropertiesSideMenu::release(ZoPDFProperties *)
{
}
