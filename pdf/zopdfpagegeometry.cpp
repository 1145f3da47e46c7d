// The page box normalisation of the per-page geometry record.
#include "pdf/zopdfpagegeometry.h"

QRectF ZoPDFPageGeometry::boxFromEdges(double p_left, double p_top, double p_right, double p_bottom)
{
    return QRectF(p_left, p_top, p_right - p_left, p_bottom - p_top).normalized();
}
