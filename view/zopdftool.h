// The base of every tool a user works with in a single view (hand, text selection, zoom to
// area, comment tools, ...): its id, whether it is the active one, the single view it works
// in, its shortcuts and the handlers the single view offers its input and painting to. The
// tools themselves live above the view layer and derive from this; the base's handlers do
// nothing, which is also what the tool manager's stand-in for "no tool" does.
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
class ZoPDFDocumentView;

// -1 for none; ids 1, 18, 19, 20 and 30 name no tool.
using ZoPDFToolId = int;

class ZoPDFTool : public QObject
{
    Q_OBJECT

public:
    static constexpr ZoPDFToolId NoTool = -1;
    static constexpr ZoPDFToolId HandTool = 0;
    // The formatting commands set the eraser's own width while it is active.
    static constexpr ZoPDFToolId InkEraserTool = 22;

    // p_documentView owns the tool's manager and so outlives the tool; null only for the
    // manager's stand-in for "no tool".
    explicit ZoPDFTool(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView = nullptr);
    ~ZoPDFTool() override;

    ZoPDFToolId id() const { return toolId; }
    bool isActive() const { return active; }
    ZoPDFDocumentView *documentView() const { return view; }
    // The single view the tool works in; null before one is activated and after it went.
    ZoPDFDocumentSingleView *currentSingleView() const;

    // Only the tool manager calls these. Each calls its handler only on a real change.
    void setActive(bool p_on);
    void activateSingleView(ZoPDFDocumentSingleView *p_view);
    void deactivateSingleView(ZoPDFDocumentSingleView *p_view);

    // True for the text selection tools, whose selection the view paints while the tool
    // works in it.
    virtual bool isTextSelectTool() const;

    virtual void onActivated();
    virtual void onDeactivated();
    // p_newView is null when the current single view went away.
    virtual void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView);

    // The tool's command actions with their shortcuts, which the document view puts on its
    // single views while the tool is active.
    virtual QList<QAction *> actions() const;

    // A handler that takes an event accepts it; the view then stops routing it.
    virtual void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter);
    virtual void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);
    virtual void leaveEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);
    virtual void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event);
    // Every key event of the Tab key (press, release, shortcut override), before Qt's own
    // focus handling sees it.
    virtual void tabKeyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event);
    virtual void onViewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses p_causes);

protected:
    // Filled by a subclass's constructor; the tool keeps them (Qt parent) while they are not
    // on a single view.
    QList<QAction *> toolActions;

private:
    const ZoPDFToolId toolId;
    bool active = false;
    ZoPDFDocumentView *const view;
    QPointer<ZoPDFDocumentSingleView> singleView;
};
