// The snapshot tools: a click copies the whole view, or a drag copies the dragged area,
// either clipped to the view or to the page that covers most of it, as an image to the
// clipboard. The area stays framed, with a panel offering to save the image to a file as
// well, until the next press or any change of the view.
#pragma once

#include "view/zopdfsnapshottoolinterface.h"
#include "view/zopdftool.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class ZoPDFSnapshotViewToClipboardTool : public ZoPDFTool, public ZoPDFSnapshotToolInterface
{
    Q_OBJECT

public:
    // Also the mode of the single view's snapshot image and rectangle.
    enum Type
    {
        WholeView = 0,
        AreaInView = 1,
        AreaOnPage = 2
    };

    static constexpr ZoPDFToolId WholeViewTool = 31;
    static constexpr ZoPDFToolId AreaInViewTool = 32;
    static constexpr ZoPDFToolId AreaOnPageTool = 33;
    static ZoPDFToolId toolIdOf(Type p_type) { return WholeViewTool + p_type; }

    ZoPDFSnapshotViewToClipboardTool(Type p_type, ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFSnapshotViewToClipboardTool() override;

    Type type() const { return snapshotType; }
    QImage lastSnapshotImage() const override { return image; }
    // View pixels of the area copied last; null when none is shown.
    QRect lastSnapshotRect() const { return rect; }
    bool isDragging() const { return dragging; }

    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void onViewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses p_causes) override;

private:
    // Copies the area (view pixels) to the clipboard with sound and panel; false when there
    // was nothing to copy or no clipboard.
    bool takeSnapshot(ZoPDFDocumentSingleView *p_view, const QRectF &p_selection);
    // Forgets the drag and the snapshot (the clipboard keeps it), disables saving it and
    // closes its panels.
    void dropSnapshot(ZoPDFDocumentView *p_documentView);
    void clearState();
    static void setSaveEnabled(ZoPDFDocumentView *p_documentView, bool p_enabled);
    static void closePanels(ZoPDFDocumentView *p_documentView);
    static void showCursor(ZoPDFDocumentSingleView *p_view);

    const Type snapshotType;
    bool dragging = false;
    QPoint pressPoint;
    QPoint currentPoint;
    QImage image;
    QRect rect;
};
