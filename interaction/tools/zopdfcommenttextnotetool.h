// The text note tool: a click on a page places a note there with its pop-up open, kept on
// the page with room for its icon.
#pragma once

#include "interaction/tools/zopdfcommenttool.h"

class ZoPDFCommentTextNoteTool : public ZoPDFCommentTool
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId ToolId = 29;
    // The note's icon reaches this far right of and below its anchor.
    static constexpr double IconSize = 20.0;

    explicit ZoPDFCommentTextNoteTool(ZoPDFDocumentView *p_documentView);
    ~ZoPDFCommentTextNoteTool() override;

    // The anchor of a note placed at p_point (page space) on a page occupying p_page: the
    // icon below and right of it stays on the page.
    static QPointF anchorOnPage(const QPointF &p_point, const QRectF &p_page);

    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void reset() override;
    void applyCursor(ZoPDFDocumentSingleView *p_view) override;
    PageAnnotation annotationInProgress() const override;
};
