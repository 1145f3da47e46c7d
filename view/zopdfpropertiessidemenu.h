// A side-menu panel that edits the properties of one kind (bookmark or link); the document
// view binds the properties to show and shows the panel in the "props" tab.
#pragma once

#include "view/zopdfproperties.h"
#include "view/zopdfsidemenu.h"

class ZoPDFPropertiesSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    ZoPDFPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind, int p_propertiesKind);
    ~ZoPDFPropertiesSideMenu() override;

    bool handlesPropertiesKind(int p_propertiesKind) const;
    // The one way properties are bound and unbound: releases what is bound (also when it is
    // p_properties again), then binds p_properties when its kind is the panel's. Null only
    // releases.
    void bindProperties(ZoPDFProperties *p_properties);
    // Not owned: the properties belong to whoever made them. Null once they are gone.
    ZoPDFProperties *boundProperties() const { return bound; }

protected:
    // Fill the editors from the properties just bound.
    virtual void bind(ZoPDFProperties *p_properties);
    // The bound properties are about to be dropped; a panel with unapplied edits asks here
    // whether to apply them.
    virtual void release(ZoPDFProperties *p_properties);

private:
    const int propertiesKind;
    QPointer<ZoPDFProperties> bound;
};
