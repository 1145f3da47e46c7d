// The immediate renderer: the image of a whole view, the scroll shortcut and when it must
// not be taken, dirty rectangles, and rendering while rendering is suspended (blank pages
// that are drawn again when the suspension ends, also around a modal box).
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrendersuspender.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfviewimmediaterenderer.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

QPoint viewPointOf(const ZoPDFDocumentSingleView *p_view, int p_page, const QPointF &p_userPoint)
{
    int page = p_page;
    return p_view->mapPoint(p_userPoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page).toPoint();
}

QPointF markCentre(const QPointF &p_lowerLeft)
{
    return p_lowerLeft + QPointF(MarkSize / 2.0, MarkSize / 2.0);
}

ZoPDFViewImmediateRenderer *rendererOf(const ViewFixture &p_fixture)
{
    return qobject_cast<ZoPDFViewImmediateRenderer *>(p_fixture.view->renderer());
}

// A second view in the same state, drawn from scratch: what the first must show.
QImage freshRender(int p_pageCount, int p_mode, const QPointF &p_scroll, int p_actualPage = 0)
{
    ViewFixture other(p_pageCount);
    other.view->setViewMode(p_mode);
    other.view->setActualPageNr(p_actualPage);
    other.view->setScrollOffset(p_scroll);
    return other.grab();
}

// Whether page p_page's red mark shows where the layout puts it.
bool showsRedMark(const ViewFixture &p_fixture, int p_page)
{
    const QPoint point = viewPointOf(p_fixture.view, p_page, markCentre(RedMarkLowerLeft));
    return isRed(p_fixture.grab().pixelColor(point));
}

} // namespace

