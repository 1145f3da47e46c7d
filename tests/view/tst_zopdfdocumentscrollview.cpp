// The frame of a single view without a window system: its widget tree, rulers and split
// handles shown and sized on request, scroll bars that mirror the layout and drive the
// view, wheel turns over the bars, the split drag reaching the document view, the ruler's
// scale, a fit that a showing and hiding scroll bar would make oscillate, and a first paint
// at the size the bars leave.
#include "app/zolengthunit.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentrulerview.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfdocumentsingleviewbase.h"
#include "widgets/misc/zoscrollbar.h"

#include <QAbstractSlider>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Hears the split drag the scroll view reports.
class RecordingDocumentView : public ZoPDFDocumentView
{
public:
    using ZoPDFDocumentView::ZoPDFDocumentView;
    QStringList calls;
    void beginSplitDrag(bool p_horizontal) override { calls << QStringLiteral("begin %1").arg(p_horizontal); }
    void updateSplitDrag(bool p_horizontal) override { calls << QStringLiteral("update %1").arg(p_horizontal); }
    void endSplitDrag(bool p_horizontal) override { calls << QStringLiteral("end %1").arg(p_horizontal); }
};

// A document view holding one scroll view, shown as a window of the given size.
class ScrollFixture
{
public:
    // p_watch, when given, filters the single view's events from before the window shows.
    ScrollFixture(const QByteArray &p_pdf, const QSize &p_size, bool p_keepDefaultFit = false,
                  QObject *p_watch = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        if (!ZoTest::writeFile(path, p_pdf))
            return;
        documentView = std::make_unique<RecordingDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr),
                                                               &root);
        emptyDocumentView(documentView.get());
        auto *layout = new QVBoxLayout(documentView.get());
        layout->setContentsMargins(0, 0, 0, 0);
        scrollView = new ZoPDFDocumentScrollView(documentView.get(), documentView.get(), documentView->commandManager());
        view = scrollView->singleView();
        if (p_watch)
            view->installEventFilter(p_watch);
        if (!p_keepDefaultFit)
            view->setFitMode(0);
        layout->addWidget(scrollView);
        documentView->resize(p_size);
        documentView->setActive(true);
        documentView->setActiveSingleView(view);
        documentView->show();
        exposed = QTest::qWaitForWindowExposed(documentView.get());
    }

    bool isLoaded() const { return exposed && view->pdfDocument() && view->pdfDocument()->loadStatus() == 0; }

    // Lets the change deliveries and the layout settle.
    static void settle() { QTest::qWait(50); }

    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<RecordingDocumentView> documentView;
    ZoPDFDocumentScrollView *scrollView = nullptr;
    ZoPDFDocumentSingleView *view = nullptr;
    bool exposed = false;
};

// Page 0 is 800 points wide, the others 300: a one-page row narrower than the widest.
QByteArray mixedWidthsPdf()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 800 400]");
    builder.addPage("/MediaBox [0 0 300 400]");
    builder.addPage("/MediaBox [0 0 300 400]");
    return builder.build();
}

QByteArray squarePagePdf()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 400 400]");
    return builder.build();
}

