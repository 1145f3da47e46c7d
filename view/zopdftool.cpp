// The tool base: state changes that call the handlers once, and empty handlers, so that a
// tool overrides only what it uses.
#include "view/zopdftool.h"

#include "view/zopdfdocumentsingleview.h"

// Keeps two pieces of state for a tool, the active flag and the single view it works in, and turns
// a real change of either into one handler call. The two are independent: a tool can follow a
// single view without being active. State is written before the handler runs, so a handler that
// queries the tool reads the new values.
ZoPDFTool::ZoPDFTool(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView) : toolId(p_id), view(p_documentView)
{
}

ZoPDFTool::~ZoPDFTool() = default;

ZoPDFDocumentSingleView *ZoPDFTool::currentSingleView() const
{
    return singleView;
}

void ZoPDFTool::setActive(bool p_on)
{
    if (p_on == active)
        return;
    active = p_on;
    if (p_on)
        onActivated();
    else
        onDeactivated();
}

void ZoPDFTool::activateSingleView(ZoPDFDocumentSingleView *p_view)
{
    // Null is ignored here; clearing goes through deactivateSingleView(). A move from view A
    // straight to B gives one call with (A, B), without a null step between.
    if (!p_view || p_view == singleView)
        return;
    ZoPDFDocumentSingleView *previous = singleView;
    singleView = p_view;
    onSingleViewChanged(previous, p_view);
}

void ZoPDFTool::deactivateSingleView(ZoPDFDocumentSingleView *p_view)
{
    // If B was activated before A is deactivated, the late call for A changes nothing and B stays
    // current.
    if (!p_view || p_view != singleView)
        return;
    singleView = nullptr;
    onSingleViewChanged(p_view, nullptr);
}

bool ZoPDFTool::isTextSelectTool() const
{
    return false;
}

void ZoPDFTool::onActivated()
{
}

void ZoPDFTool::onDeactivated()
{
}

void ZoPDFTool::onSingleViewChanged(ZoPDFDocumentSingleView *, ZoPDFDocumentSingleView *)
{
}

QList<QAction *> ZoPDFTool::actions() const
{
    return toolActions;
}

void ZoPDFTool::paint(ZoPDFDocumentSingleView *, QPainter *) {}

void ZoPDFTool::enterEvent(ZoPDFDocumentSingleView *, QEvent *) {}

void ZoPDFTool::leaveEvent(ZoPDFDocumentSingleView *, QEvent *) {}

void ZoPDFTool::mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFTool::mouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFTool::mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFTool::mouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFTool::wheelEvent(ZoPDFDocumentSingleView *, QWheelEvent *) {}

void ZoPDFTool::tabKeyEvent(ZoPDFDocumentSingleView *, QKeyEvent *) {}

void ZoPDFTool::keyPressEvent(ZoPDFDocumentSingleView *, QKeyEvent *) {}

void ZoPDFTool::keyReleaseEvent(ZoPDFDocumentSingleView *, QKeyEvent *) {}

void ZoPDFTool::onViewChanged(ZoPDFDocumentSingleView *, ZoPDFViewChangeCauses)
{
}
