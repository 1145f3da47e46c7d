// The snapshot tools: taking the snapshot, its frame and panel, and when they go.
#include "interaction/tools/zopdfsnapshotviewtoclipboardtool.h"

#include "app/commands/zocommandids.h"
#include "app/zoapplication.h"
#include "pdf/zocursor.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdfsnapshotdocumentviewoverlaymessagewidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Orange marks the snapshot already taken, blue the drag still going on; alpha 50 of 255 lets the
// page show through the fill.
const QColor SnapshotColour(255, 150, 50, 255);
const QColor SnapshotFill(255, 150, 50, 50);
const QColor DragColour(100, 150, 255, 255);
const QColor DragFill(100, 150, 255, 50);

// The fill is painted first and the brush then cleared, so that drawRect adds just the dotted line
// and does not fill the area again. Pen and brush stay changed; paint() saves and restores the
// painter around its calls.
void paintFrame(QPainter *p_painter, const QRect &p_rect, const QColor &p_fill, const QColor &p_line)
{
    p_painter->fillRect(p_rect, p_fill);
    p_painter->setPen(QPen(p_line, 2.0, Qt::DotLine));
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawRect(QRectF(p_rect));
}

} // namespace

ZoPDFSnapshotViewToClipboardTool::ZoPDFSnapshotViewToClipboardTool(Type p_type, ZoPDFDocumentView *p_documentView)
    : ZoPDFTool(toolIdOf(p_type), p_documentView), snapshotType(p_type)
{
}

ZoPDFSnapshotViewToClipboardTool::~ZoPDFSnapshotViewToClipboardTool() = default;

// The view is passed in because the callers do not all mean the same one: on deactivation it comes
// from the single view. Null is accepted and does nothing.
void ZoPDFSnapshotViewToClipboardTool::setSaveEnabled(ZoPDFDocumentView *p_documentView, bool p_enabled)
{
    if (p_documentView)
        p_documentView->commandManager()->setCommandEnabled(ZoCommandIds::SaveSnapshotToFile, p_enabled);
}

void ZoPDFSnapshotViewToClipboardTool::closePanels(ZoPDFDocumentView *p_documentView)
{
    if (!p_documentView)
        return;
    // Panels are found as direct children of the view, which is the parent takeSnapshot() gives
    // them, so no pointer to a panel is kept here.
    const auto panels = p_documentView->findChildren<ZoPDFSnapshotDocumentViewOverlayMessageWidget *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (ZoPDFSnapshotDocumentViewOverlayMessageWidget *panel : panels) {
        // A closed panel is only waiting to be deleted.
        if (!panel->isHidden())
            panel->close();
    }
}

void ZoPDFSnapshotViewToClipboardTool::showCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(QStringLiteral("snapshotView")));
}

// Resets the tool's own fields and nothing outside it; dropSnapshot() is this plus the save
// command and the panels.
void ZoPDFSnapshotViewToClipboardTool::clearState()
{
    dragging = false;
    pressPoint = QPoint();
    currentPoint = QPoint();
    image = QImage();
    rect = QRect();
}

void ZoPDFSnapshotViewToClipboardTool::dropSnapshot(ZoPDFDocumentView *p_documentView)
{
    clearState();
    setSaveEnabled(p_documentView, false);
    closePanels(p_documentView);
}

bool ZoPDFSnapshotViewToClipboardTool::takeSnapshot(ZoPDFDocumentSingleView *p_view, const QRectF &p_selection)
{
    QImage taken = p_view->snapshotImage(snapshotType, p_selection);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Nothing has been changed up to here, so a failed snapshot leaves the fields, command and
    // panels as the caller set them.
    if (taken.isNull() || !clipboard)
        return false;
    clipboard->setImage(taken, QClipboard::Clipboard);
    image = taken;
    // The frame is asked for with the same type and selection as the image, so that it surrounds
    // what was copied.
    rect = p_view->snapshotRect(snapshotType, p_selection);
    setSaveEnabled(documentView(), true);
    if (ZoApplication *application = ZoApplication::instance())
        application->playSound(ZoApplication::SoundSnapshot);
    if (ZoPDFDocumentView *view = documentView()) {
        // The old panels go before the new one is made, otherwise this call would close the new
        // one too.
        closePanels(view);
        view->showPreparedOverlayMessage(new ZoPDFSnapshotDocumentViewOverlayMessageWidget(view));
    }
    return true;
}

