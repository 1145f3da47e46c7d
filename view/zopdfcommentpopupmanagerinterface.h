// What a single view needs of the comment pop-ups of its document view: painting the open
// pop-ups over the pages, first refusal of mouse events, and hosting the shared editor. The
// pop-up manager sits above the view layer and implements this; the base does nothing, so
// a document view without pop-ups needs no stand-in of its own.
#pragma once

#include "engine_ext/fpdf_zoannot.h"

#include <QString>

class QColor;
class QEvent;
class QMouseEvent;
class QPainter;
class ZoPDFChangeReport;
class ZoPDFDocumentSingleView;

class ZoPDFCommentPopupManagerInterface
{
public:
    ZoPDFCommentPopupManagerInterface() = default;
    virtual ~ZoPDFCommentPopupManagerInterface();

    ZoPDFCommentPopupManagerInterface(const ZoPDFCommentPopupManagerInterface &) = delete;
    ZoPDFCommentPopupManagerInterface &operator=(const ZoPDFCommentPopupManagerInterface &) = delete;

    virtual void onSingleViewActivated(ZoPDFDocumentSingleView *p_view);
    virtual void onSingleViewDeactivated(ZoPDFDocumentSingleView *p_view);

    // The open pop-ups of the view's visible pages, the current one last.
    virtual void paintPopups(ZoPDFDocumentSingleView *p_view, QPainter *p_painter);

    // The pop-up that takes an event marks it accepted.
    virtual void singleViewMousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void singleViewMouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void singleViewMouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event);
    virtual void singleViewEnterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event);

    // A change of the document made elsewhere; the pop-ups follow it.
    virtual void onChangeReport(const ZoPDFChangeReport &p_report);
    // The text-format commands of the document view are enabled only while a pop-up's text
    // is being edited, and show the format at its cursor.
    virtual void updateTextFormatActions();
    // Merged into the character format of the pop-up being edited; nothing without one.
    // Styles: 0 bold, 1 italic, 2 underline, 3 strike-out.
    virtual void setTextFontFamily(const QString &p_family);
    virtual void setTextFontSize(double p_size);
    virtual void setTextFontStyle(int p_style, bool p_on);
    virtual void setTextColor(const QColor &p_color);

    // For the comment-text search: opens the hit's pop-up and makes it current, scrolls it
    // into the view, and selects the hit's characters (start inclusive, end exclusive) in
    // the pop-up's editor.
    virtual void activatePopup(FPDF_ZOANNOTATION p_popup, int p_page, bool p_open);
    virtual void ensurePopupVisible(ZoPDFDocumentSingleView *p_view, FPDF_ZOANNOTATION p_popup, int p_page);
    virtual void selectText(int p_start, int p_end);
};
