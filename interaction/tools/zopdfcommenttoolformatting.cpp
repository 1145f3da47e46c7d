// The comment tools' shared formatting and what applies to each tool.
#include "interaction/tools/zopdfcommenttoolformatting.h"

#include "interaction/zopdfcommentinteractable.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zopdfannotationhelper.h"
#include "view/zopdfdocumentview.h"

namespace {

// What a tool offers of the formatting.
struct Offer
{
    // The entries in offerOf fill these fields by position, so a field added or moved here shifts
    // every list there. A mask of 0 means the tool has no such colour, and onToolActivated then
    // leaves the current type as it is.
    int strokeTypes = 0;
    int fillTypes = 0;
    // One flag for both colours: onToolActivated copies it to the stroke and the fill opacity.
    bool opacity = false;
    bool strokeWidth = false;
    bool eraserWidth = false;
    bool dashes = false;
    bool icon = false;
};

// Masks of colour type bits; a type is allowed when its bit is set, which onToolActivated tests
// with a bitwise and.
constexpr int AutomaticOrGiven = ZoPDFColorTypeAutomatic | ZoPDFColorTypeGiven;
constexpr int AnyColor = ZoPDFColorTypeNone | ZoPDFColorTypeAutomatic | ZoPDFColorTypeGiven;
constexpr int NoneOrGiven = ZoPDFColorTypeNone | ZoPDFColorTypeGiven;

// Tools not listed get the empty offer: both masks 0 and every flag false, so nothing is reported
// as available while they are active. A tool that makes a new kind of comment needs an entry here
// and in subtypeOf.
Offer offerOf(ZoPDFToolId p_toolId)
{
    // The returned lists read: stroke types, fill types, opacity, stroke width, eraser width,
    // dashes, icon.
    switch (p_toolId) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: // text markup
        return {AutomaticOrGiven, 0, true, false, false, false, false};
    case 29: // text note
        return {AutomaticOrGiven, 0, true, false, false, false, true};
    case 21: // ink pen
        return {AutomaticOrGiven, 0, true, true, false, false, false};
    case ZoPDFTool::InkEraserTool:
        return {0, 0, false, false, true, false, false};
    case 23:
    case 24:
    case 28: // line, arrow, polyline: a fill only for line endings
        return {AutomaticOrGiven, NoneOrGiven, true, true, false, true, false};
    case 25:
    case 26:
    case 27: // rectangle, ellipse, polygon: the outline may be left out
        return {AnyColor, NoneOrGiven, true, true, false, true, false};
    default:
        return {};
    }
}

// The annotation subtype a tool makes, 0 for none.
int subtypeOf(ZoPDFToolId p_toolId)
{
    // Used only to look up the default colour, so tools sharing a subtype share that colour, as 23
    // and 24 do. The eraser has no entry and falls to 0.
    switch (p_toolId) {
    case 8:
    case 9:
        return FPDF_ANNOT_HIGHLIGHT;
    case 10:
    case 11:
        return FPDF_ANNOT_UNDERLINE;
    case 12:
    case 13:
        return FPDF_ANNOT_SQUIGGLY;
    case 14:
    case 15:
        return FPDF_ANNOT_STRIKEOUT;
    case 21:
        return FPDF_ANNOT_INK;
    case 23:
    case 24:
        return FPDF_ANNOT_LINE;
    case 25:
        return FPDF_ANNOT_SQUARE;
    case 26:
        return FPDF_ANNOT_CIRCLE;
    case 27:
        return FPDF_ANNOT_POLYGON;
    case 28:
        return FPDF_ANNOT_POLYLINE;
    case 29:
        return FPDF_ANNOT_TEXT;
    default:
        return 0;
    }
}

// The first of Automatic, Given and None that p_allowed holds.
int firstAllowedType(int p_allowed)
{
    // The order is the preference. AnyColor gives Automatic, while NoneOrGiven lacks that bit and
    // gives Given.
    for (int type : {ZoPDFColorTypeAutomatic, ZoPDFColorTypeGiven, ZoPDFColorTypeNone}) {
        if (p_allowed & type)
            return type;
    }
    // Reached only when none of the three bits is set; applyTypedColor treats the 0 as "change
    // nothing".
    return 0;
}

// Keeps opacity within 0 to 1, the range QColor::setAlphaF expects in effective: 1.7 becomes 1,
// -0.2 becomes 0.
double clampedOpacity(double p_opacity)
{
    // NaN compares false both ways: it is "not above 0".
    if (p_opacity > 1.0)
        return 1.0;
    return p_opacity > 0.0 ? p_opacity : 0.0;
}

// Negative widths and NaN both fail the comparison and become 0; there is no upper limit.
double clampedWidth(double p_width)
{
    return p_width > 0.0 ? p_width : 0.0;
}