class TstZoPDFViewImmediateRenderer : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    void imageOfTheViewHasWhitePagesAndTransparentGaps()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, 300.0));
        view->requestRepaint(true, true);

        ZoPDFViewImmediateRenderer renderer(view);
        const QImage image = renderer.renderToImage();
        QCOMPARE(image.size(), view->viewSize());
        QVERIFY(!renderer.isFullRefreshRequested());
        QVERIFY(renderer.pixmap().isNull());

        const QList<int> pages = view->visiblePages();
        QCOMPARE(pages, QList<int>({0, 1}));
        const QPointF origin = view->viewOrigin();
        for (int page : pages) {
            const QRect cell = view->pageLayout().cells[page].rect.translated(-origin).toAlignedRect();
            const QRect inside = cell.adjusted(2, 2, -2, -2) & image.rect();
            // Nothing but white, red and blue inside a page.
            QCOMPARE(ZoTest::pixelBounds(
                         image,
                         [](QRgb p_pixel) {
                             const QColor colour = QColor::fromRgba(p_pixel);
                             return !isWhite(colour) && !isRed(colour) && !isBlue(colour);
                         },
                         inside),
                     QRect());
        }
        // The gap between the two pages and the margins beside them stay transparent.
        const double gapY = view->pageLayout().cells[1].rect.top() - 5.0 - origin.y();
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, int(gapY))), 0);
        QCOMPARE(qAlpha(image.pixel(2, image.height() / 2)), 0);
        QVERIFY(isBlue(image.pixelColor(viewPointOf(view, 0, markCentre(BlueMarkLowerLeft)))));
    }

    void scrollingRendersOnlyTheUncoveredStrip()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        fixture.grab();
        view->scrollBy(QPointF(0.0, 40.0), false);
        const QImage scrolled = fixture.grab();
        const QSize size = view->viewSize();
        QCOMPARE(rendererOf(fixture)->lastPassAreas(),
                 QVector<QRectF>({QRectF(0.0, size.height() - 40.0, size.width(), 40.0)}));
        QCOMPARE(scrolled, freshRender(4, 1, view->scrollOffset()));
    }

    // Each 0.6 pixel step moved the pixmap by a whole pixel while the view moved by 0.6:
    // after ten steps the pages stood four pixels off.
    void fractionalScrollingStaysWherePagesBelong()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, 100.0));
        fixture.grab();
        for (int step = 0; step < 10; ++step) {
            view->scrollBy(QPointF(0.0, 0.6), false);
            fixture.grab();
        }
        QCOMPARE(view->scrollOffset().y(), 106.0);
        QCOMPARE(fixture.grab(), freshRender(4, 1, view->scrollOffset()));
    }

    void changesThatRenderTheWholeView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("strip");
        QTest::newRow("scroll and zoom") << 1 << "zoom" << false;
        QTest::newRow("one-row mode, new page") << 0 << "page" << false;
        QTest::newRow("continuous mode, new page") << 1 << "page" << true;
        QTest::newRow("resize") << 1 << "resize" << false;
        QTest::newRow("full refresh") << 1 << "full" << false;
        QTest::newRow("changed content") << 1 << "content" << false;
    }

    void changesThatRenderTheWholeView()
    {
        QFETCH(int, mode);
        QFETCH(QString, change);
        QFETCH(bool, strip);
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(mode);
        fixture.grab();
        view->scrollBy(QPointF(0.0, 40.0), false);
        if (change == QLatin1String("zoom")) {
            view->setZoom(1.25);
        } else if (change == QLatin1String("page")) {
            view->signalViewChange(ZoPDFViewChange::ActualPageChanged, 0, 1);
        } else if (change == QLatin1String("resize")) {
            fixture.documentView->resize(fixture.documentView->size() + QSize(0, 20));
            QTRY_COMPARE(view->viewSize().height(), 320);
        } else if (change == QLatin1String("full")) {
            view->requestRepaint(true, false);
        } else {
            const QList<QRectF> rects{QRectF(10.0, 10.0, 20.0, 20.0)};
            view->requestRepaint(false, true, &rects);
        }
        fixture.grab();
        const QRectF whole(QPointF(0.0, 0.0), QSizeF(view->viewSize()));
        QCOMPARE(rendererOf(fixture)->lastPassAreas().size(), 1);
        QCOMPARE(rendererOf(fixture)->lastPassAreas().first() != whole, strip);
    }

    // A rectangle invalidated after a change of the view narrowed the pending whole-view
    // render to that rectangle.
    void dirtyRectanglesDoNotNarrowAWholeViewRender()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        fixture.grab();
        view->setZoom(0.75);
        const QList<QRectF> rects{QRectF(0.0, 0.0, 10.0, 10.0)};
        view->requestRepaint(false, true, &rects);
        const QImage image = fixture.grab();
        QCOMPARE(rendererOf(fixture)->lastPassAreas(),
                 QVector<QRectF>({QRectF(QPointF(0.0, 0.0), QSizeF(view->viewSize()))}));
        ViewFixture other(3);
        other.view->setZoom(0.75);
        QCOMPARE(image, other.grab());
    }

    // Content changed under the view and the view scrolled in the same turn: moving the old
    // pixels kept the old content on screen.
    void changedContentIsNotScrolledIntoPlace()
    {
        ViewFixture fixture(2, QSize(500, 500));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        QVERIFY(showsRedMark(fixture, 0));
        // A blank page of the same size takes the first place.
        QVERIFY(view->pdfDocument()->insertNewPage(0, PageWidth, PageHeight));
        const QList<QRectF> rects{QRectF(QPointF(0.0, 0.0), QSizeF(view->viewSize()))};
        view->requestRepaint(false, true, &rects);
        view->scrollBy(QPointF(0.0, 40.0), false);
        QVERIFY(!showsRedMark(fixture, 0));
        QVERIFY(isWhite(fixture.grab().pixelColor(viewPointOf(view, 0, markCentre(RedMarkLowerLeft)))));
    }

    // A page of 200 inches at the largest zoom is about 1.1 million pixels a side: only the
    // part inside the view is ever rendered.
    void aHugePageRendersOnlyTheVisiblePart()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 14400 14400]", "1 0 0 rg 0 14380 20 20 re f");
        ViewFixture fixture(builder.build(), QSize(400, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setZoom(ZoPDFDocumentSingleViewBase::MaxZoom);
        view->setScrollOffset(QPointF(0.0, 0.0));
        const QImage image = fixture.grab();
        QCOMPARE(image.size(), QSize(400, 300));
        QCOMPARE(rendererOf(fixture)->lastPassAreas(), QVector<QRectF>({QRectF(0.0, 0.0, 400.0, 300.0)}));
        // The red square in the page's top-left corner fills the view below the gap.
        QVERIFY(isRed(image.pixelColor(200, 150)));
    }

    // A pass that met the suspension drew blank pages, counted itself as rendered, and
    // nothing drew them again afterwards.
    void pagesAreDrawnAgainWhenTheSuspensionEnds()
    {
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QVERIFY(showsRedMark(fixture, 0));
        QSignalSpy resumed(ZoPDFLibrary::instance(), &ZoPDFLibrary::sRenderingResumed);
        {
            ZoPDFRenderSuspender outer;
            {
                ZoPDFRenderSuspender inner;
                view->requestRepaint(false, true);
                const QImage blank = fixture.grab();
                QVERIFY(isBackground(blank.pixelColor(viewPointOf(view, 0, markCentre(RedMarkLowerLeft)))));
                QVERIFY(!view->renderer()->isUpToDate());
            }
            QCOMPARE(resumed.count(), 0);
        }
        QCOMPARE(resumed.count(), 1);
        QTRY_VERIFY(view->renderer()->isUpToDate());
        QVERIFY(showsRedMark(fixture, 0));
    }

    void aModalBoxBlanksPagesUntilItCloses()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        QVERIFY(showsRedMark(fixture, 0));
        bool blankWhileOpen = false;
        {
            ZoPDFRenderSuspender suspender;
            QDialog box(fixture.documentView.get());
            box.setModal(true);
            QTimer::singleShot(0, &box, [&] {
                // Something asks for the pages again while the box is open (a change of the
                // document, a zoom).
                view->requestRepaint(false, true);
                const QImage image = fixture.grab();
                blankWhileOpen = isBackground(image.pixelColor(viewPointOf(view, 0, markCentre(RedMarkLowerLeft))));
                box.accept();
            });
            box.exec();
        }
        QVERIFY(blankWhileOpen);
        // Drawn by the view's own paint, not by a grab.
        QTRY_VERIFY(view->renderer()->isUpToDate());
        QVERIFY(showsRedMark(fixture, 0));
    }
};

QTEST_MAIN(TstZoPDFViewImmediateRenderer)
#include "tst_zopdfviewimmediaterenderer.moc"
