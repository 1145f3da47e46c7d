// The renderer of a view whose pages render on its own worker thread: the paint never
// renders a page. It paints placeholders (white pages with the newest cached image of each
// stretched over them), queues one job per visible page part, and draws each finished image
// into the pixmap when the worker hands it over.
#pragma once

#include "view/zopdfasyncpagerenderer.h"
#include "view/zopdfviewrenderer.h"

class ZoPDFViewAsyncRenderer : public ZoPDFViewRenderer
{
    Q_OBJECT

public:
    explicit ZoPDFViewAsyncRenderer(ZoPDFDocumentSingleViewBase *p_view);
    // Stops the worker first: returns once the render in progress has ended.
    ~ZoPDFViewAsyncRenderer() override;

    void viewChanged(int p_cause) override;

    void renderView(QPainter *p_painter);

    ZoPDFAsyncPageRenderer *asyncPageRenderer() { return &pageRenderer; }

public slots:
    void onAsyncRenderJobFinished(ZoPDFAsyncPageRenderer::RenderJob p_currentGroupResults);
    // Jobs that rendered nothing while rendering was suspended are queued again.
    void onRenderingResumed();

protected:
    bool renderPixmap(QPainter *p_painter) override;

private:
    ZoPDFAsyncPageRenderer pageRenderer;
    bool renderAgainAfterSuspension = false;
};
