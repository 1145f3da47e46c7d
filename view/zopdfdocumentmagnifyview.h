// The enlarged view of a part of a page that the magnifier window shows: a single view
// without input that puts a given page point at its centre. The magnifier tool moves it;
// the document view it shows keeps it informed.
#pragma once

#include "view/zopdfdocumentsingleviewbase.h"

#include <QPointF>

class ZoPDFDocumentMagnifyView : public ZoPDFDocumentSingleViewBase
{
    Q_OBJECT

public:
    static constexpr double StartZoom = 4.0;

    // p_documentView may be null.
    ZoPDFDocumentMagnifyView(QWidget *p_parent, ZoPDFDocumentView *p_documentView);
    ~ZoPDFDocumentMagnifyView() override;

    bool isLocked() const { return locked; }
    void setLocked(bool p_locked) { locked = p_locked; }

    // The document view tells its magnify views when it goes (null) so that none shows a
    // view that no longer exists.
    void setDocumentView(ZoPDFDocumentView *p_documentView);

    // p_point in page points, y down, view rotation undone (space 9). A page the document
    // does not have is refused.
    void setCenter(const QPointF &p_point, int p_pageNr, int p_rotation, int p_viewMode);
    QPointF centerPoint() const { return center; }
    int centerPageNr() const { return centerPage; }
    // p_operation is a ZoomOperation; the centre stays in place.
    void changeZoom(int p_operation, double p_value);

    // The document's pages changed: the layout is rebuilt and the actual page kept within
    // the pages.
    void invalidateLayout();

protected:
    void resizeEvent(QResizeEvent *p_event) override;

private:
    bool locked = false;
    QPointF center;
    int centerPage = -1;
};
