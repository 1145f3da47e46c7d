// The note window of one comment: a PDF Popup annotation together with the comment it belongs
// to. It is no widget: it keeps where it lies in each single view that painted it and a
// cached picture of itself, which its manager draws over the page, and it turns the mouse
// into moves, resizes and closing. Everything it shows lives in the PDF.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zocursor.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QMouseEvent;
class QPainter;
class QTextDocument;
class QTimer;
class ZoPDFDocumentSingleView;

class ZoPDFCommentPopup : public QObject
{
    Q_OBJECT

public:
    // The parts of the picture, each a rectangle in the pop-up's own pixels and in the single
    // view's.
    enum Part
    {
        Frame = 0,
        TextArea,
        CloseBox,
        IconBox,
        TitleRow,
        DateRow,
        BottomLeftSquare,
        ResizeGrip,
        PartCount
    };

    // Where the pop-up lies in one single view, from that view's last paint; all invalid
    // before it painted the pop-up.
    struct Geometry
    {
        QRectF local[PartCount];
        QRectF widget[PartCount];
        // The comment's rectangle in the view's pixels; kept from before when the pop-up has
        // no parent.
        QRectF parent;

        QRectF body() const { return widget[Frame]; }
        QRectF textArea() const { return widget[TextArea]; }
    };

    // The smallest body a resize leaves, in view pixels.
    static constexpr double MinimumSize = 50.0;
    // The pause after the last edit before the text is committed.
    static constexpr int TextCommitDelay = 1000;

    // The handles are the document's and stay valid while the annotations exist; the
    // manager drops the pop-up before they go.
    ZoPDFCommentPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_parent, int p_pageIndex);
    ~ZoPDFCommentPopup() override;

    FPDF_ZOANNOTATION popupAnnotation() const { return popup; }
    FPDF_ZOANNOTATION parentAnnotation() const { return parent; }
    int pageIndex() const { return page; }
    bool isCurrent() const { return current; }
    bool isHovered() const { return hovered; }
    bool isHighlighted() const { return highlighted; }
    bool isDirty() const { return dirty; }
    ZoCursor requiredCursor() const { return cursor; }
    // The geometry of p_view's last paint.
    Geometry rectangles(const QObject *p_view) const;
    // A single view that goes away leaves nothing behind; only its address is used, as it
    // may be half destroyed.
    void forgetView(const QObject *p_view);

    // Only the manager calls it.
    void setCurrent(bool p_current) { current = p_current; }

    bool isOpen() const;
    // Writes the Open flag and nothing else: the document is not marked modified and nothing
    // is repainted.
    void setOpen(bool p_open);
    bool isNotePopup() const;

    // The comment's text; *p_rich says whether it is rich text (markup) or plain contents.
    QString contents(bool *p_rich = nullptr) const;
    // The comment text put into p_document as the pop-up shows it.
    void loadContents(QTextDocument *p_document) const;
    QString modificationDateText() const;
    QString subject() const;
    QString author() const;
    // The colour of the frame; yellow without a colour entry.
    QColor color() const;

    // RC, Contents and M of the comment (of the Popup when there is no comment parent).
    void writeText(const QString &p_plainText, const QString &p_richText);
    void markDirty() { dirty = true; }
    bool isTextTimerActive() const;
    // Drops a pending commit without writing.
    void stopTextTimer();
    // Every edit restarts the pause after which the text is committed.
    void onTextEdited();

    void updateGeometry(ZoPDFDocumentSingleView *p_view);
    void updateHighlight(ZoPDFDocumentSingleView *p_view);
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter);
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);

    // The picture as painted: for tests and for anyone who shows the pop-up elsewhere.
    const QPixmap &picture() const { return pixmap; }

    // The sixteen note icons in the order of the note icon names.
    static const QList<QPixmap> &noteIcons();

signals:
    void sRequestFocus(ZoPDFCommentPopup *p_sender);
    void sRequiredCursorChanged(ZoCursor p_newCursor);
    void sTextChangedDelayed(ZoPDFCommentPopup *p_sender);

public slots:
    void onTextChangedDelayed();

private:
    // The annotation each displayed value comes from: the comment when it is one that has
    // the key, else the Popup.
    FPDF_ZOANNOTATION sourceOf(const char *p_key) const;
    FPDF_ZOANNOTATION textSource() const;
    bool hasCommentParent() const;
    // The local rectangles of a body of that size.
    static void layoutParts(double p_width, double p_height, bool p_note, Geometry *p_geometry);
    void setRequiredCursor(const ZoCursor &p_cursor);
    void render();
    void paintConnector(QPainter *p_painter, const QRectF &p_parent, const QRectF &p_body, const QColor &p_color);
    // Marks the document of p_view's document view modified.
    static void markModified(ZoPDFDocumentSingleView *p_view);
    void resetDrag();

    FPDF_DOCUMENT document;
    FPDF_ZOANNOTATION popup;
    FPDF_ZOANNOTATION parent;
    int page;
    bool current = false;
    bool hovered = false;
    bool highlighted = false;
    // Per single view, so that in a split view hits and the editor use the geometry of the
    // view they belong to.
    QHash<const QObject *, Geometry> geometries;
    bool dragging = false;
    // The view the drag runs in; its geometry is the drag's.
    const QObject *dragView = nullptr;
    double pressX = 0.0;
    double pressY = 0.0;
    QPointF startTopLeft;
    QSizeF startSize;
    bool resizing = false;
    bool pressedInBottomLeftSquare = false;
    QPixmap pixmap;
    bool dirty = true;
    QColor renderedColor;
    ZoCursor cursor;
    std::unique_ptr<QTimer> textTimer;
};
