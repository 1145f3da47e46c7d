// Where one PDF page lands on the printer's paper and which part of it is printed: the
// print thread and the print preview lay every page out with computePrintPageLayout and
// render exactly its cut-out.
//
// Names ending in Pts are points (1/72 inch), in Px output pixels (printer pixels times the
// extra scale). "Portrait" values are on the paper held upright; "Oriented" values on the
// paper turned to the orientation chosen for the page. The origin is the top-left corner,
// y grows downwards. The printer is in full-page mode with zero page margins, so painting
// starts at the paper's corner.
#pragma once

#include "app/zolengthunit.h"
#include "engine/fpdf_view.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPrinter;
class ZoPDFPage;
class ZoPDFPrintSettings;

struct ZoPDFPrintPageLayout
{
    bool valid = false;
    double extraScale = 0.0;
    QPageLayout::Unit pageLayoutUnit = QPageLayout::Millimeter;
    // Whole points, as the paper size names them ("Portait" is the stored spelling).
    QSizeF fullPaperSizePortaitPts{0, 0};
    QSizeF fullPaperSizeOrientedPts{0, 0};
    QRectF fullPaperRectPortraitPts{0, 0, 0, 0};
    QRectF fullPaperRectOrientedPts{0, 0, 0, 0};
    QPageLayout::Orientation bestPaperOrientation = QPageLayout::Portrait;
    QMarginsF printerMarginsPts;
    QMarginsF pageMarginsPts;
    QMarginsF usedMarginsPts;
    QRectF printAreaRectPortraitPts{0, 0, 0, 0};
    QRectF printAreaRectOrientedPts{0, 0, 0, 0};
    QSizeF pdfPageSizePts{0, 0};
    // Width and height swapped when the page is turned, fractions kept: the page renders
    // at its real size, so whole points would cut off part of its right or bottom edge.
    QSizeF pdfPageSizeRotatedPts{0, 0};
    QSizeF pdfPageSizeScaledRotatedPts{0, 0};
    // May stick out of the print area and of the paper.
    QRectF pdfPagePositionedScaledRotatedRect{0, 0, 0, 0};
    // Turned a quarter turn counter-clockwise.
    bool pageIsAutoRotated = false;
    // Points on paper per point of the page.
    double zoom = 0.0;
    // The visible part of the scaled, turned page, from that page's own top-left corner.
    QRectF clippingScaledRotatedCutoutPts{0, 0, 0, 0};
    // Where the visible part starts on the oriented paper.
    QPointF clippingDstPts{0, 0};
    QRectF clippingScaledRotatedCutoutPx{0, 0, 0, 0};
    QPointF clippingDstPx{0, 0};
    double factorPt2Px = 0.0;
};

// Pure arithmetic on the printer's page layout and resolution; changes nothing. Without a
// printer or a page the layout is the default, invalid one.
ZoPDFPrintPageLayout computePrintPageLayout(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings,
                                            const ZoPDFPage *p_page, double p_extraScale);

// The margins the print area leaves on the printer's paper held upright, in points: the
// printer's least margins, the options' own or none, limited to the paper.
QMarginsF usedPrintMarginsPts(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings);
// Whether the print area has room for anything: margins that meet leave none.
bool printAreaHasRoom(const QPrinter *p_printer, const ZoPDFPrintSettings &p_settings);

// The part of the page the layout puts on the paper, rendered at the layout's scale and
// turned as it says, to be drawn unscaled at clippingDstPx. Annotations as the options
// say; the render suspension is ignored, since printing and its preview run inside it.
// A null image when nothing of the page lies in the print area: an empty clip would
// otherwise render the whole page.
QImage renderPrintPageLayout(const ZoPDFPage &p_page, const ZoPDFPrintPageLayout &p_layout,
                             const ZoPDFPrintSettings &p_settings, bool p_grayscale, FPDF_FORMHANDLE p_formHandle);

// The rows of the cut-out's pixel grid (0 for an empty cut-out), and a band of them
// rendered as renderPrintPageLayout would render them: drawn at clippingDstPx moved down by
// p_firstRow, the bands give the whole cut-out. A printer at 1200 dpi would need half a
// gigabyte for one page in a single image.
int printPageLayoutRowCount(const ZoPDFPrintPageLayout &p_layout);
QImage renderPrintPageLayoutRows(const ZoPDFPage &p_page, const ZoPDFPrintPageLayout &p_layout,
                                 const ZoPDFPrintSettings &p_settings, bool p_grayscale, FPDF_FORMHANDLE p_formHandle,
                                 int p_firstRow, int p_rowCount);

// A length in one of the page layout's units as a length in p_to; an unknown unit
// returns the value unchanged.
double pageLayoutUnitToLength(double p_value, QPageLayout::Unit p_unit, ZoLengthUnit p_to);
