// A single view reduced to its geometry: plain fields for what a real view keeps, with the
// layout and the centring offset brought up to date by refresh(), as a real view does
// lazily. Lets the layout and conversion tests run without a widget or a document.
#pragma once

#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfpagelayout.h"
#include "view/zopdfsingleviewgeometryinterface.h"

#include <QSizeF>

class ZoTestSingleView : public ZoPDFSingleViewGeometryInterface
{
public:
    ZoPDFPageGeometryTable geometries;
    int viewMode = 0;
    int viewRotation = 0;
    double zoom = 1.0;
    double dpiFactor = 1.0;
    int columns = 2;
    double gap = 10.0;
    QSizeF viewSize = QSizeF(800.0, 600.0);
    QPointF scroll;
    bool centringEnabled = true;
    int actualPage = 0;

    void refresh()
    {
        layout.compute(&geometries, viewMode, viewRotation, viewScale(), columns, gap);
        centring = ZoPDFDocSingleViewTransformGraph::computeCentringOffset(centringEnabled, viewMode, layout,
                                                                          viewSize, scroll, firstVisiblePage(),
                                                                          gap);
    }

    // The first page a non-continuous view shows: the actual page alone in mode 0, else
    // the first page of the actual page's row.
    int firstVisiblePage() const
    {
        if (actualPage < 0 || actualPage >= layout.cells.size())
            return -1;
        if (viewMode == 0)
            return actualPage;
        const int row = layout.cells[actualPage].row;
        for (int index : layout.grid.value(row)) {
            if (index >= 0)
                return index;
        }
        return -1;
    }

    const ZoPDFPageLayout &pageLayout() const override { return layout; }
    const ZoPDFPageGeometryTable &pageGeometries() const override { return geometries; }
    QPointF centringOffset() const override { return centring; }
    QPointF scrollOffset() const override { return scroll; }
    int rotation() const override { return viewRotation; }
    double viewScale() const override { return dpiFactor * zoom; }

private:
    ZoPDFPageLayout layout;
    QPointF centring;
};

// A page as the document reports it: the box in user space and its own rotation, the
// displayed size following from both.
inline ZoPDFPageGeometry zoTestPage(const QRectF &p_box, int p_rotation = 0)
{
    ZoPDFPageGeometry geometry;
    geometry.box = p_box;
    geometry.rotation = p_rotation;
    geometry.size = (p_rotation % 2) ? p_box.size().transposed() : p_box.size();
    return geometry;
}

inline ZoPDFPageGeometry zoTestPage(double p_width, double p_height)
{
    return zoTestPage(QRectF(0.0, 0.0, p_width, p_height));
}
