// The formatting base: nothing to adjust, nothing to format.
#include "view/zopdftoolformatting.h"

// Gives neutral answers to formatting queries, so that callers need no special case when there is
// nothing to format. Values and availability are separate: a getter returns a usable fallback
// while the matching availability query answers false, so a caller must test availability, not the
// value, to learn whether a property applies. The setters drop their input, so a getter returns
// the same value after any of them.
ZoPDFToolFormatting::ZoPDFToolFormatting(ZoPDFDocumentView *p_documentView) : view(p_documentView)
{
}

ZoPDFToolFormatting::~ZoPDFToolFormatting() = default;

void ZoPDFToolFormatting::onActiveToolChanged(ZoPDFToolId, ZoPDFToolId)
{
}

void ZoPDFToolFormatting::onToolActivated(ZoPDFToolId)
{
}

ZoPDFTypedColor ZoPDFToolFormatting::strokeColor() const
{
    return {ZoPDFColorTypeGiven, Qt::black};
}

// No type flag is set, so even ZoPDFColorTypeGiven, the type strokeColor() reports, is not offered
// as a choice.
int ZoPDFToolFormatting::strokeColorPossibleTypes() const
{
    return 0;
}

// Agrees with strokeColor() at strokeOpacity() 1.0. Nothing derives one from the others, so a
// subclass that overrides one has to keep the three in step.
QColor ZoPDFToolFormatting::effectiveStrokeColor() const
{
    return Qt::black;
}

double ZoPDFToolFormatting::strokeOpacity() const
{
    return 1.0;
}

bool ZoPDFToolFormatting::isStrokeOpacityAvailable() const
{
    return false;
}

ZoPDFTypedColor ZoPDFToolFormatting::fillColor() const
{
    return {ZoPDFColorTypeGiven, Qt::black};
}

int ZoPDFToolFormatting::fillColorPossibleTypes() const
{
    return 0;
}

QColor ZoPDFToolFormatting::effectiveFillColor() const
{
    return Qt::black;
}

bool ZoPDFToolFormatting::isFillOpacityAvailable() const
{
    return false;
}

double ZoPDFToolFormatting::strokeWidth() const
{
    return 2.0;
}

bool ZoPDFToolFormatting::isStrokeWidthAvailable() const
{
    return false;
}

double ZoPDFToolFormatting::eraserWidth() const
{
    return 0.0;
}

bool ZoPDFToolFormatting::isEraserWidthAvailable() const
{
    return false;
}

QVector<float> ZoPDFToolFormatting::dashPattern() const
{
    return {};
}

bool ZoPDFToolFormatting::isDashPatternAvailable() const
{
    return false;
}

int ZoPDFToolFormatting::lineStartStyle() const
{
    return 0;
}

bool ZoPDFToolFormatting::isLineStartStyleAvailable() const
{
    return false;
}

int ZoPDFToolFormatting::lineEndStyle() const
{
    return 0;
}

bool ZoPDFToolFormatting::isLineEndStyleAvailable() const
{
    return false;
}

// Inside the 0 .. 15 index range, although isIconAvailable() is false.
int ZoPDFToolFormatting::icon() const
{
    return 9;
}

bool ZoPDFToolFormatting::isIconAvailable() const
{
    return false;
}

void ZoPDFToolFormatting::setStrokeColor(int, const QColor &, bool)
{
}

void ZoPDFToolFormatting::setFillColor(int, const QColor &, bool)
{
}

void ZoPDFToolFormatting::setStrokeOpacity(double)
{
}

// The interface has no getter for the fill opacity alone; it shows as the alpha of
// effectiveFillColor().
void ZoPDFToolFormatting::setFillOpacity(double)
{
}

void ZoPDFToolFormatting::setStrokeWidth(double)
{
}

void ZoPDFToolFormatting::setEraserWidth(double)
{
}

void ZoPDFToolFormatting::setDashPattern(const QVector<float> &)
{
}

void ZoPDFToolFormatting::setLineStartStyle(int)
{
}

void ZoPDFToolFormatting::setLineEndStyle(int)
{
}

void ZoPDFToolFormatting::setIcon(int)
{
}
