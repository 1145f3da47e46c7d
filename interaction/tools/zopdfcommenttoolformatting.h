// The formatting with which the comment tools of one document view draw new comments, and
// which of its parts apply to the tool now active. All comment tools share the values: a
// colour, opacity or width chosen for one stays when the user switches to another; only
// what is available and the automatic colours follow the tool. While the hand tool is
// active it stands for the formatting of the selected comment instead.
#pragma once

#include "view/zopdftoolformatting.h"

class ZoPDFCommentInteractable;

class ZoPDFCommentToolFormatting : public ZoPDFToolFormatting
{
public:
    explicit ZoPDFCommentToolFormatting(ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFCommentToolFormatting() override;

    // The default colour of the kind of comment a tool makes (black for tools that make no
    // comment).
    static QColor defaultCommentColor(ZoPDFToolId p_toolId);

    // The last activated tool; -1 before the first activation.
    ZoPDFToolId toolId() const { return tool; }

    void onToolActivated(ZoPDFToolId p_toolId) override;

    ZoPDFTypedColor strokeColor() const override;
    int strokeColorPossibleTypes() const override;
    QColor effectiveStrokeColor() const override;
    double strokeOpacity() const override;
    bool isStrokeOpacityAvailable() const override;
    ZoPDFTypedColor fillColor() const override;
    int fillColorPossibleTypes() const override;
    QColor effectiveFillColor() const override;
    bool isFillOpacityAvailable() const override;
    double strokeWidth() const override;
    bool isStrokeWidthAvailable() const override;
    double eraserWidth() const override;
    bool isEraserWidthAvailable() const override;
    QVector<float> dashPattern() const override;
    bool isDashPatternAvailable() const override;
    int lineStartStyle() const override;
    bool isLineStartStyleAvailable() const override;
    int lineEndStyle() const override;
    bool isLineEndStyleAvailable() const override;
    int icon() const override;
    bool isIconAvailable() const override;

    void setStrokeColor(int p_type, const QColor &p_color, bool p_useAutomatic) override;
    void setFillColor(int p_type, const QColor &p_color, bool p_useAutomatic) override;
    void setStrokeOpacity(double p_opacity) override;
    void setFillOpacity(double p_opacity) override;
    void setStrokeWidth(double p_width) override;
    void setEraserWidth(double p_width) override;
    void setDashPattern(const QVector<float> &p_pattern) override;
    void setLineStartStyle(int p_style) override;
    void setLineEndStyle(int p_style) override;
    void setIcon(int p_icon) override;

private:
    // The hand tool is active: the selected comment is formatted, not new ones.
    bool formatsSelection() const { return tool == ZoPDFTool::HandTool; }
    // The interaction manager's current object when it is a comment; null otherwise.
    ZoPDFCommentInteractable *selectedComment() const;
    // The field while a comment tool is active; with the hand tool the selected comment's
    // value, or the fallback without one.
    template <class T, class Read>
    T answer(const T &p_field, Read p_fromComment, const T &p_fallback) const;
    // Applies to the fields while a comment tool is active, else to the selected comment.
    template <class Write, class Change>
    void change(Write p_toFields, Change p_toComment);

    ZoPDFToolId tool = ZoPDFTool::NoTool;
    int strokeTypes = ZoPDFColorTypeAutomatic | ZoPDFColorTypeGiven;
    ZoPDFTypedColor stroke = {ZoPDFColorTypeAutomatic, Qt::black};
    bool strokeOpacityAvailable = true;
    double strokeAlpha = 1.0;
    int fillTypes = ZoPDFColorTypeNone | ZoPDFColorTypeGiven;
    ZoPDFTypedColor fill = {ZoPDFColorTypeNone, Qt::white};
    bool fillOpacityAvailable = true;
    double fillAlpha = 1.0;
    bool strokeWidthAvailable = true;
    double width = 2.0;
    bool eraserWidthAvailable = true;
    double eraser = 5.0;
    bool dashesAvailable = false;
    QVector<float> dashes;
    bool startStyleAvailable = false;
    int startStyle = 0;
    bool endStyleAvailable = false;
    int endStyle = 0;
    bool iconAvailable = false;
    int noteIcon = 9;
};
