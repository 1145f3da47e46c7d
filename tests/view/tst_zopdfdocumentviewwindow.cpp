// A split document view on a real X server: both panes show their pages, with the marks
// where each pane's own layout puts them.
#include "app/zoapplication.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfviewrenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

// Drives a split document view through real painting and judges the result by pixels read back
// from the screen. For each split mode the test writes a marked PDF, shows it, splits the view and
// sends one pane to another page. It then waits for both renderers, asks each pane's mapping where
// the marks should be, and compares those points with one screen grab. Positions must be computed
// after the split and the page change, because both can move the marks.
class TstZoPDFDocumentViewWindow : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

    // Grabs through the screen rather than rendering the widget, so the image holds what the X
    // server shows. Callers index it with widget coordinates, which match image pixels at a device
    // pixel ratio of 1.
    static QImage screenPixels(QWidget *p_window)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        return screen->grabWindow(p_window->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The centre of a mark in window pixels: its page point through the pane's own mapping.
    static QPoint markCentre(ZoPDFDocumentSingleView *p_view, QWidget *p_window, const QPointF &p_lowerLeft, int p_page)
    {
        int page = p_page;
        // PDF user space has y growing upwards, so half the mark size is added in both directions
        // to get from the lower left corner to the centre.
        const QPointF centre(p_lowerLeft.x() + MarkSize / 2.0, p_lowerLeft.y() + MarkSize / 2.0);
        const QPointF inView = p_view->mapPoint(centre, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page);
        return p_view->mapTo(p_window, inView.toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // A failure here keeps the test functions from running, so no pixels are compared on
        // another platform plugin.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under Xvfb");
    }

    void splitViewShowsPagesInBothPanes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("side by side") << 1;
        QTest::newRow("one above the other") << 2;
    }

    void splitViewShowsPagesInBothPanes()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        QVERIFY(ZoTest::writeFile(path, markedPagesPdf(4)));
        // Declared before the view that receives its address, so it is destroyed after it.
        ZoCommandManager root(nullptr);
        ZoPDFDocumentView documentView(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        documentView.resize(1000, 700);
        documentView.setActive(true);
        documentView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&documentView));
        documentView.setSplitMode(mode, 0.5);
        const QList<ZoPDFDocumentScrollView *> panes = documentView.scrollViews();
        QCOMPARE(panes.size(), 2);
        // The older pane moves to its second page, so that the two show different pages.
        ZoPDFDocumentSingleView *newer = panes[0]->singleView();
        ZoPDFDocumentSingleView *older = panes[1]->singleView();
        // The page argument counts from one while actualPageNr() counts from zero: 2 here becomes
        // the 1 checked below.
        older->goToPage(2, 1, true, false, true);
        QTRY_VERIFY(newer->renderer() && newer->renderer()->isUpToDate());
        QTRY_VERIFY(older->renderer() && older->renderer()->isUpToDate());
        QCOMPARE(older->actualPageNr(), 1);

        const QPoint newerRed = markCentre(newer, &documentView, RedMarkLowerLeft, newer->actualPageNr());
        const QPoint newerBlue = markCentre(newer, &documentView, BlueMarkLowerLeft, newer->actualPageNr());
        const QPoint olderRed = markCentre(older, &documentView, RedMarkLowerLeft, 1);
        const QPoint olderBlue = markCentre(older, &documentView, BlueMarkLowerLeft, 1);
        // QRect::right() is left plus width minus one, so a pane at x 0 with width 400 ends at 399
        // and a neighbour starting at 400 still passes the strict comparison below.
        const QRect newerRect(newer->mapTo(&documentView, QPoint(0, 0)), newer->viewSize());
        const QRect olderRect(older->mapTo(&documentView, QPoint(0, 0)), older->viewSize());
        QVERIFY(newerRect.contains(newerRed) && newerRect.contains(newerBlue));
        QVERIFY(olderRect.contains(olderRed) && olderRect.contains(olderBlue));
        // The panes lie side by side or one above the other, the newer first.
        if (mode == 1)
            QVERIFY(newerRect.right() < olderRect.left());
        else
            QVERIFY(newerRect.bottom() < olderRect.top());

        QImage pixels;
        // The comma expression takes a fresh grab on every retry, since an up-to-date renderer
        // does not mean the screen has been repainted. The last grab stays in pixels and serves
        // all later checks.
        QTRY_VERIFY_WITH_TIMEOUT((pixels = screenPixels(&documentView), isRed(pixels.pixelColor(newerRed))
                                  && isRed(pixels.pixelColor(olderRed))),
                                 10000);
        // Saved before the remaining colour checks, so the picture exists even when one of them
        // fails.
        if (!qEnvironmentVariableIsEmpty("ZO_SCREENSHOT_DIR"))
            pixels.save(QDir(qEnvironmentVariable("ZO_SCREENSHOT_DIR"))
                            .filePath(QStringLiteral("split_document_view_%1.png").arg(mode)));
        QVERIFY(isBlue(pixels.pixelColor(newerBlue)));
        QVERIFY(isBlue(pixels.pixelColor(olderBlue)));
        // Between the marks lies white page, and the splitter's handle is drawn dark.
        QVERIFY(isWhite(pixels.pixelColor((newerRed + newerBlue) / 2)));
        QVERIFY(isWhite(pixels.pixelColor((olderRed + olderBlue) / 2)));
        // QSplitter keeps handle 0 hidden; handle 1 is the one between the two panes.
        QWidget *splitHandle = documentView.splitter()->handle(1);
        const QPoint handle = splitHandle->mapTo(&documentView, splitHandle->rect().center());
        QCOMPARE(pixels.pixelColor(handle), QColor(0x40, 0x40, 0x40));
        // The active pane outlines itself while split.
        const QPoint outline = newer->mapTo(&documentView, QPoint(0, newer->height() / 2));
        QCOMPARE(pixels.pixelColor(outline), QColor(255, 176, 96));
    }
};

ZO_TEST_MAIN(TstZoPDFDocumentViewWindow)

#include "tst_zopdfdocumentviewwindow.moc"
