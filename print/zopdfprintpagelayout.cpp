// The layout of one page on the paper.
#include "print/zopdfprintpagelayout.h"

#include "app/zogeometry.h"
#include "pdf/zopdfpage.h"
#include "print/zopdfprintsettings.h"

#include <QPrinter>

namespace {

// Converts the four minimum margins from the layout's current unit to points, so that they can be
// combined with the paper size, which is read in points.
QMarginsF printerMarginsPts(const QPageLayout &p_layout)
{
    const QMarginsF minimum = p_layout.minimumMargins();
    const auto toPoints = [&p_layout](double p_value) {
        return pageLayoutUnitToLength(p_value, p_layout.units(), ZoLengthUnitPoint);
    };
    return QMarginsF(toPoints(minimum.left()), toPoints(minimum.top()), toPoints(minimum.right()),
                     toPoints(minimum.bottom()));
}

} // namespace

// An area that is neither the printer's nor custom keeps the zero margins and so covers the whole
// paper. The clamp applies to each choice, because custom margins may exceed the paper now
// selected.
QMarginsF usedPrintMarginsPts(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings)
{
    if (!p_printer)
        return QMarginsF();
    const QPageLayout printerLayout = p_printer->pageLayout();
    QMarginsF used;
    if (p_settings.area() == ZoPDFPrintSettings::AreaPrinterMargins)
        used = printerMarginsPts(printerLayout);
    else if (p_settings.area() == ZoPDFPrintSettings::AreaCustomMargins)
        used = p_settings.customMargins();
    return clampMarginsToSize(used, QSizeF(printerLayout.pageSize().sizePoints()));
}

bool printAreaHasRoom(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings)
{
    if (!p_printer)
        return false;
    const QSizeF paper(p_printer->pageLayout().pageSize().sizePoints());
    const QRectF area = QRectF(QPointF(0, 0), paper) - usedPrintMarginsPts(p_printer, p_settings);
    // Margins that meet may leave a rounding error's width.
    constexpr double noRoom = 1e-6;
    return area.width() > noRoom && area.height() > noRoom;
}

// Works in stages that each build on the one before: orient the paper, turn the print area with
// it, turn the page to suit the area, scale it, place it, cut away what falls outside, and convert
// the cut-out to pixels. The order matters, since the fit uses the turned page size and the
// placement uses the scaled one.
ZoPDFPrintPageLayout computePrintPageLayout(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings,
                                            const ZoPDFPage *p_page, double p_extraScale)
{
    ZoPDFPrintPageLayout layout;
    if (!p_printer || !p_page)
        return layout;
    const QPageLayout printerLayout = p_printer->pageLayout();

    layout.valid = true;
    layout.extraScale = p_extraScale;
    layout.pageLayoutUnit = printerLayout.units();

    const QSizeF paper(printerLayout.pageSize().sizePoints());
    layout.fullPaperSizePortaitPts = paper;
    layout.bestPaperOrientation = p_settings.bestPaperOrientation(p_page);
    const bool landscape = layout.bestPaperOrientation == QPageLayout::Landscape;
    layout.fullPaperSizeOrientedPts = landscape ? paper.transposed() : paper;
    layout.fullPaperRectPortraitPts = QRectF(QPointF(0, 0), layout.fullPaperSizePortaitPts);
    layout.fullPaperRectOrientedPts = QRectF(QPointF(0, 0), layout.fullPaperSizeOrientedPts);

    layout.printerMarginsPts = printerMarginsPts(printerLayout);
    layout.pageMarginsPts = p_settings.customMargins();
    layout.usedMarginsPts = usedPrintMarginsPts(p_printer, p_settings);

    const QRectF areaPortrait = layout.fullPaperRectPortraitPts - layout.usedMarginsPts;
    // On 595 x 842 paper with margins left 30, top 10, right 20, bottom 40, the upright area is
    // (30, 10, 545 x 792). Turned to landscape it is (10, 20, 792 x 545), the 20 being 595 - 575.
    layout.printAreaRectPortraitPts = areaPortrait;
    // A quarter turn counter-clockwise: the upright paper's top edge becomes the left one,
    // its right edge the top.
    layout.printAreaRectOrientedPts = landscape ? QRectF(areaPortrait.top(), paper.width() - areaPortrait.right(),
                                                         areaPortrait.height(), areaPortrait.width())
                                                : areaPortrait;
    const QRectF area = layout.printAreaRectOrientedPts;

    layout.pdfPageSizePts = QSizeF(p_page->width(), p_page->height());
    layout.pdfPageSizeRotatedPts = layout.pdfPageSizePts;
    if (p_settings.autoRotate()) {
        // The page is turned when it and the area differ in shape, one upright and the other wide.
        // A square counts as wide. An area of 792 x 545 (1.45) and a page of 595 x 842 (0.71)
        // differ, so the page becomes 842 x 595.
        const double areaRatio = area.width() / area.height();
        const double pageRatio = p_page->width() / p_page->height();
        if ((areaRatio >= 1 && pageRatio < 1) || (areaRatio < 1 && pageRatio >= 1)) {
            layout.pageIsAutoRotated = true;
            layout.pdfPageSizeRotatedPts = layout.pdfPageSizePts.transposed();
        }
    }
    const QSizeF turned = layout.pdfPageSizeRotatedPts;

    layout.zoom = 1.0;
    const int scaleMode = p_settings.scaleMode();
    if (scaleMode == ZoPDFPrintSettings::ScaleUser) {
        layout.zoom = p_settings.userScale();
    } else if ((scaleMode == ZoPDFPrintSettings::ScaleToArea || scaleMode == ZoPDFPrintSettings::ScaleDownToArea) &&
               turned.width() > 0 && turned.height() > 0) {
        // A page without area has no shape to fit; it keeps zoom 1 rather than 0/0.
        const QRectF fitted =
            fitRect(QRectF(QPointF(0, 0), turned), area, ZoFitInside, scaleMode == ZoPDFPrintSettings::ScaleToArea);
        // The scale is read from the width alone and then applied to both sides, which keeps the
        // page's proportions. The two fitting modes differ just in the last flag given to fitRect.
        layout.zoom = fitted.width() / turned.width();
    }
    layout.pdfPageSizeScaledRotatedPts = turned * layout.zoom;

    const QSizeF scaled = layout.pdfPageSizeScaledRotatedPts;
    // A page larger than the area gets a corner outside it when centred: for an area from 50 to
    // 550 and a scaled width of 700, the left edge is 300 - 350 = -50.
    const QPointF corner =
        p_settings.autoCenter() ? area.center() - QPointF(scaled.width() / 2.0, scaled.height() / 2.0) : area.topLeft();
    layout.pdfPagePositionedScaledRotatedRect = QRectF(corner, scaled);

    const QRectF visible =
        layout.pdfPagePositionedScaledRotatedRect.intersected(layout.fullPaperRectOrientedPts.intersected(area));
    // The same visible rectangle is expressed in two origins, the paper's and the page's own
    // corner. With the page at -50 and the area starting at 50, painting starts at 50 on the paper
    // and the cut-out at 100 within the page.
    layout.clippingDstPts = visible.topLeft();
    layout.clippingScaledRotatedCutoutPts = visible.translated(-corner);
    // Without overlap the shift by the corner would leave a meaningless position, so both values
    // are reset. The empty cut-out then gives zero rows and a null image.
    if (visible.isEmpty()) {
        layout.clippingDstPts = QPointF(0, 0);
        layout.clippingScaledRotatedCutoutPts = QRectF(0, 0, 0, 0);
    }

    // Pixels per point: 600 dpi with an extra scale of 1 gives 8.33, so 72 points become 600
    // pixels.
    layout.factorPt2Px = p_printer->resolution() / 72.0 * p_extraScale;
    const double factor = layout.factorPt2Px;
    const QRectF cutout = layout.clippingScaledRotatedCutoutPts;
    layout.clippingScaledRotatedCutoutPx =
        QRectF(cutout.left() * factor, cutout.top() * factor, cutout.width() * factor, cutout.height() * factor);
    layout.clippingDstPx = layout.clippingDstPts * factor;
    return layout;
}

