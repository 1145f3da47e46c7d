// The bookmark page of the "props" tab: one bookmark's label, colour, style and target. The
// edits stay in the editors until Apply writes them all at once; Revert reads them again.
#pragma once

#include "view/zopdfpropertiessidemenu.h"

#include <QColor>
#include <QPointer>

#include <memory>

#include "interaction/zopdfbookmarkproperties.h"

namespace Ui {
class ZoPDFBookmarkPropertiesSideMenu;
}

class ZoPDFBookmarkPropertiesSideMenu : public ZoPDFPropertiesSideMenu
{
    Q_OBJECT

public:
    ZoPDFBookmarkPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view);
    ~ZoPDFBookmarkPropertiesSideMenu() override;

    QString title() const override;
    ZoPDFBookmarkProperties *boundBookmarkProperties() const { return bookmarkProperties; }

protected:
    void bind(ZoPDFProperties *p_properties) override;
    void release(ZoPDFProperties *p_properties) override;

private slots:
    void on_linkTypeComboBox_currentIndexChanged(int p_index);
    void on_labelLineEdit_textChanged(QString p_text);
    void on_styleComboBox_currentIndexChanged(int index);
    void onPickedColorChanged(QColor p_oldColor, QColor p_newColor);
    void onDestEditWidgetDelayedChangesMade();
    void onActionTreeEditWidgetDelayedChangesMade();
    void on_revertButton_clicked();
    void on_applyButton_clicked();

private:
    bool hasBookmark() const;
    void setChanged(bool p_changed);
    void markChanged();
    // The reason the editors cannot be written as they stand; empty when they can.
    QString refusal() const;
    // Writes the editors into the bookmark; false, writing nothing, when refused.
    bool apply();

    std::unique_ptr<Ui::ZoPDFBookmarkPropertiesSideMenu> ui;
    QPointer<ZoPDFBookmarkProperties> bookmarkProperties;
    bool updating = false;
};
