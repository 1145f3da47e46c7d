// Shows the thumbnails of the pages panel and draws them: lays the cells out in as many
// columns as the panel's width takes (cells exist only for the rows in and near view: they
// are made as they scroll near and dropped as they scroll far, so a long book costs no
// more than a short one), keeps the orange frame on the active view's actual
// page, and makes the main selected page that view's actual page. A thumbnail is rendered
// when it is first painted, on a worker thread, behind a white placeholder; requests for
// cells scrolled out of sight before their turn are dropped. Rendered thumbnails are kept
// within a memory budget: when it is exceeded, the images of the cells farthest from the
// visible part are dropped first, and are rendered again if they are painted again.
#pragma once

#include "pdf/zopdfpagegeometry.h"
#include "sidemenus/zopdfpageeditactionbuttongraphicitem.h"
#include "sidemenus/zopdfthumbnailrendererinterface.h"

#include "sidemenus/zopdfthumbnailrenderthread.h"

#include <QGraphicsView>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>

class ZoPDFPageGraphicItem;
class ZoPDFPagesScene;
class ZoPDFPagesSideMenu;

class ZoPDFPagesView : public QGraphicsView, public ZoPDFThumbnailRendererInterface
{
    Q_OBJECT

public:
    explicit ZoPDFPagesView(ZoPDFPagesSideMenu *p_parent);
    // Waits for the thumbnail in progress.
    ~ZoPDFPagesView() override;

    ZoPDFPagesScene *pagesScene() const { return scene; }

    // Lays the grid and every cell out again; the pages in p_renderAgain are rendered anew even when
    // their cells did not change.
    void updateLayout(const QSet<int> *p_renderAgain);
    void updateCurrentPageFrames();
    void ensureMainSelectedVisible();

    QImage renderThumbnail(int p_pageIndex, QSize p_size, int p_rotation) override;

    // How many thumbnails were rendered and handed to their cells since the view was made.
    int renderCount() const { return renders; }
    // The bytes of thumbnail images kept at most; 0 keeps them all.
    void setImageBudget(qint64 p_bytes) { imageBudget = p_bytes; }
    qint64 imageBytes() const;
    // Thumbnails asked for and not yet handed to their cells.
    int pendingCount() const { return pending.size(); }

signals:
    void sPageEditActionButtonClicked(ZoPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
                                      int p_pageNr);

public slots:
    void onPagesSceneMainSelectedChanged(ZoPDFPageGraphicItem *p_mainSelected);

protected:
    void scrollContentsBy(int p_dx, int p_dy) override;
    void resizeEvent(QResizeEvent *p_event) override;

private:
    void trimImages();
    void queueTrim();
    void onThumbnailRendered(int p_pageIndex, qulonglong p_ticket, const QImage &p_image);
    // Forgets the request for p_pageIndex: a result still on its way is dropped.
    void forgetRequest(int p_pageIndex);
    void dropHiddenRequests();
    // Makes the cells of the rows in and near view and drops the others; with
    // p_layOutKept, lays out the cells kept as well.
    void placeCells(bool p_layOutKept, const QSet<int> *p_renderAgain);
    QRectF shownSceneRect() const;

    QPointer<ZoPDFPagesSideMenu> sideMenu;
    ZoPDFPagesScene *scene = nullptr;
    int renders = 0;
    qint64 imageBudget;
    bool trimQueued = false;
    // Made on the first request; stopped before the document can go (this view is a child
    // of the document view, which deletes its children before its document).
    std::unique_ptr<ZoPDFThumbnailRenderThread> worker;
    QHash<int, ZoPDFThumbnailRenderThread::Job> pending;
    quint64 lastTicket = 0;
    // The grid as of the last layout, for the cells made while scrolling.
    int cellSide = 0;
    int currentPage = -1;
    int rotation = 0;
    ZoPDFPageGeometryTable geometries;
};
