// What draws the visible pages of one single view: an off-screen pixmap of the view's size
// that the view's paint copies, and the bookkeeping of what must be drawn again before the
// next copy, so that a paint without changes is one pixmap copy.
#pragma once

#include "engine/fpdf_formfill.h"
#include "view/zopdfpagelayout.h"

#include <QList>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRectF>

class ZoPDFDocument;
class ZoPDFDocumentSingleViewBase;

class ZoPDFViewRenderer : public QObject
{
    Q_OBJECT

public:
    // Owned and deleted by its view; it never changes view.
    explicit ZoPDFViewRenderer(ZoPDFDocumentSingleViewBase *p_view);
    ~ZoPDFViewRenderer() override;

    ZoPDFDocumentSingleViewBase *view() const;
    bool isUpToDate() const { return upToDate; }
    // Empty: the whole view.
    const QList<QRectF> &dirtyRectangles() const { return dirtyRects; }
    bool isFullRefreshRequested() const { return fullRefresh; }
    const QPixmap &pixmap() const { return viewPixmap; }

    // Draws what is out of date into the pixmap, then copies the pixmap onto p_painter. A
    // view whose size differs from the pixmap's gets a new pixmap of its size, and the whole
    // view is drawn afresh.
    void paint(QPainter *p_painter);
    // One cause bit of ZoPDFViewChange per call.
    virtual void viewChanged(int p_cause);

    // Appends the rectangles (view pixels) to what must be drawn again; null means the
    // whole view. For content that changed under the view, unlike viewChanged.
    void invalidate(const QList<QRectF> *p_dirtyRects);
    // Whether invalidate was called since the last completed render: content changed, so
    // pixels moved by a scroll cannot be kept.
    bool isContentInvalidated() const { return contentInvalidated; }
    // The next render covers the whole view without shortcuts.
    void requestFullRefresh();
    void markRendered();

signals:
    // New content went into the pixmap outside a paint event.
    void sRequestRender();
    // The first copy of the pixmap that holds a page's image; once per renderer, from
    // inside the paint.
    void sPageShown();

protected:
    // What one render pass reads of its view, read once at the pass's start so that every
    // page of the pass sees the same view.
    struct ViewSnapshot
    {
        ZoPDFDocumentSingleViewBase *view = nullptr;
        // May be null: the view shows no document.
        ZoPDFDocument *document = nullptr;
        FPDF_FORMHANDLE formHandle = nullptr;
        // The whole view, in view pixels from (0, 0).
        QRectF viewRect;
        QPointF origin;
        ZoPDFPageLayout layout;
        QList<int> visiblePages;
        int rotation = 0;
        double zoom = 1.0;
        double scale = 1.0;
    };
    // False when the view has gone.
    bool snapshotView(ViewSnapshot *p_snapshot) const;

    static constexpr QPainter::RenderHints PixmapRenderHints =
        QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing;

    // Draws the out-of-date part of the view with p_painter, which paints on the pixmap.
    // False when the pass drew blank pages (rendering was suspended) and must not count as
    // rendered: the whole view is then drawn again at the next paint, which the end of the
    // suspension asks for.
    virtual bool renderPixmap(QPainter *p_painter) = 0;
    // What invalidate does, without counting as a change of content. Rectangles never
    // narrow a pending redraw of the whole view.
    void markDirty(const QList<QRectF> *p_dirtyRects);
    // A page's image went into the pixmap, so the next copy puts a page on the screen.
    void notePageDrawn() { pageDrawn = true; }
    // After the pixmap's copy: with ZO_REPORT_FIRST_PAGE set in the environment, the first page
    // this process puts on the screen is reported on standard error (the start-up benchmark
    // watches for it).
    void reportPageOnScreen() const;

    bool upToDate = false;
    QList<QRectF> dirtyRects;
    bool fullRefresh = false;
    QPixmap viewPixmap;
    bool contentInvalidated = false;
    bool pageDrawn = false;
    bool pageShown = false;
    const QPointer<ZoPDFDocumentSingleViewBase> singleView;
};
