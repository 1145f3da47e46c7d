// A comment formatting for tests of what the view and the ribbon do with one: it keeps
// whatever it is given, every part available as the test says, with no tool rules.
#pragma once

#include "view/zopdftoolformatting.h"

namespace ZoViewTest {

// Setters store and getters return the same public fields, so a test can prepare a state directly
// and read back what the code under test wrote. Nothing is validated or signalled.
class KeptFormatting : public ZoPDFToolFormatting
{
public:
    ZoPDFTypedColor stroke;
    // Which colour types are possible is set by the test alone; setStrokeColor() stores a type
    // even if it is not among them.
    int strokeTypes = 0;
    ZoPDFTypedColor fill = {ZoPDFColorTypeNone, Qt::white};
    int fillTypes = 0;
    // One value serves stroke and fill: both opacity setters write it, so the last call wins.
    // Setting the fill to 0.5 makes strokeOpacity() return 0.5 too.
    double opacity = 1.0;
    // Availability starts off for every part, so a test switches on just those it needs. It does
    // not guard the setters: a value is stored even while its part is unavailable.
    bool opacityAvailable = false;
    bool fillOpacityAvailable = false;
    double width = 2.0;
    bool widthAvailable = false;
    double eraser = 5.0;
    bool eraserAvailable = false;
    QVector<float> dashes;
    bool dashesAvailable = false;
    int startStyle = 0;
    bool startStyleAvailable = false;
    int endStyle = 0;
    bool endStyleAvailable = false;
    int noteIcon = 9;
    bool iconAvailable = false;

    ZoPDFTypedColor strokeColor() const override { return stroke; }
    int strokeColorPossibleTypes() const override { return strokeTypes; }
    double strokeOpacity() const override { return opacity; }
    bool isStrokeOpacityAvailable() const override { return opacityAvailable; }
    ZoPDFTypedColor fillColor() const override { return fill; }
    int fillColorPossibleTypes() const override { return fillTypes; }
    bool isFillOpacityAvailable() const override { return fillOpacityAvailable; }
    double strokeWidth() const override { return width; }
    bool isStrokeWidthAvailable() const override { return widthAvailable; }
    double eraserWidth() const override { return eraser; }
    bool isEraserWidthAvailable() const override { return eraserAvailable; }
    QVector<float> dashPattern() const override { return dashes; }
    bool isDashPatternAvailable() const override { return dashesAvailable; }
    int lineStartStyle() const override { return startStyle; }
    bool isLineStartStyleAvailable() const override { return startStyleAvailable; }
    int lineEndStyle() const override { return endStyle; }
    bool isLineEndStyleAvailable() const override { return endStyleAvailable; }
    int icon() const override { return noteIcon; }
    bool isIconAvailable() const override { return iconAvailable; }

    // The unnamed bool is ignored in both colour setters, so a test cannot see what was passed for
    // it. Type and colour are replaced together.
    void setStrokeColor(int p_type, const QColor &p_color, bool) override { stroke = {p_type, p_color}; }
    void setFillColor(int p_type, const QColor &p_color, bool) override { fill = {p_type, p_color}; }
    void setStrokeOpacity(double p_opacity) override { opacity = p_opacity; }
    void setFillOpacity(double p_opacity) override { opacity = p_opacity; }
    void setStrokeWidth(double p_width) override { width = p_width; }
    void setEraserWidth(double p_width) override { eraser = p_width; }
    void setDashPattern(const QVector<float> &p_pattern) override { dashes = p_pattern; }
    void setLineStartStyle(int p_style) override { startStyle = p_style; }
    void setLineEndStyle(int p_style) override { endStyle = p_style; }
    void setIcon(int p_icon) override { noteIcon = p_icon; }
};

} // namespace ZoViewTest
