// The hand tool's work on the comments and links of a document view's pages: it keeps the
// object under the mouse (found within 15 view pixels), the selection (one current object and
// further selected ones), follows links, moves the selected objects of one page together
// inside the page, offers every input to the current object first and then to the other
// selected ones, paints them, chooses cursor layer 2, and announces selection changes with
// sSelectionChanged and a selection change report. Only the document view's active single
// view is served; the objects ignore input and painting of any other one.
#pragma once

#include "interaction/zopdfinteractablefactory.h"
#include "view/zopdfinteractionmanagerinterface.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QVariant>

#include <functional>

class ZoCursor;
class ZoPDFDocumentView;
class ZoPDFInteractable;

class ZoPDFInteractionManager : public ZoPDFInteractionManagerInterface
{
    Q_OBJECT

public:
    typedef QSharedPointer<ZoPDFInteractable> InteractablePtr;

    // p_documentView owns the manager.
    explicit ZoPDFInteractionManager(ZoPDFDocumentView *p_documentView);
    ~ZoPDFInteractionManager() override;

    // The hover distance in view pixels, whatever the zoom.
    static constexpr double HoverTolerancePixels = 15.0;

    // ---- Selection. These three change the selection without signal or report and answer
    // whether anything changed; p_info reaches the objects' onStateChanged.
    // Makes the object current, adding it to the selection when it is not selected yet.
    bool select(const InteractablePtr &p_object, const QVariant &p_info = QVariant());
    // The last remaining object in selection order becomes current.
    bool deselect(const InteractablePtr &p_object, const QVariant &p_info = QVariant());
    bool deselectAll(const QVariant &p_info = QVariant());
    // deselectAll, then sSelectionChanged and the selection report when anything changed.
    void clearSelection() override;
    // Compared with isSame: the factory makes a new object each time it is asked.
    bool isSelected(const InteractablePtr &p_object) const;
    bool isCurrent(const InteractablePtr &p_object) const;
    // The stored object that is the same as p_object; null when it is not selected.
    InteractablePtr findSelected(const InteractablePtr &p_object) const;
    InteractablePtr current() const { return currentObject; }
    InteractablePtr hovered() const { return hoveredObject; }
    // Every selected object, the current one included, in the order they were selected.
    const QList<InteractablePtr> &selection() const { return selected; }
    // Sends the selection change report: the current object first, then the others.
    void reportSelection();
    // For an object that deletes what it stands for: nothing is hovered afterwards.
    void forgetHovered();
    const ZoPDFInteractableFactory &factory() const { return interactableFactory; }

    // No tool edits links in place, so links are always followed rather than reshaped.
    bool isEditMode() const;

    void activateSingleView(ZoPDFDocumentSingleView *p_view) override;
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view) override;
    ZoPDFDocumentSingleView *activeSingleView() const { return active; }

    // Deselects deleted objects, tells selected ones of their changes, and takes over the
    // selections other parts of the program make (without reporting back).
    void onChangeReport(const ZoPDFChangeReport &p_report) override;

    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;

    // The hover distance in page units at p_view's zoom.
    double hoverTolerance(ZoPDFDocumentSingleView *p_view) const;
    // Finds the object under p_viewPoint (view pixels) and shows its cursor.
    void updateHovered(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint);
    // Cursor layer 2 of p_view.
    void updateCursor(ZoPDFDocumentSingleView *p_view);

    // The move in progress: its page (-1 when none is prepared), where it started, where the
    // mouse is and that point kept inside the page (page space).
    int dragPage() const { return movePage; }
    QPointF pressPoint() const { return pressAt; }
    QPointF movePoint() const { return moveAt; }
    QPointF boundedMovePoint() const { return boundedMoveAt; }
    QRectF moveBounds() const { return bounds; }

public slots:
    void onInteractableRequiredCursorChanged(const ZoCursor &p_newCursor);

private:
    // Offers the event to the current object, then to the other selected ones, until one
    // accepts it; returns the one that did (null when none did).
    InteractablePtr offer(const std::function<void(ZoPDFInteractable *)> &p_handler, QEvent *p_event);
    // Repaint, sSelectionChanged, the selection report and the cursor after a click changed
    // the selection.
    void selectionChangedByInput(ZoPDFDocumentSingleView *p_view);
    void prepareMove(ZoPDFDocumentSingleView *p_view, const InteractablePtr &p_pressed, const QPointF &p_viewPoint);
    QPointF toDragPage(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint) const;
    bool movesWithDragPage(const InteractablePtr &p_object) const;
    void keepInsidePage();

    ZoPDFDocumentView *documentView;
    ZoPDFDocumentSingleView *active = nullptr;
    ZoPDFInteractableFactory interactableFactory;
    InteractablePtr hoveredObject;
    InteractablePtr currentObject;
    QList<InteractablePtr> selected;
    QPointF pressAt;
    QPointF moveAt;
    QPointF boundedMoveAt;
    int movePage = -1;
    QRectF bounds;
};
