// The tool base: empty handlers, so that a tool overrides only what it uses.
#include "view/zopdftool.h"

#include "view/zopdfdocumentsingleview.h"

ZoPDFTool::ZoPDFTool(ZoPDFToolId p_id, QObject *p_parent) : QObject(p_parent), toolId(p_id) {}

ZoPDFTool::~ZoPDFTool() = default;

ZoPDFDocumentSingleView *ZoPDFTool::currentSingleView() const
{
    return singleView;
}

void ZoPDFTool::setCurrentSingleView(ZoPDFDocumentSingleView *p_view)
{
    singleView = p_view;
}

bool ZoPDFTool::isTextSelectTool() const
{
    return false;
}

QList<QAction *> ZoPDFTool::actions() const
{
    return {};
}

void ZoPDFTool::activate() {}

void ZoPDFTool::deactivate() {}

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

void ZoPDFTool::viewChanged(ZoPDFDocumentSingleView *, ZoPDFViewChangeCauses) {}
