// The formatting that comment tools give new comments, or that the selected comment takes
// while the hand tool is active: colours with their types, opacity, widths, dash pattern,
// line endings and the note icon, each with whether it applies to the current tool or
// selection. The tools above the view layer derive from this and apply the setters to
// their own settings; the base only keeps the values, which is what a view without comment
// tools shows.
#pragma once

#include "view/zopdftoolformatting.h"

#include <QColor>
#include <QVector>

class ZoPDFCommentToolFormatting : public ZoPDFToolFormatting
{
public:
    // Colour types, also OR-ed as the allowed types of a colour.
    enum ColorType
    {
        ColorUnchanged = 0,
        ColorNone = 1,
        ColorAutomatic = 2,
        ColorGiven = 4
    };

    // Everything the getters answer; nothing applies in a fresh record.
    struct Values
    {
        int strokeColorType = ColorGiven;
        QColor strokeColor = Qt::black;
        int possibleStrokeColorTypes = 0;
        int fillColorType = ColorNone;
        QColor fillColor = Qt::white;
        int possibleFillColorTypes = 0;
        double opacity = 1.0;
        bool opacityApplies = false;
        bool fillOpacityApplies = false;
        double strokeWidth = 2.0;
        bool strokeWidthApplies = false;
        double eraserWidth = 2.0;
        bool eraserWidthApplies = false;
        QVector<float> dashPattern;
        bool dashPatternApplies = false;
        int lineStartStyle = 0;
        bool lineStartStyleApplies = false;
        int lineEndStyle = 0;
        bool lineEndStyleApplies = false;
        int icon = 0;
        bool iconApplies = false;
    };

    explicit ZoPDFCommentToolFormatting(ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFCommentToolFormatting() override;

    virtual int strokeColorType() const { return values.strokeColorType; }
    virtual QColor strokeColor() const { return values.strokeColor; }
    virtual int possibleStrokeColorTypes() const { return values.possibleStrokeColorTypes; }
    virtual int fillColorType() const { return values.fillColorType; }
    virtual QColor fillColor() const { return values.fillColor; }
    virtual int possibleFillColorTypes() const { return values.possibleFillColorTypes; }
    virtual double opacity() const { return values.opacity; }
    virtual bool opacityApplies() const { return values.opacityApplies; }
    virtual bool fillOpacityApplies() const { return values.fillOpacityApplies; }
    virtual double strokeWidth() const { return values.strokeWidth; }
    virtual bool strokeWidthApplies() const { return values.strokeWidthApplies; }
    virtual double eraserWidth() const { return values.eraserWidth; }
    virtual bool eraserWidthApplies() const { return values.eraserWidthApplies; }
    virtual QVector<float> dashPattern() const { return values.dashPattern; }
    virtual bool dashPatternApplies() const { return values.dashPatternApplies; }
    virtual int lineStartStyle() const { return values.lineStartStyle; }
    virtual bool lineStartStyleApplies() const { return values.lineStartStyleApplies; }
    virtual int lineEndStyle() const { return values.lineEndStyle; }
    virtual bool lineEndStyleApplies() const { return values.lineEndStyleApplies; }
    virtual int icon() const { return values.icon; }
    virtual bool iconApplies() const { return values.iconApplies; }

    // Type 0 changes nothing; with p_useKindDefault type 2 means the comment kind's default
    // colour (for a fill with p_useWhite: white).
    virtual void setStrokeColor(int p_type, const QColor &p_color, bool p_useKindDefault);
    virtual void setFillColor(int p_type, const QColor &p_color, bool p_useWhite);
    // Clamped to 0 .. 1.
    virtual void setStrokeOpacity(double p_opacity);
    virtual void setFillOpacity(double p_opacity);
    // 0 for values of 0 or less.
    virtual void setStrokeWidth(double p_width);
    virtual void setEraserWidth(double p_width);
    virtual void setDashPattern(const QVector<float> &p_pattern);
    virtual void setLineStartStyle(int p_style);
    virtual void setLineEndStyle(int p_style);
    virtual void setIcon(int p_icon);

    const Values &currentValues() const { return values; }
    void setValues(const Values &p_values) { values = p_values; }

protected:
    Values values;
};
