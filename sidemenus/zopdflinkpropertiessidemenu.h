// The link page of the "props" tab: where one link leads (nowhere, a page destination, a
// named destination or an action). The edits stay in the editors until Apply writes them.
#pragma once

#include "interaction/zopdflinkproperties.h"
#include "view/zopdfpropertiessidemenu.h"

#include <QPointer>

#include <memory>

namespace Ui {
class ZoPDFLinkPropertiesSideMenu;
}

class ZoPDFLinkPropertiesSideMenu : public ZoPDFPropertiesSideMenu
{
    Q_OBJECT

public:
    ZoPDFLinkPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view);
    ~ZoPDFLinkPropertiesSideMenu() override;

    QString title() const override;
    ZoPDFLinkProperties *boundLinkProperties() const { return linkProperties; }

protected:
    void bind(ZoPDFProperties *p_properties) override;
    void release(ZoPDFProperties *p_properties) override;

private slots:
    void on_linkTypeComboBox_currentIndexChanged(int p_index);
    void onDestEditWidgetDelayedChangesMade();
    void onActionTreeEditWidgetDelayedChangesMade();
    void on_revertButton_clicked();
    void on_applyButton_clicked();

private:
    // Bound to properties that still name a link: the links panel empties them when the
    // link goes, so that nothing is asked about or written into it.
    bool hasLink() const;
    void setChanged(bool p_changed);
    void markChanged();

    std::unique_ptr<Ui::ZoPDFLinkPropertiesSideMenu> ui;
    QPointer<ZoPDFLinkProperties> linkProperties;
    bool updating = false;
};
