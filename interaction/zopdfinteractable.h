// The base of the objects laid over comments and links while the hand tool is active: the
// selection state the interaction manager gives it, the handles the user drags, the offset
// of a running move and the cursor it asks for. It paints the selection decoration, turns
// left drags on its handles into handle drags, and declares what the manager asks of every
// interactable. Held by shared pointers; two of them stand for the same thing only when
// isSame says so, never by pointer identity.
#pragma once

#include "interaction/zopdfinteractablehandle.h"
#include "pdf/zocursor.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariant>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QVector2D;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;
class ZoReportExtraInfos;

class ZoPDFInteractable : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        NotSelected = 0,
        // Selected, and the one that gets input first.
        Current = 1,
        Selected = 2
    };

    // Grips of a rectangle that can be resized and rotated (gripPoints).
    static constexpr int GripCount = 11;
    static constexpr int RotateGrip = 8;

    // p_documentView outlives its interactables (its interaction manager holds them).
    ZoPDFInteractable(ZoPDFDocumentView *p_documentView, int p_pageIndex);
    ~ZoPDFInteractable() override;

    // Only the interaction manager calls this; onStateChanged hears of real changes only.
    void setState(int p_newState, const QVariant &p_info);
    int state() const { return selectionState; }
    // Emits sRequiredCursorChanged on a real change.
    void setCursor(const ZoCursor &p_cursor);
    ZoCursor cursor() const { return requiredCursor; }
    ZoPDFDocumentView *documentView() const { return view; }
    int pageIndex() const { return page; }
    bool isMoving() const { return moving; }
    // Page space.
    QPointF moveOffset() const { return offset; }
    const QList<ZoPDFInteractableHandle> &handles() const { return handleList; }
    // Index into handles of the handle being dragged, -1 when none.
    int draggedHandleIndex() const { return handleDrag ? handleIdx : -1; }

    // The 11 grips of a rectangle from its origin p_origin (page space) along the width and
    // height directions: corners and edge middles round the rectangle, the rotate grip 10
    // page units outside the middle of the edge from the origin along the width, and two
    // hidden grips closing the outline. Indexes are p_rectangle * 11 + grip.
    static QList<ZoPDFInteractableHandle> gripPoints(const QPointF &p_origin, const QVector2D &p_widthDirection,
                                                     const QVector2D &p_heightDirection, double p_width,
                                                     double p_height, int p_rectangle = 0);

    // p_info is what the manager passed to setState.
    virtual void onStateChanged(int p_oldState, int p_newState, const QVariant &p_info);
    // The handle's pos is already the new position when moveHandleDrag runs.
    virtual void beginHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                 Qt::KeyboardModifiers p_modifiers);
    virtual void moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                const QPointF &p_dragStart, const QPointF &p_previousPos,
                                Qt::KeyboardModifiers p_modifiers);
    virtual void endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                               Qt::KeyboardModifiers p_modifiers);
    virtual bool isSelectable() const = 0;
    // False: selecting this object drops every other.
    virtual bool isMultiSelectable() const = 0;
    // True: a click runs activate instead of selecting.
    virtual bool isActivatable(bool p_editMode) const = 0;
    virtual bool isMovable() const = 0;
    // True: the object's rectangle bounds every move of the selection on its page.
    virtual bool constrainsMove() const = 0;
    // True: painted while only hovered.
    virtual bool paintsOnHover() const;
    virtual bool isSelectableInMode(bool p_editMode) const = 0;
    // Page space.
    virtual QRectF boundingRect() const = 0;
    virtual bool isSame(const ZoPDFInteractable *p_other) const;
    virtual ZoCursor hoverCursor(bool p_selected) const;
    // p_active: p_view is the interaction manager's active single view. Input and painting
    // of any other view are ignored.
    virtual void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active);
    virtual void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active);
    virtual void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active);
    virtual void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active);
    virtual void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, bool p_active);
    virtual void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event, bool p_active);
    virtual void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event, bool p_active);
    virtual void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event, bool p_active);
    // The points of a move are page-space points of the object's page.
    virtual void prepareMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_pressPoint);
    virtual void startMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_pressPoint);
    virtual void updateMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint);
    // Subclasses write the moved geometry (p_point - p_pressPoint) to the document.
    virtual void finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point, const QPointF &p_pressPoint);
    virtual void activate(ZoPDFDocumentSingleView *p_view);
    // For a selected object whose annotation a modification report names; p_extraInfos is
    // the report's, or null.
    virtual void changeReported(const ZoReportExtraInfos *p_extraInfos);

signals:
    void sRequiredCursorChanged(const ZoCursor &p_newCursor);

protected:
    // The first hittable handle whose hit square (edges included) holds the widget point,
    // -1 when none; writes the view positions of the handles it tests.
    int handleAt(ZoPDFDocumentSingleView *p_view, const QPointF &p_point);
    QPointF pageToView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint) const;

    QList<ZoPDFInteractableHandle> handleList;
    // Lines between consecutive handles, and from the last back to the first.
    bool connectHandles = true;
    bool closeHandles = false;
    bool drawOutline = true;
    // 0 a gray dotted frame, 1 a solid frame in the outline colour, other values the
    // painter's pen.
    int outlineStyle = 0;

private:
    void endDrag();

    int selectionState = NotSelected;
    ZoCursor requiredCursor;
    ZoPDFDocumentView *view;
    int page;
    bool moving = false;
    QPointF offset;
    bool handleDrag = false;
    int handleIdx = -1;
    // Page space: where the dragged handle was when its drag began.
    QPointF dragStart;
};
