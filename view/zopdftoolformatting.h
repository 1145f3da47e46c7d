// The base of the formattings a tool manager keeps beside its tools (the comment formatting
// under key 0). It learns of every tool activation, so that it can adjust what applies to
// the tool now active, and it is what the formatting commands and the ribbon's publication
// talk to: the comment formatting above this layer answers for the active comment tool or
// the selected comment. The base answers as a formatting with nothing to format: every
// value is its fallback, nothing is available and the setters change nothing.
#pragma once

#include "app/zopdftypedcolor.h"
#include "view/zopdftool.h"

#include <QColor>
#include <QVector>

class ZoPDFDocumentView;

class ZoPDFToolFormatting
{
public:
    // p_documentView outlives the formatting (its tool manager owns it); null for a
    // formatting not bound to a view.
    explicit ZoPDFToolFormatting(ZoPDFDocumentView *p_documentView = nullptr);
    virtual ~ZoPDFToolFormatting();

    ZoPDFDocumentView *documentView() const { return view; }

    // Told only when the activation changed the active tool.
    virtual void onActiveToolChanged(ZoPDFToolId p_oldToolId, ZoPDFToolId p_newToolId);
    // Told after every activation request that changed something, with the tool now active
    // (-1 when the id named no tool).
    virtual void onToolActivated(ZoPDFToolId p_toolId);

    virtual ZoPDFTypedColor strokeColor() const;
    // The OR of the ZoPDFColorType values the stroke may take; 0 when it has no colour.
    virtual int strokeColorPossibleTypes() const;
    // What is drawn: the colour with the opacity as alpha, transparent for type None.
    virtual QColor effectiveStrokeColor() const;
    virtual double strokeOpacity() const;
    virtual bool isStrokeOpacityAvailable() const;
    virtual ZoPDFTypedColor fillColor() const;
    virtual int fillColorPossibleTypes() const;
    virtual QColor effectiveFillColor() const;
    virtual bool isFillOpacityAvailable() const;
    virtual double strokeWidth() const;
    virtual bool isStrokeWidthAvailable() const;
    virtual double eraserWidth() const;
    virtual bool isEraserWidthAvailable() const;
    virtual QVector<float> dashPattern() const;
    virtual bool isDashPatternAvailable() const;
    virtual int lineStartStyle() const;
    virtual bool isLineStartStyleAvailable() const;
    virtual int lineEndStyle() const;
    virtual bool isLineEndStyleAvailable() const;
    // A note icon index, 0 .. 15.
    virtual int icon() const;
    virtual bool isIconAvailable() const;

    // Type 0 changes nothing. With p_useAutomatic, type Automatic means the default colour
    // of the comment kind (white for a fill) rather than p_color.
    virtual void setStrokeColor(int p_type, const QColor &p_color, bool p_useAutomatic);
    virtual void setFillColor(int p_type, const QColor &p_color, bool p_useAutomatic);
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

private:
    ZoPDFDocumentView *view;
};
