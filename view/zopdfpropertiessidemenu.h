// A side-menu panel that edits the properties of one kind (bookmark or link); the document
// view binds the properties to show and shows the panel in the "props" tab.
#pragma once

#include "view/zopdfproperties.h"
#include "view/zopdfsidemenu.h"

class ZoPDFPropertiesSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind,
                            int p_propertiesKind);
    ~ZoPDFPropertiesSideMenu() override;

    virtual bool handlesProperties(int p_propertiesKind) const;
    // Releases what it held and binds p_properties when its kind is the panel's; null only
    // releases.
    virtual void bindProperties(ZoPDFProperties *p_properties);
    ZoPDFProperties *boundProperties() const { return bound; }

private:
    const int propertiesKind;
    QPointer<ZoPDFProperties> bound;
};
