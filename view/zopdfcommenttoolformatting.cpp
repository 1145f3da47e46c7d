// The kept values of the comment formatting, with the setters' clamping.
#include "view/zopdfcommenttoolformatting.h"

#include <algorithm>
#include <cmath>

namespace {

// Stores what the setters receive in the shared values record, which the header's getters read
// back. Opacities and widths pass through the two helpers first, so NaN never reaches the record:
// it becomes 1.0 for an opacity and 0 for a width. Styles, icon and dash pattern are kept
// unchecked.
double clampedOpacity(double p_opacity)
{
    return std::isnan(p_opacity) ? 1.0 : std::clamp(p_opacity, 0.0, 1.0);
}

double clampedWidth(double p_width)
{
    return std::isnan(p_width) || p_width <= 0.0 ? 0.0 : p_width;
}

} // namespace

ZoPDFCommentToolFormatting::ZoPDFCommentToolFormatting(ZoPDFDocumentView *p_documentView)
    : ZoPDFToolFormatting(p_documentView)
{
}

ZoPDFCommentToolFormatting::~ZoPDFCommentToolFormatting() = default;

void ZoPDFCommentToolFormatting::setStrokeColor(int p_type, const QColor &p_color, bool)
{
    if (p_type == ColorUnchanged)
        return;
    // The type is recorded even when no colour comes with it; the previous colour then stays and
    // returns with a later ColorGiven only if that call passes it again.
    values.strokeColorType = p_type;
    if (p_type == ColorGiven)
        values.strokeColor = p_color;
}

void ZoPDFCommentToolFormatting::setFillColor(int p_type, const QColor &p_color, bool p_useWhite)
{
    if (p_type == ColorUnchanged)
        return;
    values.fillColorType = p_type;
    // Automatic without p_useWhite keeps the old fill colour.
    if (p_type == ColorGiven)
        values.fillColor = p_color;
    else if (p_type == ColorAutomatic && p_useWhite)
        values.fillColor = Qt::white;
}

void ZoPDFCommentToolFormatting::setStrokeOpacity(double p_opacity)
{
    values.opacity = clampedOpacity(p_opacity);
}

void ZoPDFCommentToolFormatting::setFillOpacity(double p_opacity)
{
    // Fill and stroke share one opacity, so the later of the two calls wins.
    values.opacity = clampedOpacity(p_opacity);
}

void ZoPDFCommentToolFormatting::setStrokeWidth(double p_width)
{
    values.strokeWidth = clampedWidth(p_width);
}

void ZoPDFCommentToolFormatting::setEraserWidth(double p_width)
{
    values.eraserWidth = clampedWidth(p_width);
}

void ZoPDFCommentToolFormatting::setDashPattern(const QVector<float> &p_pattern)
{
    values.dashPattern = p_pattern;
}

void ZoPDFCommentToolFormatting::setLineStartStyle(int p_style)
{
    values.lineStartStyle = p_style;
}

void ZoPDFCommentToolFormatting::setLineEndStyle(int p_style)
{
    values.lineEndStyle = p_style;
}

void ZoPDFCommentToolFormatting::setIcon(int p_icon)
{
    values.icon = p_icon;
}
