// A stamp comment under the hand tool: moved, resized with eight grips and turned with a
// ninth. A stamp whose appearance this program wrote starts with a private prefix that
// records its size and placement; such a stamp is transformed exactly by rewriting that
// matrix, its drawing left as it is. Any other stamp is only moved and resized through its
// Rect, its appearance untouched.
#pragma once

#include "interaction/zopdfcommentinteractable.h"
#include "interaction/zopdfstampinfo.h"

#include <QPolygonF>

class ZoPDFCommentStampInteractable : public ZoPDFCommentInteractable
{
    Q_OBJECT

public:
    ZoPDFCommentStampInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation, int p_pageIndex);
    ~ZoPDFCommentStampInteractable() override;

    void beginHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                         Qt::KeyboardModifiers p_modifiers) override;
    // Lays the grips out for the resize or turn; the document is not touched.
    void moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle, const QPointF &p_dragStart,
                        const QPointF &p_previousPos, Qt::KeyboardModifiers p_modifiers) override;
    void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                       Qt::KeyboardModifiers p_modifiers) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active) override;
    void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint) override;
    void rebuildHandles() override;

    // Page space: top left, bottom left, bottom right, top right of the stamp as placed.
    // p_hasInfo tells whether they come from the prefix (else from Rect).
    QPolygonF stampCorners(bool *p_hasInfo = nullptr) const;
    // Writes the grips, shifted by the running move, into the document and dates the stamp;
    // false when nothing was written.
    bool applyHandles();
    bool readStampInfo(ZoPDFStampInfo &p_info) const;
    // Rewrites the prefix of the appearance last read into p_info with p_transform, keeping
    // the drawing byte for byte, and fits Rect and the appearance box to the new place.
    bool writeStampInfo(const ZoPDFStampInfo &p_info, const QTransform &p_transform);

    // The prefix of an appearance text, or false when it does not start with one.
    static bool parseStampInfo(const QString &p_text, ZoPDFStampInfo &p_info);
    // The prefix line, line feed included.
    static QString stampPrefix(int p_width, int p_height, const QTransform &p_transform);
    // The appearance text p_text (whose prefix p_info describes) with the prefix for
    // p_transform; empty when the drawing cannot be kept.
    static QString rewrittenAppearance(const QString &p_text, const ZoPDFStampInfo &p_info,
                                       const QTransform &p_transform);
    // The stamp's own frame of the given size: its corners in the order of stampCorners.
    static QPolygonF frameCorners(double p_width, double p_height);

private:
    void placeGrips(const QPolygonF &p_corners);
    void setGrips(const QList<ZoPDFInteractableHandle> &p_grips);

    // Page space: the fixed grip of a resize.
    QPointF anchor;
};
