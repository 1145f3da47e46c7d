// The "pages" panel: the document's pages as thumbnails in nine sizes, following the active
// single view (its rotation and actual page), re-rendering the pages a change names, and
// printing the selected pages through the print command. It offers no page editing.
#pragma once

#include "sidemenus/zopdfpageeditactionbuttongraphicitem.h"
#include "view/zopdfsidemenu.h"
#include "view/zopdfviewchangecauses.h"

#include <QMetaObject>
#include <QPointer>

class QAction;
class ZoPDFDocumentSingleView;
class ZoPDFPagesView;

class ZoPDFPagesSideMenu : public ZoPDFSideMenu
{
    Q_OBJECT

public:
    static constexpr int MaxSizeLevel = 8;

    ZoPDFPagesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view);
    ~ZoPDFPagesSideMenu() override;

    // The side of a thumbnail cell at a size level: 40 to 200 pixels in steps of 20.
    static int cellSide(int p_level) { return 40 + 20 * p_level; }
    int sizeLevel() const { return level; }
    bool isBuilt() const { return built; }
    ZoPDFPagesView *pagesView() const { return view; }
    QAction *zoomInAction() const { return zoomIn; }
    QAction *zoomOutAction() const { return zoomOut; }
    QAction *printAction() const { return print; }

    void onChangeReport(const ZoPDFChangeReport &p_report) override;
    void updatePrintAction();

public slots:
    void onSingleViewActivated(ZoPDFDocumentSingleView *p_singleView);
    void onSingleViewDeactivated(ZoPDFDocumentSingleView *p_singleView);
    void onSingleViewViewChanged(ZoPDFViewChangeCauses p_causes);
    void onActionThumbsSizeIncTriggered();
    void onActionThumbsSizeDecTriggered();
    void onActionPrint();
    void onActionEdit(bool p_checked);
    void onPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
                                       int p_pageNr);

protected:
    void showEvent(QShowEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;

private:
    void stepSize(int p_step);
    void updateZoomActions();

    QAction *zoomIn;
    QAction *zoomOut;
    QAction *print;
    ZoPDFPagesView *view;
    int level = 3;
    bool built = false;
    QPointer<ZoPDFDocumentSingleView> followed;
    QMetaObject::Connection followedConnection;
};
