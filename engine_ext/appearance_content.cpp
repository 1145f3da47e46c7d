// Operators, numbers, points and ellipses in appearance content.
#include "engine_ext/appearance_content.h"

#include "engine/engine_conventions.h"

namespace {

// Bezier control distance for a quarter ellipse, as a fraction of its radius.
constexpr float Kappa = 0.5523f;

} // namespace

// Turns numbers, points and operator text into PDF content stream bytes, appended to a buffer that
// the caller owns. The text and number writers add no separator, so their callers supply the
// spaces and line ends. The ellipse is built from the point and text writers and leaves a path
// that the caller still has to paint.
void zo_ap_text(fz_context *p_ctx, fz_buffer *p_buffer, const char *p_text)
{
    fz_append_string(p_ctx, p_buffer, p_text);
}

void zo_ap_number(fz_context *p_ctx, fz_buffer *p_buffer, float p_value)
{
    zo_append_number(p_ctx, p_buffer, p_value);
}

void zo_ap_point(fz_context *p_ctx, fz_buffer *p_buffer, fz_point p_point)
{
    zo_append_number(p_ctx, p_buffer, p_point.x);
    fz_append_byte(p_ctx, p_buffer, ' ');
    zo_append_number(p_ctx, p_buffer, p_point.y);
}

void zo_ap_ellipse(fz_context *p_ctx, fz_buffer *p_buffer, float p_cx, float p_cy, float p_rx, float p_ry)
{
    const float dx = Kappa * p_rx;
    const float dy = Kappa * p_ry;
    const float left = p_cx - p_rx;
    const float right = p_cx + p_rx;
    const float bottom = p_cy - p_ry;
    const float top = p_cy + p_ry;
    const fz_point segments[4][3] = {
        {{p_cx + dx, top}, {right, p_cy + dy}, {right, p_cy}},
        {{right, p_cy - dy}, {p_cx + dx, bottom}, {p_cx, bottom}},
        {{p_cx - dx, bottom}, {left, p_cy - dy}, {left, p_cy}},
        {{left, p_cy + dy}, {p_cx - dx, top}, {p_cx, top}},
    };
    // With centre 0 0 and both radii 10 the path starts at 0 10, and the first curve gets 5.523
    // 10, 10 5.523 and 10 0. The last segment ends on this starting point.
    zo_ap_point(p_ctx, p_buffer, fz_make_point(p_cx, top));
    zo_ap_text(p_ctx, p_buffer, " m\n");
    for (const auto &segment : segments) {
        for (int index = 0; index < 3; ++index) {
            zo_ap_point(p_ctx, p_buffer, segment[index]);
            zo_ap_text(p_ctx, p_buffer, index < 2 ? " " : " c\n");
        }
    }
}
