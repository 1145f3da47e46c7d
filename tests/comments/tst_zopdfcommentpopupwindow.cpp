// Comment pop-ups as the screen shows them, at the DPI factor 4/3 of the X server's 96 dpi:
// the body's pixels at two zooms, a drag past the page and a resize to the smallest size.
#include "app/zoapplication.h"
#include "pdf/zopdflibrary.h"
#include "tests/comments/commenttesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestscreen.h"
#include "view/zopdfinteractionfactory.h"

#include <QtTest>

using namespace ZoCommentTest;

namespace {

// The note's frame: its base colour (255, 204, 0) and the darker border.
bool isFrame(const QColor &p_color)
{
    return p_color.red() > 140 && p_color.green() > 100 && p_color.blue() < 80 &&
           qAbs(p_color.red() - p_color.green()) < 70;
}

// Where the frame around p_centre shows: its extent along the horizontal and the vertical
// line through that point, within p_reach pixels (the connector and the note icon lie off
// those lines).
QRect frameBox(const QImage &p_image, const QPoint &p_centre, int p_reach)
{
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = p_centre.x() - p_reach; x <= p_centre.x() + p_reach; ++x) {
        if (p_image.rect().contains(x, p_centre.y()) && isFrame(p_image.pixelColor(x, p_centre.y()))) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    for (int y = p_centre.y() - p_reach; y <= p_centre.y() + p_reach; ++y) {
        if (p_image.rect().contains(p_centre.x(), y) && isFrame(p_image.pixelColor(p_centre.x(), y))) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return left < 0 || top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class TstZoPDFCommentPopupWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;
    Objects objects;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFCommentPopupManager::install();
        ZoApplication::instance()->readScreenFactors();
        QCOMPARE(ZoApplication::instance()->dpiScaleFactor(), 4.0 / 3.0);
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    // A 150 x 120 pop-up shows 200 x 160 pixels at every zoom.
    void bodyPixels_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("75 %") << 0.75;
        QTest::newRow("150 %") << 1.5;
    }

    void bodyPixels()
    {
        QFETCH(double, zoom);
        PopupFixture f(commentsPdf(&objects), QSize(1000, 900));
        QVERIFY(f.isReady());
        f.view.view->setZoom(zoom);
        // The note's pop-up lies on top, opaque: current, not edited.
        f.manager->activatePopup(f.annotation(objects.notePopup), 0, true);
        f.paint();
        const QImage shot = f.view.grab();
        ZoTest::saveShot(shot, QStringLiteral("popup-%1.png").arg(zoom));
        const QRect body = f.body(objects.notePopup).toAlignedRect();
        const QRect box = frameBox(shot, body.center(), 130);
        QCOMPARE(box.size(), QSize(200, 160));
        QCOMPARE(box.topLeft(), toView(f.view.view, QPointF(NotePopupRect.left(), NotePopupRect.bottom())).toPoint());
    }

    // Dragged far past the page's top-left corner, the pop-up's corner stays at the page's;
    // resized far below, it keeps 50 x 50 pixels.
    void dragAndResizeOnScreen()
    {
        PopupFixture f(commentsPdf(&objects), QSize(1000, 900));
        QVERIFY(f.isReady());
        f.view.view->setZoom(0.75);
        f.manager->activatePopup(f.annotation(objects.notePopup), 0, true);
        f.paint();
        QRectF body = f.body(objects.notePopup);
        drag(f.view.view, body.topLeft() + QPointF(60, 28), QPointF(-900, -900));
        QApplication::processEvents();
        QImage shot = f.view.grab();
        const QPoint pageTopLeft = toView(f.view.view, QPointF(0, 792)).toPoint();
        QRect box = frameBox(shot, f.body(objects.notePopup).center().toPoint(), 130);
        QCOMPARE(box.topLeft(), pageTopLeft);
        QCOMPARE(box.size(), QSize(200, 160));

        body = f.body(objects.notePopup);
        drag(f.view.view, body.bottomRight() - QPointF(4, 4), QPointF(-400, -400));
        // The editor follows the text area when the view paints; the next picture shows it.
        f.paint();
        QApplication::processEvents();
        shot = f.view.grab();
        ZoTest::saveShot(shot, QStringLiteral("popup-resized.png"));
        // Along the top and the left edge: clear of the icon, the tiny text area and the
        // connector, which now leaves the bottom edge towards the note.
        const QRectF small = f.body(objects.notePopup);
        box = frameBox(shot, (small.topLeft() + QPointF(2, 2)).toPoint(), 60);
        QCOMPARE(box, QRect(pageTopLeft, QSize(50, 50)));
    }
};

ZO_TEST_MAIN(TstZoPDFCommentPopupWindow)
#include "tst_zopdfcommentpopupwindow.moc"
