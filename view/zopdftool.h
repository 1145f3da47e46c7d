// The base of every tool a user works with in a single view (hand, text selection, zoom to
// area, comment tools, ...): its id, its shortcuts and the handlers the single view offers
// its input and painting to. The tools themselves live above the view layer and derive from
// this; the base's handlers do nothing, which is also what the tool manager's inactive tool
// does.
#pragma once

#include "view/zopdfviewchangecauses.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;
class ZoPDFDocumentSingleView;

// -1 for none; ids 1, 18, 19, 20 and 30 name no tool.
using ZoPDFToolId = int;

class ZoPDFTool : public QObject
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId NoTool = -1;
    static constexpr ZoPDFToolId HandTool = 0;

    explicit ZoPDFTool(ZoPDFToolId p_id, QObject *p_parent = nullptr);
    ~ZoPDFTool() override;

    ZoPDFToolId id() const { return toolId; }

    // The single view the tool works in; null when its view went away.
    ZoPDFDocumentSingleView *currentSingleView() const;
    void setCurrentSingleView(ZoPDFDocumentSingleView *p_view);

    // True for the text selection tools, whose selection the view paints while the tool
    // works in it.
    virtual bool isTextSelectTool() const;

    // The tool's keyboard shortcuts, which the document view adds to its single views.
    virtual QList<QAction *> actions() const;

    virtual void activate();
    virtual void deactivate();

    // A handler that consumes an event marks it accepted; the view then stops routing it.
    virtual void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter);
    virtual void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);
    virtual void leaveEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);
    virtual void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event);
    virtual void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void viewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses p_causes);

private:
    const ZoPDFToolId toolId;
    QPointer<ZoPDFDocumentSingleView> singleView;
};