// The colour to draw with. Only Automatic and Given carry a visible colour; any other type is
// transparent, whatever colour is still stored beside it.
QColor effective(const ZoPDFTypedColor &p_color, double p_opacity)
{
    if (p_color.type != ZoPDFColorTypeAutomatic && p_color.type != ZoPDFColorTypeGiven)
        return Qt::transparent;
    QColor color = p_color.color;
    // Replaces the alpha of the stored colour instead of multiplying it: at opacity 0.5 a colour
    // stored with alpha 0.2 comes out at 0.5.
    color.setAlphaF(p_opacity);
    return color;
}

// A colour setter's rule: type 0 changes nothing; Given takes the colour, Automatic the
// kind's default when asked to, any other type only changes the type.
void applyTypedColor(ZoPDFTypedColor &p_target, int p_type, const QColor &p_color, bool p_useAutomatic,
                     const QColor &p_automatic)
{
    // Leaves before the type is written, so type and colour both survive a 0.
    if (p_type == 0)
        return;
    // The type is stored without a check against the active tool's mask; onToolActivated does that
    // check at the next activation. The colour may be a reference to the target's own colour, as
    // it is when called from there, so the target's colour must not be cleared first.
    p_target.type = p_type;
    if (p_type == ZoPDFColorTypeGiven)
        p_target.color = p_color;
    else if (p_type == ZoPDFColorTypeAutomatic)
        p_target.color = p_useAutomatic ? p_automatic : p_color;
}

} // namespace

ZoPDFCommentToolFormatting::ZoPDFCommentToolFormatting(ZoPDFDocumentView *p_documentView)
    : ZoPDFToolFormatting(p_documentView)
{
}

ZoPDFCommentToolFormatting::~ZoPDFCommentToolFormatting() = default;

ZoPDFCommentInteractable *ZoPDFCommentToolFormatting::selectedComment() const
{
    // Each step may come up empty: no document view, a manager of another class, nothing selected,
    // or a selected object that is not a comment. dynamic_cast of a null pointer yields null, so
    // all of them end in null.
    ZoPDFDocumentView *view = documentView();
    auto *manager = view ? dynamic_cast<ZoPDFInteractionManager *>(view->interactionManager()) : nullptr;
    return manager ? dynamic_cast<ZoPDFCommentInteractable *>(manager->current().data()) : nullptr;
}

// Declared in the header but defined here, so only this file can instantiate it. Callers name T
// explicitly, which lets the field, the comment's value and the fallback convert to one type. The
// field and fallback arguments are evaluated on every call, even when the comment answers.
template <class T, class Read>
T ZoPDFCommentToolFormatting::answer(const T &p_field, Read p_fromComment, const T &p_fallback) const
{
    if (!formatsSelection())
        return p_field;
    const ZoPDFCommentInteractable *comment = selectedComment();
    return comment ? p_fromComment(*comment) : p_fallback;
}

// The setters' counterpart to answer. With the hand tool active and no comment selected the call
// has no effect; in particular the fields for new comments stay untouched.
template <class Write, class Change>
void ZoPDFCommentToolFormatting::change(Write p_toFields, Change p_toComment)
{
    if (!formatsSelection())
        p_toFields();
    else if (ZoPDFCommentInteractable *comment = selectedComment())
        p_toComment(*comment);
}

QColor ZoPDFCommentToolFormatting::defaultCommentColor(ZoPDFToolId p_toolId)
{
    // Subtype 0 must not reach the helper, since it stands for "makes no comment"; black is used
    // then.
    const int subtype = subtypeOf(p_toolId);
    return subtype ? ZoPDFAnnotationHelper::defaultColor(subtype) : QColor(Qt::black);
}

