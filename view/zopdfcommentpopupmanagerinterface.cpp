// The pop-up manager's side of a single view: nothing without pop-ups.
#include "view/zopdfcommentpopupmanagerinterface.h"

// Supplies the neutral behaviour behind the pop-up interface: activation, painting, input,
// formatting and search calls made on a plain base object return without any effect. An
// implementation overrides just the hooks it needs, and the others stay harmless.
ZoPDFCommentPopupManagerInterface::~ZoPDFCommentPopupManagerInterface() = default;

void ZoPDFCommentPopupManagerInterface::onSingleViewActivated(ZoPDFDocumentSingleView *) {}

void ZoPDFCommentPopupManagerInterface::onSingleViewDeactivated(ZoPDFDocumentSingleView *) {}

void ZoPDFCommentPopupManagerInterface::paintPopups(ZoPDFDocumentSingleView *, QPainter *) {}

// The event is not touched, so its accepted flag stays as the caller left it. Qt events start out
// accepted, so a caller that reads the flag as a pop-up's claim has to clear it with ignore()
// before the call.
void ZoPDFCommentPopupManagerInterface::singleViewMousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFCommentPopupManagerInterface::singleViewMouseMoveEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFCommentPopupManagerInterface::singleViewMouseReleaseEvent(ZoPDFDocumentSingleView *, QMouseEvent *) {}

void ZoPDFCommentPopupManagerInterface::singleViewEnterEvent(ZoPDFDocumentSingleView *, QEvent *) {}

void ZoPDFCommentPopupManagerInterface::onChangeReport(const ZoPDFChangeReport &) {}

void ZoPDFCommentPopupManagerInterface::updateTextFormatActions() {}

void ZoPDFCommentPopupManagerInterface::setTextFontFamily(const QString &) {}

void ZoPDFCommentPopupManagerInterface::setTextFontSize(double) {}

void ZoPDFCommentPopupManagerInterface::setTextFontStyle(int, bool) {}

void ZoPDFCommentPopupManagerInterface::setTextColor(const QColor &) {}

void ZoPDFCommentPopupManagerInterface::activatePopup(FPDF_ZOANNOTATION, int, bool) {}

void ZoPDFCommentPopupManagerInterface::ensurePopupVisible(ZoPDFDocumentSingleView *, FPDF_ZOANNOTATION, int) {}

void ZoPDFCommentPopupManagerInterface::selectText(int, int) {}