QImage renderPrintPageLayout(const ZoPDFPage &p_page, const ZoPDFPrintPageLayout &p_layout,
                             const ZoPDFPrintSettings &p_settings, bool p_grayscale, FPDF_FORMHANDLE p_formHandle)
{
    return renderPrintPageLayoutRows(p_page, p_layout, p_settings, p_grayscale, p_formHandle, 0,
                                     printPageLayoutRowCount(p_layout));
}

int printPageLayoutRowCount(const ZoPDFPrintPageLayout &p_layout)
{
    const QRectF clip = p_layout.clippingScaledRotatedCutoutPx;
    if (!p_layout.valid || clip.isEmpty())
        return 0;
    return clip.toAlignedRect().height();
}

QImage renderPrintPageLayoutRows(const ZoPDFPage &p_page, const ZoPDFPrintPageLayout &p_layout,
                                 const ZoPDFPrintSettings &p_settings, bool p_grayscale, FPDF_FORMHANDLE p_formHandle,
                                 int p_firstRow, int p_rowCount)
{
    const QRectF clip = p_layout.clippingScaledRotatedCutoutPx;
    if (!p_layout.valid || clip.isEmpty())
        return QImage();
    const QRect aligned = clip.toAlignedRect();
    // The requested band is limited to the rows that exist. Of 21 rows, a request for 8 from row
    // 16 yields the 5 rows 16 to 20, and one from row 21 yields a null image.
    const int first = qMax(0, p_firstRow);
    const int last = qMin(aligned.height(), p_firstRow + p_rowCount);
    if (last <= first)
        return QImage();
    // Whole rows of the cut-out's pixel grid, so that the parts line up without a seam:
    // the render starts its image at the clip's whole pixel.
    const QRectF rows(clip.x(), aligned.top() + first, clip.width(), last - first);
    // A quarter turn counter-clockwise is three clockwise.
    const int rotation = p_layout.pageIsAutoRotated ? 3 : 0;
    const bool annotations = p_settings.contents() & ZoPDFPrintSettings::ContentAnnotations;
    return p_page.render(p_layout.zoom * p_layout.factorPt2Px, rotation, &rows, annotations, true, p_grayscale,
                         p_formHandle, true);
}

double pageLayoutUnitToLength(double p_value, QPageLayout::Unit p_unit, ZoLengthUnit p_to)
{
    switch (p_unit) {
    case QPageLayout::Millimeter:
        return convertLength(p_value, ZoLengthUnitMillimetre, p_to);
    case QPageLayout::Point:
        return convertLength(p_value, ZoLengthUnitPoint, p_to);
    case QPageLayout::Inch:
        return convertLength(p_value, ZoLengthUnitInch, p_to);
    case QPageLayout::Pica:
        return convertLength(p_value, ZoLengthUnitPica, p_to);
    case QPageLayout::Didot:
        // A Didot point is taken as 0.375 mm, so 8 of them are 3 mm.
        return convertLength(p_value * 0.375, ZoLengthUnitMillimetre, p_to);
    case QPageLayout::Cicero:
        // A cicero is 12 Didot points, 12 x 0.375 = 4.5 mm.
        return convertLength(p_value * 4.5, ZoLengthUnitMillimetre, p_to);
    }
    return p_value;
}