// Fits the shared values to the new tool in three steps: take over its offer, replace colour types
// it does not allow, then refresh automatic colours. Calling it again for the same tool resets an
// automatic colour to its default but keeps opacities, widths, dashes and a given colour.
void ZoPDFCommentToolFormatting::onToolActivated(ZoPDFToolId p_toolId)
{
    // Must come first: formatsSelection and the setters called below read it, to choose between
    // fields and selection and to find the default colour.
    tool = p_toolId;
    // The hand tool keeps what the last tool left: leaving it again for that tool must
    // find the same values.
    if (formatsSelection())
        return;
    const Offer offer = offerOf(p_toolId);
    strokeTypes = offer.strokeTypes;
    fillTypes = offer.fillTypes;
    strokeOpacityAvailable = offer.opacity;
    fillOpacityAvailable = offer.opacity;
    strokeWidthAvailable = offer.strokeWidth;
    eraserWidthAvailable = offer.eraserWidth;
    dashesAvailable = offer.dashes;
    // No comment tool offers line endings, so both styles are reported as available only through a
    // selected comment with the hand tool.
    startStyleAvailable = false;
    endStyleAvailable = false;
    iconAvailable = offer.icon;
    // Example: after a rectangle drawn with stroke type None, the ink pen's mask lacks None, so
    // the type becomes Automatic with the pen's default colour. A mask of 0 skips the check;
    // otherwise passing through the eraser would lose the user's type.
    if (strokeTypes && !(stroke.type & strokeTypes))
        setStrokeColor(firstAllowedType(strokeTypes), stroke.color, true);
    // A fill of type None stays None here, because every mask in offerOf with a fill allows it. An
    // Automatic fill would become Given and keep its present colour.
    if (fillTypes && !(fill.type & fillTypes))
        setFillColor(firstAllowedType(fillTypes), fill.color, true);
    // An automatic colour becomes the new tool's default.
    setStrokeColor(stroke.type, stroke.color, true);
    // An automatic fill is white for every tool; types None and Given come through this call
    // unchanged.
    setFillColor(fill.type, fill.color, true);
}

// This and most getters below go through answer: the shared field for a comment tool, the selected
// comment's value for the hand tool, the base class's value when none is selected.
ZoPDFTypedColor ZoPDFCommentToolFormatting::strokeColor() const
{
    return answer<ZoPDFTypedColor>(
        stroke, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.strokeColor(); },
        ZoPDFToolFormatting::strokeColor());
}

int ZoPDFCommentToolFormatting::strokeColorPossibleTypes() const
{
    return answer<int>(
        strokeTypes, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.strokeColorPossibleTypes(); },
        ZoPDFToolFormatting::strokeColorPossibleTypes());
}

// Combines type, colour and opacity into one colour. A selected comment works out its own, so
// strokeAlpha plays no part then.
QColor ZoPDFCommentToolFormatting::effectiveStrokeColor() const
{
    return answer<QColor>(
        effective(stroke, strokeAlpha),
        [](const ZoPDFCommentInteractable &p_comment) { return p_comment.effectiveStrokeColor(); },
        ZoPDFToolFormatting::effectiveStrokeColor());
}

double ZoPDFCommentToolFormatting::strokeOpacity() const
{
    return answer<double>(
        strokeAlpha, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.opacity(); },
        ZoPDFToolFormatting::strokeOpacity());
}

// Every selected comment counts as having an opacity, whatever its kind; the same holds for the
// fill below.
bool ZoPDFCommentToolFormatting::isStrokeOpacityAvailable() const
{
    return answer<bool>(
        strokeOpacityAvailable, [](const ZoPDFCommentInteractable &) { return true; },
        ZoPDFToolFormatting::isStrokeOpacityAvailable());
}

ZoPDFTypedColor ZoPDFCommentToolFormatting::fillColor() const
{
    return answer<ZoPDFTypedColor>(
        fill, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.fillColor(); },
        ZoPDFToolFormatting::fillColor());
}

int ZoPDFCommentToolFormatting::fillColorPossibleTypes() const
{
    return answer<int>(
        fillTypes, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.fillColorPossibleTypes(); },
        ZoPDFToolFormatting::fillColorPossibleTypes());
}

// Uses fillAlpha, which is kept apart from strokeAlpha for new comments, so outline and fill can
// differ in opacity.
QColor ZoPDFCommentToolFormatting::effectiveFillColor() const
{
    return answer<QColor>(
        effective(fill, fillAlpha),
        [](const ZoPDFCommentInteractable &p_comment) { return p_comment.effectiveFillColor(); },
        ZoPDFToolFormatting::effectiveFillColor());
}

bool ZoPDFCommentToolFormatting::isFillOpacityAvailable() const
{
    return answer<bool>(
        fillOpacityAvailable, [](const ZoPDFCommentInteractable &) { return true; },
        ZoPDFToolFormatting::isFillOpacityAvailable());
}

double ZoPDFCommentToolFormatting::strokeWidth() const
{
    return answer<double>(
        width, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.strokeWidth(); },
        ZoPDFToolFormatting::strokeWidth());
}

bool ZoPDFCommentToolFormatting::isStrokeWidthAvailable() const
{
    return answer<bool>(
        strokeWidthAvailable,
        [](const ZoPDFCommentInteractable &p_comment) { return p_comment.isStrokeWidthAvailable(); },
        ZoPDFToolFormatting::isStrokeWidthAvailable());
}

// Read straight from the field, even with the hand tool, because erasing has no counterpart in a
// selected comment.
double ZoPDFCommentToolFormatting::eraserWidth() const
{
    return eraser;
}

// With the hand tool this still tells what the last comment tool offered, since onToolActivated
// leaves the flag alone then.
bool ZoPDFCommentToolFormatting::isEraserWidthAvailable() const
{
    return eraserWidthAvailable;
}

