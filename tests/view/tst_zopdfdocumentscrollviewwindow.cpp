// A pane on a real X server: the rulers in centimetres and the scroll bars around a view of
// generated pages, checked in the pixels the server holds. The rulers' ticks must stand
// where the pages' edges are and a centimetre apart at the view's scale.
#include "tests/support/zotestscreen.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentrulerview.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfviewrenderer.h"
#include "widgets/misc/zoscrollbar.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <cmath>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

constexpr double PointsPerCentimetre = 72.0 / 2.54;

bool isDark(const QColor &p_colour)
{
    return p_colour.red() < 100 && p_colour.green() < 100 && p_colour.blue() < 100;
}

// Columns (or rows) of a line across an image where the pixel is dark.
QVector<int> darkRuns(const QImage &p_image, bool p_alongX, int p_fixed, int p_from, int p_to)
{
    QVector<int> found;
    for (int i = p_from; i < p_to; ++i) {
        const QColor colour = p_alongX ? p_image.pixelColor(i, p_fixed) : p_image.pixelColor(p_fixed, i);
        if (isDark(colour))
            found << i;
    }
    return found;
}

// Whether every expected position has a found one within a pixel and every found one an
// expected one.
bool matches(const QVector<int> &p_found, const QVector<double> &p_expected, QString *p_why)
{
    for (double expected : p_expected) {
        bool hit = false;
        for (int at : p_found)
            hit = hit || std::abs(at - expected) <= 1.0;
        if (!hit) {
            *p_why = QStringLiteral("no tick near %1").arg(expected);
            return false;
        }
    }
    for (int at : p_found) {
        bool hit = false;
        for (double expected : p_expected)
            hit = hit || std::abs(at - expected) <= 1.0;
        if (!hit) {
            *p_why = QStringLiteral("unexpected tick at %1").arg(at);
            return false;
        }
    }
    return true;
}

// The first and last position of the longest white run along a line.
QPair<int, int> whiteRun(const QImage &p_image, bool p_alongX, int p_fixed, int p_from, int p_to)
{
    QPair<int, int> best(-1, -2);
    int start = -1;
    for (int i = p_from; i <= p_to; ++i) {
        const bool white = i < p_to && isWhite(p_alongX ? p_image.pixelColor(i, p_fixed) : p_image.pixelColor(p_fixed, i));
        if (white && start < 0)
            start = i;
        if (!white && start >= 0) {
            if (i - 1 - start > best.second - best.first)
                best = qMakePair(start, i - 1);
            start = -1;
        }
    }
    return best;
}

} // namespace

class TstZoPDFDocumentScrollViewWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
    }

    void rulersInCentimetresAndScrollBars()
    {
        // No mouse mark on the rulers: the pointer is away from the window.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(5, 5));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        QVERIFY(ZoTest::writeFile(path, markedPagesPdf(6)));
        ZoCommandManager root(nullptr);
        ZoPDFDocumentView documentView(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        emptyDocumentView(&documentView);
        auto *layout = new QVBoxLayout(&documentView);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new ZoPDFDocumentScrollView(&documentView, &documentView, documentView.commandManager());
        layout->addWidget(scroll);
        ZoPDFDocumentSingleView *view = scroll->singleView();
        view->setFitMode(0);
        scroll->setRulersVisible(true);
        documentView.resize(560, 500);
        documentView.setActive(true);
        documentView.setActiveSingleView(view);
        documentView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&documentView));
        QCOMPARE(view->pdfDocument()->loadStatus(), 0);

        // Two columns, 4/3 zoom (a centimetre is 37.8 px: labelled every centimetre), the
        // second row's top in the middle of the view.
        view->setViewMode(3);
        view->zoomAtPoint(ZoPDFDocumentSingleViewBase::ZoomToValue, 4.0 / 3.0, nullptr, false);
        const QRectF page2 = view->pageLayout().cells[2].rect;
        view->setScrollOffset(QPointF(0.0, page2.top() - 200.0));
        view->updateActualPageNr();
        QCOMPARE(view->actualPageNr(), 2);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible() && scroll->verticalScrollBar()->isVisible());
        QTRY_VERIFY(view->renderer() && view->renderer()->isUpToDate());

        const QPoint viewAt = view->mapTo(&documentView, QPoint(0, 0));
        QCOMPARE(viewAt, QPoint(ZoPDFDocumentRulerView::Thickness, ZoPDFDocumentRulerView::Thickness));
        const QPointF pageCorner =
            view->mapPoint(page2.topLeft(), Graph::SpaceLayoutPixels, Graph::SpaceViewPixels) + QPointF(viewAt);
        const double centimetre = PointsPerCentimetre * view->viewScale();
        QVERIFY(std::abs(centimetre - 37.795) < 0.01);

        QImage pixels;
        QTRY_VERIFY_WITH_TIMEOUT((pixels = ZoTest::grabWindow(&documentView),
                                  isWhite(pixels.pixelColor((pageCorner + QPointF(20, 20)).toPoint()))),
                                 10000);
        ZoTest::saveShot(pixels, QStringLiteral("rulers_cm.png"));

        const int viewRight = viewAt.x() + view->width();
        const int viewBottom = viewAt.y() + view->height();

        // The page in the screenshot: its left and top edges, and its width.
        const QPair<int, int> across = whiteRun(pixels, true, int(pageCorner.y()) + 150, viewAt.x(), viewRight);
        const QPair<int, int> down = whiteRun(pixels, false, int(pageCorner.x()) + 150, viewAt.y(), viewBottom);
        QVERIFY(std::abs(across.first - pageCorner.x()) <= 1.0);
        QVERIFY(std::abs(down.first - pageCorner.y()) <= 1.0);
        const double pageWidthPixels = across.second - across.first + 1;

        // Horizontal ruler: 14 px down only whole and half centimetres reach (ticks of
        // full and half length); 18 px down every millimetre.
        QVector<double> halves;
        QVector<double> millimetres;
        for (int k = -40; k <= 400; ++k) {
            const double x = pageCorner.x() + k * centimetre / 10.0;
            if (x < viewAt.x() + 2 || x > viewRight - 2)
                continue;
            millimetres << x;
            if (k % 5 == 0)
                halves << x;
        }
        QString why;
        QVERIFY2(matches(darkRuns(pixels, true, 14, viewAt.x(), viewRight), halves, &why), qPrintable(why));
        QVERIFY2(matches(darkRuns(pixels, true, 18, viewAt.x(), viewRight), millimetres, &why), qPrintable(why));
        // Whole centimetres alone reach the top; labels stand right of them, so 1 px up.
        QVERIFY(isDark(pixels.pixelColor(int(std::round(pageCorner.x() + 3 * centimetre)), 1))
                || isDark(pixels.pixelColor(int(pageCorner.x() + 3 * centimetre), 1)));
        // The page, 300 points wide, measures 10.58 cm on the ruler.
        QVERIFY2(std::abs(pageWidthPixels / centimetre - PageWidth / PointsPerCentimetre) < 0.05,
                 qPrintable(QString::number(pageWidthPixels / centimetre)));

        // Vertical ruler: the zero at the top of the actual page's row, whole and half
        // centimetres above it as well as below.
        QVector<double> verticalHalves;
        for (int k = -40; k <= 40; ++k) {
            const double y = pageCorner.y() + k * centimetre / 2.0;
            if (y >= viewAt.y() + 2 && y <= viewBottom - 2)
                verticalHalves << y;
        }
        QVERIFY(verticalHalves.size() >= 20);
        QVERIFY2(matches(darkRuns(pixels, false, 14, viewAt.y(), viewBottom), verticalHalves, &why), qPrintable(why));

        // The corner square is gray with a black outline.
        QCOMPARE(pixels.pixelColor(10, 10), QColor(230, 230, 230));
        QVERIFY(isDark(pixels.pixelColor(0, 10)));

        // Both scroll bars are drawn beside the view: no view pixels there, and each shows
        // a groove and a handle in different colours.
        const auto barColours = [&pixels](bool p_alongX, int p_fixed, int p_from, int p_to) {
            QSet<QRgb> colours;
            for (int i = p_from; i < p_to; ++i)
                colours << (p_alongX ? pixels.pixel(i, p_fixed) : pixels.pixel(p_fixed, i));
            return colours;
        };
        const QRect vertical = scroll->verticalScrollBar()->geometry();
        const QRect horizontal = scroll->horizontalScrollBar()->geometry();
        QCOMPARE(vertical.left(), viewRight);
        QCOMPARE(horizontal.top(), viewBottom);
        const QSet<QRgb> verticalColours =
            barColours(false, vertical.center().x(), vertical.top() + 20, vertical.bottom() - 20);
        const QSet<QRgb> horizontalColours =
            barColours(true, horizontal.center().y(), horizontal.left() + 20, horizontal.right() - 20);
        QVERIFY(verticalColours.size() >= 2);
        QVERIFY(horizontalColours.size() >= 2);
        QVERIFY(!verticalColours.contains(QColor(Qt::gray).rgb()));
        QVERIFY(!horizontalColours.contains(QColor(Qt::gray).rgb()));
    }
};

QTEST_MAIN(TstZoPDFDocumentScrollViewWindow)
#include "tst_zopdfdocumentscrollviewwindow.moc"
