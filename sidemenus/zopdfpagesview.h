// Shows the thumbnails of the pages panel and draws them: lays the cells out in as many
// columns as the panel's width takes, keeps the orange frame on the active view's actual
// page, and makes the main selected page that view's actual page. Rendered thumbnails are
// kept within a memory budget: when it is exceeded, the images of the cells farthest from
// the visible part are dropped first, and are rendered again if they are painted again.
#pragma once

#include "sidemenus/zopdfpageeditactionbuttongraphicitem.h"
#include "sidemenus/zopdfthumbnailrendererinterface.h"

#include <QGraphicsView>
#include <QPointer>
#include <QSet>

class ZoPDFPageGraphicItem;
class ZoPDFPagesScene;
class ZoPDFPagesSideMenu;

class ZoPDFPagesView : public QGraphicsView, public ZoPDFThumbnailRendererInterface
{
    Q_OBJECT

public:
    explicit ZoPDFPagesView(ZoPDFPagesSideMenu *p_parent);

    ZoPDFPagesScene *pagesScene() const { return scene; }

    // Lays every cell out again; the pages in p_renderAgain are rendered anew even when
    // their cells did not change.
    void updateLayout(const QSet<int> *p_renderAgain);
    void updateCurrentPageFrames();
    void ensureMainSelectedVisible();

    QImage renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation) override;

    // How many thumbnails were rendered since the view was made.
    int renderCount() const { return renders; }
    // The bytes of thumbnail images kept at most; 0 keeps them all.
    void setImageBudget(qint64 p_bytes) { imageBudget = p_bytes; }
    qint64 imageBytes() const;

signals:
    void sPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
                                      int p_pageNr);

public slots:
    void onPagesSceneMainSelectedChanged(ZoPDFPageGraphicItem *p_mainSelected);

private:
    void trimImages();

    QPointer<ZoPDFPagesSideMenu> sideMenu;
    ZoPDFPagesScene *scene = nullptr;
    int renders = 0;
    qint64 imageBudget;
    bool trimQueued = false;
};