void ZoPDFSnapshotViewToClipboardTool::onActivated()
{
    showCursor(currentSingleView());
}

void ZoPDFSnapshotViewToClipboardTool::onDeactivated()
{
    ZoPDFDocumentSingleView *view = currentSingleView();
    dropSnapshot(view ? view->documentView() : documentView());
    if (view)
        view->requestRepaint();
}

void ZoPDFSnapshotViewToClipboardTool::onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView,
                                                           ZoPDFDocumentSingleView *p_newView)
{
    // The fields are cleared even while the tool is inactive, but the save command and the panels
    // are shared by the snapshot tools, so an inactive one leaves them alone.
    clearState();
    if (p_oldView)
        p_oldView->requestRepaint();
    if (!isActive() || !p_newView)
        return;
    setSaveEnabled(p_newView->documentView(), false);
    closePanels(p_newView->documentView());
    showCursor(p_newView);
}

void ZoPDFSnapshotViewToClipboardTool::enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event)
{
    if (p_event)
        showCursor(p_view);
}

void ZoPDFSnapshotViewToClipboardTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || p_event->button() != Qt::LeftButton)
        return;
    closePanels(documentView());
    image = QImage();
    rect = QRect();
    // The whole view needs no drag and is copied on the press. A failure returns false and so
    // disables saving, which success has already enabled.
    if (snapshotType == WholeView) {
        setSaveEnabled(documentView(), takeSnapshot(p_view, QRectF()));
    } else {
        dragging = true;
        pressPoint = currentPoint = p_event->pos();
        setSaveEnabled(documentView(), false);
    }
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFSnapshotViewToClipboardTool::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !dragging || !(p_event->buttons() & Qt::LeftButton))
        return;
    currentPoint = p_event->pos();
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFSnapshotViewToClipboardTool::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !p_view || p_view != currentSingleView() || !dragging)
        return;
    currentPoint = p_event->pos();
    // A press and release on the same point copies nothing. Normalizing allows a drag in any
    // direction: from (200, 150) to (80, 40) gives the area at (80, 40), 120 wide and 110 high.
    if (currentPoint != pressPoint)
        takeSnapshot(p_view, QRectF(QPointF(pressPoint), QPointF(currentPoint)).normalized());
    dragging = false;
    pressPoint = QPoint();
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFSnapshotViewToClipboardTool::onViewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses)
{
    // The frame is in view pixels and would surround other content after a scroll or zoom, so the
    // snapshot is dropped. A running drag goes on, since the press has emptied the rectangle.
    if (rect.isNull() || rect.isEmpty())
        return;
    dropSnapshot(documentView());
    if (p_view)
        p_view->requestRepaint();
}

void ZoPDFSnapshotViewToClipboardTool::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || p_view != currentSingleView())
        return;
    p_painter->save();
    if (!rect.isNull() && !rect.isEmpty())
        paintFrame(p_painter, rect, SnapshotFill, SnapshotColour);
    if (dragging) {
        // The dragged area passes through the same clipping as the final snapshot, so the blue
        // frame shows beforehand what the release will copy.
        const QRect area =
            p_view->snapshotRect(snapshotType, QRectF(QPointF(pressPoint), QPointF(currentPoint)).normalized());
        if (!area.isNull() && !area.isEmpty())
            paintFrame(p_painter, area, DragFill, DragColour);
    }
    p_painter->restore();
}
