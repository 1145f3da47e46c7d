// The renderer that draws pages synchronously inside the view's paint event. Scrolling
// without other changes moves the pixmap's content and renders only the uncovered strips.
// It also renders a whole view into an image for snapshots.
#pragma once

#include "view/zopdfviewrenderer.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QVector>

class ZoPDFViewImmediateRenderer : public ZoPDFViewRenderer
{
    Q_OBJECT

public:
    explicit ZoPDFViewImmediateRenderer(ZoPDFDocumentSingleViewBase *p_view);
    ~ZoPDFViewImmediateRenderer() override;

    void viewChanged(int p_cause) override;

    // Fills the areas that need drawing with the background and draws the visible pages'
    // parts inside them. False when a page came back empty because rendering is suspended:
    // that pass drew blank pages and must not count as rendered.
    bool renderView(QPainter *p_painter, const QColor &p_background);
    // The whole view as an image, pages on transparent; never uses the pixmap.
    QImage renderToImage();

    // The areas (view pixels) the last pass filled and drew pages into.
    const QVector<QRectF> &lastPassAreas() const { return passAreas; }

protected:
    bool renderPixmap(QPainter *p_painter) override;

private:
    bool renderAreas(QPainter *p_painter, const QColor &p_background, bool p_wholeView);
    bool scrollPixmap(QPainter *p_painter, const QPointF &p_origin);

    unsigned int pendingCauses = 0;
    QPointF lastOrigin;
    QVector<QRectF> passAreas;
};
