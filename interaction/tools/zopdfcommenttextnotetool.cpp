// The text note tool.
#include "interaction/tools/zopdfcommenttextnotetool.h"

#include "pdf/zocursor.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocumentsingleview.h"

#include <QMouseEvent>
#include <QMutexLocker>

#include <algorithm>

// Places a note and its pop-up in a single mouse press, without any drag. The press maps the click
// to the page, moves the anchor to leave room for the icon, creates both annotations under the
// engine lock, then reports them, repaints and hands over to the hand tool. No state is kept
// between events, so the shared finishDrawing() with its reset is not used.
ZoPDFCommentTextNoteTool::ZoPDFCommentTextNoteTool(ZoPDFDocumentView *p_documentView)
    : ZoPDFCommentTool(p_documentView, ToolId)
{
}

ZoPDFCommentTextNoteTool::~ZoPDFCommentTextNoteTool() = default;

// The base class calls this on activation, deactivation and view changes; there is no state to
// clear.
void ZoPDFCommentTextNoteTool::reset()
{
}

void ZoPDFCommentTextNoteTool::applyCursor(ZoPDFDocumentSingleView *p_view)
{
    if (p_view)
        p_view->setCursorLayer(ZoPDFCursorLayers::ToolLayer, ZoCursor(Qt::CrossCursor));
}

ZoPDFCommentTool::PageAnnotation ZoPDFCommentTextNoteTool::annotationInProgress() const
{
    return {nullptr, -1};
}

QPointF ZoPDFCommentTextNoteTool::anchorOnPage(const QPointF &p_point, const QRectF &p_page)
{
    // In the page's own (unrotated) axes, where the icon lies: x to the right, y upwards.
    const double x = std::max(p_page.left(), std::min(p_point.x(), p_page.right() - IconSize));
    // The rectangle's top() is its smallest y, which is the lower edge with y upwards. On a 600 by
    // 800 page from (0, 0), a click at (595, 5) gives the anchor (580, 20).
    const double y = std::max(p_page.top() + IconSize, std::min(p_point.y(), p_page.bottom()));
    return QPointF(x, y);
}

void ZoPDFCommentTextNoteTool::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_event || !isOwnView(p_view) || p_event->button() != Qt::LeftButton)
        return;
    // A note has no outline: the stroke width does not matter, only a visible colour.
    const Formatting formatting = currentFormatting();
    if (formatting.stroke.alpha() <= 0)
        return;
    const int page = p_view->pageAt(p_event->localPos());
    if (page < 0)
        return;
    FPDF_DOCUMENT document = engineDocument();
    if (!document)
        return;
    const QPointF anchor = anchorOnPage(clampedPagePoint(p_view, page, p_event->localPos()), pageRect(p_view, page));
    QList<PageAnnotation> made;
    {
        // The block ends the lock before the reports and the repaint below.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        FPDF_ZOANNOTATION note =
            ZoPDFAnnotationHelper::createNote(document, page, anchor, formatting.stroke, formatting.icon);
        if (note) {
            made << PageAnnotation(note, page);
            // Created after the note, which it is given as its parent; if it fails, the note is
            // still kept and reported alone.
            if (FPDF_ZOANNOTATION popup = ZoPDFAnnotationHelper::createPopup(document, page, note, true, nullptr))
                made << PageAnnotation(popup, page);
            ZoPDFAnnotationHelper::updateAppearance(document, note, false);
        }
    }
    p_event->accept();
    report(ZoPDFChangeReport::Created, made);
    // If no note was made, the list is empty: the page image is not invalidated, neither report is
    // sent and the tool stays active.
    p_view->requestRepaint(true, !made.isEmpty());
    handOver(made);
}
