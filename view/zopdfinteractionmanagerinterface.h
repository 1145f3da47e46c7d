// What a document view and its hand tool need of the manager of selectable comments and
// links: which single view it works in, clearing the selection, following changes made
// elsewhere, telling when the selection changed, and the input and painting the hand tool
// hands on. The interaction manager sits above the view layer and implements this; the
// base selects nothing and takes no input.
#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class ZoPDFChangeReport;
class ZoPDFDocumentSingleView;

class ZoPDFInteractionManagerInterface : public QObject
{
    Q_OBJECT

public:
    explicit ZoPDFInteractionManagerInterface(QObject *p_parent = nullptr);
    ~ZoPDFInteractionManagerInterface() override;

    virtual void activateSingleView(ZoPDFDocumentSingleView *p_view);
    virtual void deactivateSingleView(ZoPDFDocumentSingleView *p_view);
    // Deselects every interactable and reports the change.
    virtual void clearSelection();
    virtual void onChangeReport(const ZoPDFChangeReport &p_report);

    // From the hand tool: a handler accepts the event when an interactable took it.
    virtual void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter);
    virtual void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);
    virtual void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);

signals:
    void sSelectionChanged();
};