QVector<float> ZoPDFCommentToolFormatting::dashPattern() const
{
    return answer<QVector<float>>(
        dashes, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.dashPattern(); },
        ZoPDFToolFormatting::dashPattern());
}

bool ZoPDFCommentToolFormatting::isDashPatternAvailable() const
{
    return answer<bool>(
        dashesAvailable, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.isDashPatternAvailable(); },
        ZoPDFToolFormatting::isDashPatternAvailable());
}

// The stored style is returned whether or not it is available; callers ask the availability method
// below for that.
int ZoPDFCommentToolFormatting::lineStartStyle() const
{
    return answer<int>(
        startStyle, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.lineStartStyle(); },
        ZoPDFToolFormatting::lineStartStyle());
}

bool ZoPDFCommentToolFormatting::isLineStartStyleAvailable() const
{
    return answer<bool>(
        startStyleAvailable, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.hasLineEndings(); },
        ZoPDFToolFormatting::isLineStartStyleAvailable());
}

int ZoPDFCommentToolFormatting::lineEndStyle() const
{
    return answer<int>(
        endStyle, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.lineEndStyle(); },
        ZoPDFToolFormatting::lineEndStyle());
}

// Start and end share one question to the comment: hasLineEndings decides both.
bool ZoPDFCommentToolFormatting::isLineEndStyleAvailable() const
{
    return answer<bool>(
        endStyleAvailable, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.hasLineEndings(); },
        ZoPDFToolFormatting::isLineEndStyleAvailable());
}

int ZoPDFCommentToolFormatting::icon() const
{
    return answer<int>(
        noteIcon, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.icon(); },
        ZoPDFToolFormatting::icon());
}

bool ZoPDFCommentToolFormatting::isIconAvailable() const
{
    return answer<bool>(
        iconAvailable, [](const ZoPDFCommentInteractable &p_comment) { return p_comment.isIconAvailable(); },
        ZoPDFToolFormatting::isIconAvailable());
}

// The default is looked up for the active tool at the moment of the call, so one automatic stroke
// changes colour from tool to tool.
void ZoPDFCommentToolFormatting::setStrokeColor(int p_type, const QColor &p_color, bool p_useAutomatic)
{
    change([&] { applyTypedColor(stroke, p_type, p_color, p_useAutomatic, defaultCommentColor(tool)); },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setStrokeColor(p_type, p_color, p_useAutomatic); });
}

void ZoPDFCommentToolFormatting::setFillColor(int p_type, const QColor &p_color, bool p_useAutomatic)
{
    change([&] { applyTypedColor(fill, p_type, p_color, p_useAutomatic, Qt::white); },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setFillColor(p_type, p_color, p_useAutomatic); });
}

// The clamp applies to the field only; a selected comment receives the value as given.
void ZoPDFCommentToolFormatting::setStrokeOpacity(double p_opacity)
{
    change([&] { strokeAlpha = clampedOpacity(p_opacity); },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setOpacity(p_opacity); });
}

// A comment has a single opacity, so with the hand tool this sets the same value as
// setStrokeOpacity and the later call wins. For new comments the two stay separate.
void ZoPDFCommentToolFormatting::setFillOpacity(double p_opacity)
{
    change([&] { fillAlpha = clampedOpacity(p_opacity); },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setOpacity(p_opacity); });
}

void ZoPDFCommentToolFormatting::setStrokeWidth(double p_width)
{
    change([&] { width = clampedWidth(p_width); },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setStrokeWidth(p_width); });
}

// Bypasses change, so the width is stored even while the hand tool is active.
void ZoPDFCommentToolFormatting::setEraserWidth(double p_width)
{
    eraser = clampedWidth(p_width);
}

// An empty pattern is stored like any other.
void ZoPDFCommentToolFormatting::setDashPattern(const QVector<float> &p_pattern)
{
    change([&] { dashes = p_pattern; },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setDashPattern(p_pattern); });
}

void ZoPDFCommentToolFormatting::setLineStartStyle(int p_style)
{
    change([&] { startStyle = p_style; },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setLineStartStyle(p_style); });
}

void ZoPDFCommentToolFormatting::setLineEndStyle(int p_style)
{
    change([&] { endStyle = p_style; },
           [&](ZoPDFCommentInteractable &p_comment) { p_comment.setLineEndStyle(p_style); });
}

// The icon number is stored unchecked and kept across tool changes; onToolActivated only switches
// its availability.
void ZoPDFCommentToolFormatting::setIcon(int p_icon)
{
    change([&] { noteIcon = p_icon; }, [&](ZoPDFCommentInteractable &p_comment) { p_comment.setIcon(p_icon); });
}