void sendWheel(QWidget *p_target, const QPoint &p_angle)
{
    const QPointF position(p_target->width() / 2.0, p_target->height() / 2.0);
    QWheelEvent event(position, p_target->mapToGlobal(position.toPoint()), QPoint(), p_angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(p_target, &event);
}

void sendMouse(QWidget *p_target, QEvent::Type p_type, Qt::MouseButton p_button, Qt::MouseButtons p_buttons)
{
    const QPointF position(p_target->width() / 2.0, p_target->height() / 2.0);
    QMouseEvent event(p_type, position, p_target->mapToGlobal(position.toPoint()), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(p_target, &event);
}

// The size a widget has at each of its paints.
class PaintSizes : public QObject
{
public:
    QList<QSize> sizes;
    bool eventFilter(QObject *p_object, QEvent *p_event) override
    {
        if (p_event->type() == QEvent::Paint)
            sizes << static_cast<QWidget *>(p_object)->size();
        return false;
    }
};

} // namespace

class TstZoPDFDocumentScrollView : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    void rulersAndHandlesFollowTheirSwitches()
    {
        ScrollFixture fixture(markedPagesPdf(3), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentScrollView *scroll = fixture.scrollView;
        QCOMPARE(scroll->cornerRuler()->rulerType(), int(ZoPDFDocumentRulerView::CornerRuler));
        QCOMPARE(scroll->horizontalRuler()->rulerType(), int(ZoPDFDocumentRulerView::HorizontalRuler));
        QCOMPARE(scroll->verticalRuler()->rulerType(), int(ZoPDFDocumentRulerView::VerticalRuler));
        QVERIFY(!scroll->areRulersVisible());
        QVERIFY(!scroll->horizontalRuler()->isVisible());
        QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
        ScrollFixture::settle();
        const QSize before = fixture.view->viewSize();

        scroll->setRulersVisible(true);
        ScrollFixture::settle();
        for (QWidget *ruler : {static_cast<QWidget *>(scroll->cornerRuler()), static_cast<QWidget *>(scroll->horizontalRuler()),
                               static_cast<QWidget *>(scroll->verticalRuler())})
            QVERIFY(ruler->isVisible());
        QTRY_COMPARE(fixture.view->viewSize(), before - QSize(ZoPDFDocumentRulerView::Thickness, ZoPDFDocumentRulerView::Thickness));
        QCOMPARE(scroll->horizontalRuler()->geometry().left(), fixture.view->geometry().left());
        QCOMPARE(scroll->verticalRuler()->geometry().top(), fixture.view->geometry().top());

        scroll->setRulersVisible(false);
        QTRY_COMPARE(fixture.view->viewSize(), before);

        // Three pages at zoom 1 are taller than the view: the vertical bar and its handle
        // show; the pages are narrower than the view: the horizontal pair hides.
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(scroll->verticalSplitHandle()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(scroll->verticalSplitHandle()->height(), ZoPDFDocumentScrollView::SplitHandleLength);
        QCOMPARE(scroll->verticalScrollBar()->width(), ZoPDFDocumentScrollView::BarThickness);

        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(fixture.documentView->calls, QStringList({"begin 0", "update 0", "end 0"}));

        scroll->setSplitHandlesEnabled(false);
        QTRY_COMPARE(scroll->verticalSplitHandle()->height(), 0);
        QCOMPARE(scroll->verticalScrollBar()->width(), ZoPDFDocumentScrollView::BarThickness);
        fixture.documentView->calls.clear();
        sendMouse(scroll->verticalSplitHandle(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(fixture.documentView->calls.isEmpty());
        scroll->setSplitHandlesEnabled(true);
        QTRY_COMPARE(scroll->verticalSplitHandle()->height(), ZoPDFDocumentScrollView::SplitHandleLength);
    }

    void barsMirrorTheLayout()
    {
        ScrollFixture fixture(markedPagesPdf(4), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoScrollBar *vertical = fixture.scrollView->verticalScrollBar();
        ZoScrollBar *horizontal = fixture.scrollView->horizontalScrollBar();
        view->setViewMode(1);
        view->zoomAtPoint(1, 2.0, nullptr, false);
        view->setScrollOffset(QPointF(40.4, 333.6));
        // The horizontal bar shows, the view gets shorter, and the bars follow at the next
        // delivery: wait for that rather than a fixed time.
        QTRY_VERIFY(horizontal->isVisible());
        const ZoPDFPageLayout &layout = view->pageLayout();
        QTRY_COMPARE(vertical->maximum(), qRound(layout.totalSize.height() - view->viewSize().height()));
        QTRY_COMPARE(horizontal->maximum(), int(std::ceil(layout.totalSize.width() - view->viewSize().width())));
        const QSize size = view->viewSize();
        QCOMPARE(vertical->minimum(), 0);
        QCOMPARE(vertical->pageStep(), size.height());
        QCOMPARE(vertical->singleStep(), size.height() / 30);
        QCOMPARE(vertical->value(), 334);
        QCOMPARE(horizontal->minimum(), 0);
        QCOMPARE(horizontal->value(), 40);

        // Bar actions run through the view: a single step is the view's own step.
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(view->scrollOffset().y(), 333.6 + ZoPDFDocumentSingleView::ScrollStep);
        horizontal->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(view->scrollOffset().x(), 0.0);
        QTRY_COMPARE(vertical->value(), qRound(333.6 + ZoPDFDocumentSingleView::ScrollStep));
        QTRY_COMPARE(horizontal->value(), 0);
    }

    void aNarrowRowGivesTheHorizontalRange()
    {
        ScrollFixture fixture(mixedWidthsPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoScrollBar *horizontal = fixture.scrollView->horizontalScrollBar();
        view->setViewMode(0);
        // The wide page's row: from 0 to its right edge.
        QTRY_VERIFY(horizontal->isVisible());
        const double gap = zoSettingValue(QStringLiteral("view/page_gap")).toDouble();
        QTRY_COMPARE(horizontal->maximum(), int(std::ceil(800.0 + 2 * gap - view->viewSize().width())));
        QCOMPARE(horizontal->minimum(), 0);

        view->goToPage(2, 1, true, false, false);
        view->zoomAtPoint(1, 2.0, nullptr, false);
        const QRectF row = view->pageLayout().rows[1].contentRect;
        QVERIFY(row.left() > gap);
        QTRY_COMPARE(horizontal->minimum(), int(std::floor(row.left() - gap)));
        QTRY_COMPARE(horizontal->maximum(), int(std::ceil(row.right() + gap - view->viewSize().width())));

        // At zoom 1 the narrow row and its gaps fit the view: no bar, however wide page 0 is.
        view->zoomAtPoint(1, 1.0, nullptr, false);
        QTRY_VERIFY(!horizontal->isVisible());
        QVERIFY(!fixture.scrollView->horizontalSplitHandle()->isVisible());
    }

    void wheelTurnsOverTheBarsScrollTheView()
    {
        ScrollFixture fixture(markedPagesPdf(4), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->zoomAtPoint(1, 2.0, nullptr, false);
        view->setScrollOffset(QPointF(0.0, 0.0));
        QTRY_VERIFY(fixture.scrollView->horizontalScrollBar()->isVisible());
        ScrollFixture::settle();

        // Over the vertical bar exactly as over the view: 15 degrees, 75 pixels.
        sendWheel(fixture.scrollView->verticalScrollBar(), QPoint(0, -120));
        QCOMPARE(view->scrollOffset(), QPointF(0.0, 75.0));
        sendWheel(view, QPoint(0, -120));
        QCOMPARE(view->scrollOffset(), QPointF(0.0, 150.0));
        // Over the horizontal bar a turn of the wheel scrolls sideways.
        sendWheel(fixture.scrollView->horizontalScrollBar(), QPoint(0, -120));
        QCOMPARE(view->scrollOffset(), QPointF(75.0, 150.0));
        QCOMPARE(fixture.scrollView->verticalScrollBar()->value(), 0);

        // With Ctrl it zooms about the pointer's place beside the view, not about a point
        // taken from the bar's own coordinates.
        ZoScrollBar *bar = fixture.scrollView->verticalScrollBar();
        const QPoint onBar(bar->width() / 2, bar->height() / 2);
        const QPointF pointer = view->mapFromGlobal(bar->mapToGlobal(onBar));
        QVERIFY(pointer.x() > view->viewSize().width());
        int page = -1;
        const QPointF cellPoint = view->mapPoint(pointer, Graph::SpaceViewPixels, Graph::SpaceCellUnits, &page, true);
        QWheelEvent zoomIn(QPointF(onBar), QPointF(bar->mapToGlobal(onBar)), QPoint(), QPoint(0, 120), Qt::NoButton,
                           Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &zoomIn);
        QCOMPARE(view->zoom(), 3.0);
        const QPointF after = view->mapPoint(cellPoint, Graph::SpaceCellUnits, Graph::SpaceViewPixels, &page);
        QVERIFY(std::abs(after.x() - pointer.x()) < 0.01 && std::abs(after.y() - pointer.y()) < 0.01);
    }

    // Before its first size the view shows both bars; at that size the fitted pages need only
    // the vertical one. The hidden bar's room is the view's before anything is painted: each
    // paint, and so each render it queues, is at the size the view keeps.
    void theFirstPaintIsAtTheSizeTheBarsLeave()
    {
        PaintSizes paints;
        ScrollFixture fixture(markedPagesPdf(4), QSize(500, 400), true, &paints);
        QVERIFY(fixture.isLoaded());
        QCOMPARE(fixture.view->fitMode(), 1);
        QTRY_VERIFY(!paints.sizes.isEmpty());
        ScrollFixture::settle();
        QVERIFY(!fixture.scrollView->horizontalScrollBar()->isVisible());
        QVERIFY(fixture.scrollView->verticalScrollBar()->isVisible());
        const QSize settled = fixture.view->geometry().size();
        QCOMPARE(settled.height(), fixture.scrollView->height());
        for (const QSize &size : qAsConst(paints.sizes))
            QCOMPARE(size, settled);
    }

    // The view fits the page width. Without the vertical bar the page is taller than the
    // view, so the bar shows; with it the view is narrower, the fitted page shorter than
    // the view, so the bar hides again, and so on. The guard ends the see-saw.
    void aFitThatToggledTheScrollBarSettles()
    {
        ScrollFixture fixture(squarePagePdf(), QSize(400, 390));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        view->setFitMode(2);
        auto zooms = [&spy] {
            int count = 0;
            for (const QList<QVariant> &delivery : spy) {
                if (delivery.at(0).value<ZoPDFViewChangeCauses>().testFlag(ZoPDFViewChange::ZoomChanged))
                    ++count;
            }
            return count;
        };
        // One turn of the see-saw takes a few turns of the event loop (the change delivery's
        // zero timer, the scroll bar's layout request, the resize): ten turns without a
        // delivery mean it has stopped, not paused.
        auto quiet = [&spy] {
            const int before = spy.count();
            for (int turn = 0; turn < 10; ++turn) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            return spy.count() == before;
        };
        QTRY_VERIFY_WITH_TIMEOUT(zooms() >= 2 && quiet(), 10000);
        QVERIFY2(zooms() <= ZoPDFDocumentSingleView::FitZoomHistoryLength + 2, qPrintable(QString::number(zooms())));
        const double settledZoom = view->zoom();
        spy.clear();
        QVERIFY(quiet());
        QVERIFY(spy.isEmpty());
        QCOMPARE(view->zoom(), settledZoom);
        QCOMPARE(view->fitMode(), 2);
    }

    void rulerScales_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("pixelsPerPoint");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("stepPixels");
        QTest::addColumn<int>("subdivisions");
        QTest::addColumn<bool>("halfSteps");
        const double dpi = 96.0 / 72.0;
        const double cm = 72.0 / 2.54;
        QTest::newRow("centimetres at 96 dpi") << int(ZoLengthUnitCentimetre) << dpi << 1.0 << cm * dpi << 10 << false;
        QTest::newRow("centimetres at zoom 2") << int(ZoLengthUnitCentimetre) << 2 * dpi << 1.0 << 2 * cm * dpi << 10
                                               << true;
        QTest::newRow("inches") << int(ZoLengthUnitInch) << dpi << 0.25 << 24.0 << 8 << false;
        QTest::newRow("points") << int(ZoLengthUnitPoint) << dpi << 36.0 << 48.0 << 12 << false;
        QTest::newRow("picas") << int(ZoLengthUnitPica) << dpi << 6.0 << 96.0 << 12 << true;
        QTest::newRow("millimetres at zoom 0.1") << int(ZoLengthUnitMillimetre) << 0.1 * dpi << 125.0
                                                 << 12.5 * cm * 0.1 * dpi << 10 << false;
        QTest::newRow("metres at zoom 80") << int(ZoLengthUnitMetre) << 80.0 * dpi << 0.00032
                                           << 0.032 * cm * 80 * dpi << 10 << true;
    }

    void rulerScales()
    {
        QFETCH(int, unit);
        QFETCH(double, pixelsPerPoint);
        QFETCH(double, step);
        QFETCH(double, stepPixels);
        QFETCH(int, subdivisions);
        QFETCH(bool, halfSteps);
        const ZoPDFDocumentRulerView::Scale scale = ZoPDFDocumentRulerView::scaleFor(unit, pixelsPerPoint);
        QVERIFY2(std::abs(scale.step - step) < 1e-9, qPrintable(QString::number(scale.step)));
        QVERIFY2(std::abs(scale.stepPixels - stepPixels) < 1e-6, qPrintable(QString::number(scale.stepPixels)));
        QCOMPARE(scale.subdivisions, subdivisions);
        QCOMPARE(scale.halfStepLabels, halfSteps);
        QVERIFY(scale.stepPixels >= 3.0 * subdivisions);
    }

    void rulerScaleWithoutAScaleEnds()
    {
        for (double broken : {0.0, -1.0, std::nan(""), HUGE_VAL})
            QCOMPARE(ZoPDFDocumentRulerView::scaleFor(ZoLengthUnitCentimetre, broken).stepPixels, 0.0);
    }

    void rulerLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("before the origin: no sign") << -2.0 << "2";
        QTest::newRow("a fraction keeps four decimals") << 0.25 << "0,2500";
        QTest::newRow("sums of fifths") << 0.2 + 0.2 + 0.2 << "0,6000";
    }

    void rulerLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ZoPDFDocumentRulerView::labelText(value), text);
    }

    void rulersFollowTheMouseOverTheView()
    {
        ScrollFixture fixture(markedPagesPdf(2), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        fixture.scrollView->setRulersVisible(true);
        ZoPDFDocumentRulerView *ruler = fixture.scrollView->horizontalRuler();
        QVERIFY(!ruler->isMouseInside());
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(fixture.view, &enter);
        QVERIFY(ruler->isMouseInside());
        QVERIFY(fixture.scrollView->verticalRuler()->isMouseInside());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(fixture.view, &leave);
        QVERIFY(!ruler->isMouseInside());
        sendMouse(fixture.view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        QVERIFY(ruler->isMouseInside());
    }

    // Pane parts refer back to the document view and rulers to the single view: each goes
    // while what it refers to is still whole. Before, closing the window handed the pane
    // events with a document view already reduced to a QWidget, and the dying single view
    // passed its last events through the rulers' filters.
    void destructionOrder()
    {
        ScrollFixture fixture(markedPagesPdf(2), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        fixture.scrollView->setRulersVisible(true);
        QObject *documentObject = fixture.documentView.get();
        bool documentViewWholeForPane = false;
        connect(fixture.scrollView, &QObject::destroyed, [&] {
            documentViewWholeForPane = qobject_cast<ZoPDFDocumentView *>(documentObject) != nullptr;
        });
        const QList<QPointer<ZoPDFDocumentRulerView>> rulers{fixture.scrollView->cornerRuler(),
                                                              fixture.scrollView->horizontalRuler(),
                                                              fixture.scrollView->verticalRuler()};
        int rulersLeftForSingleView = -1;
        connect(fixture.view, &QObject::destroyed, [&] {
            rulersLeftForSingleView = int(std::count_if(rulers.begin(), rulers.end(),
                                                         [](const auto &p_ruler) { return !p_ruler.isNull(); }));
        });
        fixture.documentView.reset();
        QVERIFY(documentViewWholeForPane);
        QCOMPARE(rulersLeftForSingleView, 0);
    }
};

QTEST_MAIN(TstZoPDFDocumentScrollView)
#include "tst_zopdfdocumentscrollview.moc"
