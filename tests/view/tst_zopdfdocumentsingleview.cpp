// The single view without a window system: change causes gathered into one delivery per
// event-loop turn, page pairs, zoom clamping and steps, scrolling and page flipping in the
// one-row and continuous modes, scroll bar actions, wheel and keys, event routing to pop-ups
// and tools, the context menu, and the view commands it registers.
#include "app/commands/zocommand.h"
#include "app/commands/zocommandids.h"
#include "app/zoaction.h"
#include "pdf/zopdfdocument.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentsingleviewbase.h"
#include "view/zopdftool.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Records which handlers ran; accepts nothing unless told to.
class RecordingTool : public ZoPDFTool
{
public:
    explicit RecordingTool(ZoPDFToolId p_id) : ZoPDFTool(p_id) {}
    // Entries are a handler's prefix, followed by a number for tab keys and view changes, in the
    // order the calls came in. Tests filter by prefix, since other handlers may add entries in
    // between.
    QStringList calls;
    bool acceptPress = false;

    void mousePressEvent(ZoPDFDocumentSingleView *, QMouseEvent *p_event) override
    {
        calls << QStringLiteral("press");
        if (acceptPress)
            p_event->accept();
    }
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *, QMouseEvent *) override { calls << QStringLiteral("double"); }
    void tabKeyEvent(ZoPDFDocumentSingleView *, QKeyEvent *p_event) override
    {
        // The event type goes into the entry because this one handler could be given shortcut
        // overrides as well as key presses. With Qt's numbers an override reads "tab:51" and a
        // press would read "tab:6".
        calls << QStringLiteral("tab:%1").arg(int(p_event->type()));
    }
    void onViewChanged(ZoPDFDocumentSingleView *, ZoPDFViewChangeCauses p_causes) override
    {
        // The cause flags are stored as one number, so a test can compare a whole delivery,
        // combined causes included, with a single string.
        calls << QStringLiteral("changed:%1").arg(int(p_causes));
    }
};

// Takes presses in the left half of the view.
class LeftHalfPopups : public ZoPDFCommentPopupManagerInterface
{
public:
    int presses = 0;
    void singleViewMousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override
    {
        // Accepting the event is how the pop-ups claim a press. In a view 400 wide, x = 10 is
        // below 200 and is claimed, while x = 390 is left unaccepted for whoever comes next.
        if (p_event->pos().x() < p_view->width() / 2) {
            ++presses;
            p_event->accept();
        }
    }
};

// Lets pending deliveries run, then forgets what the spies saw.
void settle(QSignalSpy &p_spy)
{
    // View changes are delivered from the event loop, not inside the call that caused them.
    // Without this wait, changes made while setting up a test would reach the spy later and be
    // counted as results of the step under test.
    QTest::qWait(20);
    p_spy.clear();
}

// The cell of a page grown by the page gap on all four sides. In the one-row modes the scroll
// offset stops at the edges of this larger rectangle, so the expected tops and bottoms are
// computed from it. The gap is read from the settings, so the expectations follow a changed
// setting. The page must be a valid index into the cells.
QRectF cellWithGap(const ZoPDFDocumentSingleView *p_view, int p_page)
{
    const double gap = zoSettingValue(QStringLiteral("view/page_gap")).toDouble();
    return p_view->pageLayout().cells[p_page].rect.adjusted(-gap, -gap, gap, gap);
}

// Where a point of a page's PDF user space lands in the view.
QPoint viewPointOf(const ZoPDFDocumentSingleView *p_view, int p_page, const QPointF &p_userPoint)
{
    // User space coordinates repeat on every page, so the page has to go along with the point, and
    // the mapping takes it by address.
    int page = p_page;
    return p_view->mapPoint(p_userPoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page).toPoint();
}

// User space has its y axis pointing up, so adding half the size to both coordinates moves from
// the lower left corner into the mark. Sampling there keeps clear of the blended pixels at the
// edges.
QPointF markCentre(const QPointF &p_lowerLeft)
{
    return p_lowerLeft + QPointF(MarkSize / 2.0, MarkSize / 2.0);
}

// Sends one wheel event to the middle of the view. The pixel delta is left empty, so only the
// angle counts, where 120 is one notch of a usual wheel. The event is handled before the function
// returns, so callers can compare zoom and offset directly afterwards.
void sendWheel(QWidget *p_view, const QPoint &p_angle, Qt::MouseButtons p_buttons, Qt::KeyboardModifiers p_modifiers)
{
    const QPointF position(p_view->width() / 2.0, p_view->height() / 2.0);
    QWheelEvent event(position, p_view->mapToGlobal(position.toPoint()), QPoint(), p_angle, p_buttons, p_modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(p_view, &event);
}

} // namespace

// Qt Test runs the private slots one by one, initTestCase first, and feeds each row of a slot
// named with _data to the slot of the same name. The tests build their own views and share just
// the engine, so none depends on the state another leaves behind.
class TstZoPDFDocumentSingleView : public QObject
{
    Q_OBJECT

private:
    // As a member it is created with the test object and destroyed with it, so the engine outlives
    // the documents that the slots open and close.
    ZoPdfTest::EngineScope engine;

private slots:
    // The pages of a long document whose sizes are read after it opened are laid out again
    // once they are known, and the view keeps the page it shows.
    void pageSizesReadAfterOpeningAreLaidOut()
    {
        // The document has to be so long that opening it returns before the page sizes are read.
        // Just the last ten pages, indices 39990 to 39999, differ in size, so a look at the last
        // one tells the provisional layout from the final one.
        const int count = 40000;
        ZoTestPdfBuilder builder;
        for (int i = 0; i < count; ++i)
            builder.addPage(i < count - 10 ? "/MediaBox [0 0 300 400]" : "/MediaBox [0 0 600 100]");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(ZoTest::writeFile(path, builder.build()));
        // Declared before the document view, and so destroyed after it: the view is handed a
        // pointer to this manager. The temporary directory outlives the view in the same way.
        ZoCommandManager root(nullptr);
        // Not shown, so that no event is handled before the first layout.
        ZoPDFDocumentView documentView(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        ZoPDFDocumentSingleView *view = documentView.activeSingleView();
        QVERIFY(view);
        // With the fit mode off the zoom stays at 1, and a cell has the size of its page in
        // points. The sizes compared below rely on that.
        view->setFitMode(0);
        view->setViewMode(1);
        // The view gets a page to hold on to before the second layout, so that the last check can
        // tell a kept page from a reset one.
        view->goToPage(2, 5, true, false, false);
        // This must stay ahead of anything that runs the event loop, or the sizes could already be
        // read. Until then the last page is laid out as 300 by 400, although its own box says 600
        // by 100.
        QVERIFY(!documentView.pdfDocument()->arePageGeometriesRead());
        QCOMPARE(view->pageLayout().cells[count - 1].rect.size(), QSizeF(300, 400));
        QTRY_VERIFY_WITH_TIMEOUT(documentView.pdfDocument()->arePageGeometriesRead(), 60000);
        // Polled separately, because the new layout may come a little later than the moment the
        // sizes are known.
        QTRY_COMPARE(view->pageLayout().cells[count - 1].rect.size(), QSizeF(600, 100));
        QCOMPARE(view->pageLayout().pageCount, count);
        QCOMPARE(view->actualPageNr(), 5);
    }

    // Qt Test runs none of the other slots when this one fails, so a missing engine shows up as
    // one clear failure.
    void initTestCase() { QVERIFY(engine.started); }

    void changesOfOneTurnAreDeliveredOnce()
    {
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // Drops the delivery caused by the mode change above, so that the count below starts at
        // zero.
        settle(spy);

        view->scrollBy(QPointF(0.0, 10.0), false);
        view->scrollBy(QPointF(0.0, 10.0), false);
        view->scrollBy(QPointF(0.0, 10.0), false);
        view->setZoom(1.5);
        // Four changes were made and none has been announced yet: the calls only collect their
        // causes, and the event loop has to run before listeners hear of them.
        QVERIFY(spy.isEmpty());
        QTRY_COMPARE(spy.count(), 1);
        // The poll above ends as soon as the first delivery arrives. This extra time would let a
        // second one show up and break the count.
        QTest::qWait(20);
        QCOMPARE(spy.count(), 1);
        // The three scrolls and the zoom arrive as one set of flags, each cause once, however
        // often it occurred.
        QCOMPARE(spy.at(0).at(0).value<ZoPDFViewChangeCauses>(),
                 ZoPDFViewChange::ScrollChanged | ZoPDFViewChange::ZoomChanged);
    }

    void pagePairsFollowTheirDelivery()
    {
        ViewFixture fixture(6);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        // The starting page is set first and its own announcements are cleared below, so the pairs
        // that follow begin at page 3.
        view->setActualPageNr(3);
        QStringList heard;
        connect(view, &ZoPDFDocumentSingleViewBase::sViewChanged, this,
                [&heard](ZoPDFViewChangeCauses p_causes) { heard << QStringLiteral("view %1").arg(int(p_causes)); });
        connect(view, &ZoPDFDocumentSingleViewBase::sActualPageNrChanged, this,
                [&heard](int p_previous, int p_current) { heard << QStringLiteral("page %1 %2").arg(p_previous).arg(p_current); });
        QTest::qWait(20);
        heard.clear();

        // The view ends on the page it started from, yet both steps have to be reported. Keeping
        // just the first and last page would lose them.
        view->setActualPageNr(4);
        view->setActualPageNr(3);
        // Together with another cause in the same call a page change queues no pair.
        view->signalViewChange(ZoPDFViewChange::ActualPageChanged | ZoPDFViewChange::ScrollChanged, 1, 2);
        // Three entries are expected: one gathered view change and the two pairs 3 to 4 and 4 to
        // 3. The pair 1 to 2 from the combined call must not appear.
        QTRY_COMPARE(heard.size(), 3);
        QTest::qWait(20);
        const int causes = ZoPDFViewChange::ActualPageChanged | ZoPDFViewChange::ScrollChanged;
        // The order matters as well as the content: listeners hear of the view change first, then
        // of the pairs in the order the pages were turned.
        QCOMPARE(heard, QStringList({QStringLiteral("view %1").arg(causes), QStringLiteral("page 3 4"),
                                     QStringLiteral("page 4 3")}));
    }

    // The searches start anew from the page the user turns to, but not while the page stays.
    void aPageChangeStartsTheSearchesAnew()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoPDFDocument *document = view->pdfDocument();
        // Done before the search states are set, since turning to another page clears them. The
        // second call with the same number then tests that staying on a page keeps them.
        view->setActualPageNr(1);
        const ZoPDFAnnotationTextSearchState comments(QStringLiteral("note"), document->engineDocument(), nullptr,
                                                      nullptr, 1, 0);
        document->setDocumentTextSearchState(ZoPDFDocumentTextSearchState(QStringLiteral("word"), 1, 0));
        document->setAnnotationTextSearchState(comments);
        view->setActualPageNr(1);
        QCOMPARE(document->documentTextSearchState().query, QStringLiteral("word"));
        QCOMPARE(document->annotationTextSearchState().query, QStringLiteral("note"));

        view->setActualPageNr(2);
        QVERIFY(document->documentTextSearchState().query.isEmpty());
        // A start page of -1 together with an empty query is the state of no search, as opposed to
        // one starting at page 0.
        QCOMPARE(document->documentTextSearchState().startPage, -1);
        QVERIFY(document->annotationTextSearchState().query.isEmpty());
    }

    void zoomIsClampedAndStepped_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("changes");
        QTest::newRow("above the range") << 1.0 << "set 100" << 80.0 << true;
        QTest::newRow("below the range") << 1.0 << "set 0.001" << 0.01 << true;
        // The new value is stored, as the expected zoom shows, but the difference of 0.000001 is
        // too small to be announced. The view therefore takes the number without a delivery.
        QTest::newRow("equal to 5 places") << 1.0 << "set 1.000001" << 1.000001 << false;
        // Zoom steps lead to the neighbouring value of a fixed series, not by a factor. From 1.1,
        // which lies between 1.0 and 1.25, up gives 1.25 and down gives 1.0.
        QTest::newRow("up between steps") << 1.1 << "up" << 1.25 << true;
        QTest::newRow("up from a step") << 1.0 << "up" << 1.25 << true;
        // At either end of the range a step changes nothing, and so nothing may be delivered
        // either.
        QTest::newRow("up at the top") << 80.0 << "up" << 80.0 << false;
        QTest::newRow("down between steps") << 1.1 << "down" << 1.0 << true;
        QTest::newRow("down from a step") << 1.0 << "down" << 0.75 << true;
        QTest::newRow("down at the bottom") << 0.01 << "down" << 0.01 << false;
    }

    void zoomIsClampedAndStepped()
    {
        QFETCH(double, start);
        QFETCH(QString, operation);
        QFETCH(double, expected);
        QFETCH(bool, changes);
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setZoom(start);
        QSignalSpy spy(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        settle(spy);
        // The text after the four characters of "set " is the value, so "set 100" asks for a zoom
        // of 100. The other operations are single steps up or down.
        if (operation.startsWith(QLatin1String("set ")))
            view->setZoom(operation.mid(4).toDouble());
        else
            view->stepZoom(operation == QLatin1String("up") ? 1 : -1);
        QCOMPARE(view->zoom(), expected);
        // The zoom itself is current at once, but its delivery is not. Rows that expect no
        // delivery prove something only after the event loop has had time to run.
        QTest::qWait(20);
        QCOMPARE(spy.count(), changes ? 1 : 0);
    }

    void withoutDocumentViewTheViewIsGray()
    {
        ZoPDFDocumentSingleViewBase view(nullptr, nullptr);
        view.resize(120, 80);
        const QImage image = view.grab().toImage();
        // Collects the bounds of all pixels that are not gray. An empty rectangle means that there
        // are none, so the whole widget was painted in the background colour.
        QCOMPARE(ZoTest::pixelBounds(image, [](QRgb p_pixel) { return QColor(p_pixel) != QColor(Qt::gray); }),
                 QRect());
        QVERIFY(!view.renderer());
    }

    void downAtTheBottomOfAPageShowsTheTopOfTheNext()
    {
        ViewFixture fixture(6);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QCOMPARE(view->viewMode(), 0);
        // Page 3 (index 2) scrolled to its bottom.
        view->setActualPageNr(2);
        // An offset far beyond the end is cut back to the lowest allowed one, which spares the
        // test from computing it. In this mode the limit is the row shown, not the whole document.
        view->setScrollOffset(QPointF(0.0, 1e9));
        const QRectF third = cellWithGap(view, 2);
        QCOMPARE(view->scrollOffset().y(), third.bottom() - view->viewSize().height());
        // The pixel check ties the offset to what is painted: the mark has to be visible just
        // where the transform says it is.
        QVERIFY(isBlue(fixture.grab().pixelColor(viewPointOf(view, 2, markCentre(BlueMarkLowerLeft)))));

        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->actualPageNr(), 3);
        QCOMPARE(view->scrollOffset().y(), cellWithGap(view, 3).top());
        const QPoint redOfFourth = viewPointOf(view, 3, markCentre(RedMarkLowerLeft));
        // Checked before the pixel is read, since a point outside the image has no valid colour.
        // It also proves that the top of the new page is on screen.
        QVERIFY(QRect(QPoint(0, 0), view->viewSize()).contains(redOfFourth));
        QVERIFY(isRed(fixture.grab().pixelColor(redOfFourth)));

        // And back: Up at the top of page 4 shows the bottom of page 3.
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->actualPageNr(), 2);
        QCOMPARE(view->scrollOffset().y(), third.bottom() - view->viewSize().height());
    }

    void theFirstAndLastPageDoNotTurn()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->actualPageNr(), 0);
        QCOMPARE(view->scrollOffset().y(), cellWithGap(view, 0).top());
        view->setActualPageNr(2);
        view->setScrollOffset(QPointF(0.0, 1e9));
        // Read back after clamping, so the comparison is with the offset the view really had and
        // not with the huge value asked for.
        const QPointF bottom = view->scrollOffset();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->actualPageNr(), 2);
        QCOMPARE(view->scrollOffset(), bottom);
    }

    void downInTheCoverModeTurnsToTheNextRow()
    {
        ViewFixture fixture(6, QSize(900, 300));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(4);
        view->setActualPageNr(1);
        // The first page stands alone in this mode, so the rows are {0}, {1, 2}, {3, 4} and {5}.
        // The next row therefore starts at page 3, not at page 2.
        QCOMPARE(view->visiblePages(), QList<int>({1, 2}));
        view->setScrollOffset(QPointF(0.0, 1e9));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->actualPageNr(), 3);
        QCOMPARE(view->visiblePages(), QList<int>({3, 4}));
    }

    void continuousScrollingStopsAtTheEnd()
    {
        ViewFixture fixture(4);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        const QSizeF total = view->pageLayout().totalSize;
        view->scrollBy(QPointF(1e9, 1e9), true);
        QCOMPARE(view->scrollOffset().y(), total.height() - view->viewSize().height());
        // The canvas is narrower than the view: nothing to scroll sideways.
        QCOMPARE(view->scrollOffset().x(), 0.0);
        // In the continuous modes scrolling alone leaves the page number as it was. It is worked
        // out from the offset when updateActualPageNr() runs, which turns 0 into 3 here.
        QCOMPARE(view->actualPageNr(), 0);
        view->updateActualPageNr();
        QCOMPARE(view->actualPageNr(), 3);
    }

    void scrollBarActions()
    {
        ViewFixture fixture(5);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        const ZoPDFPageLayout &layout = view->pageLayout();

        // In a one-row mode the slider picks the page whose middle is nearest to the mouse.
        const int underMouse = int(layout.cells[3].rect.center().y()) + 30;
        // The slider position and the mouse position are separate arguments. The mouse is 30 below
        // the middle of page 3, still nearer to it than to the middle of page 4, so page 3 is
        // chosen.
        view->scrollBarAction(false, QAbstractSlider::SliderMove, int(layout.cells[3].rect.top()), 0, 0, underMouse);
        QCOMPARE(view->actualPageNr(), 3);
        QCOMPARE(view->scrollOffset().y(), layout.cells[3].rect.top());

        // A page step down from the top of a page taller than the view stops at its bottom.
        view->setScrollOffset(QPointF(0.0, 0.0));
        // The offset set just before was cut to the top of page 3, because a one-row mode cannot
        // scroll out of its row. The step thus starts at the top of that page.
        view->scrollBarAction(false, QAbstractSlider::SliderPageStepAdd, 0, 0, 0, 0);
        QCOMPARE(view->actualPageNr(), 3);
        QCOMPARE(view->scrollOffset().y(), cellWithGap(view, 3).bottom() - view->viewSize().height());
        // The next one turns the page.
        view->scrollBarAction(false, QAbstractSlider::SliderPageStepAdd, 0, 0, 0, 0);
        QCOMPARE(view->actualPageNr(), 4);
        QCOMPARE(view->scrollOffset().y(), cellWithGap(view, 4).top());
    }

    void resizingClampsTheScrollOffsetAgain()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(0.0, 1e9));
        fixture.documentView->resize(500, 600);
        // The new size reaches the view through the layout of the document view, so it is awaited
        // before the offset is compared.
        QTRY_COMPARE(view->viewSize(), QSize(500, 600));
        QCOMPARE(view->scrollOffset().y(), view->pageLayout().totalSize.height() - 600.0);
        // Resizing also brings the page number up to date. After the scroll to the end it is the
        // last page, without a call to updateActualPageNr() here.
        QCOMPARE(view->actualPageNr(), 2);
    }

    void wheel_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("scrolled");
        QTest::addColumn<double>("zoom");
        // One notch towards the user moves the offset down by 75 pixels, so the sign of the scroll
        // is opposite to that of the angle.
        QTest::newRow("notch down") << QPoint(0, -120) << int(Qt::NoButton) << int(Qt::NoModifier)
                                    << QPointF(0.0, 75.0) << 1.0;
        QTest::newRow("shift turns it sideways") << QPoint(0, -120) << int(Qt::NoButton) << int(Qt::ShiftModifier)
                                                 << QPointF(75.0, 0.0) << 1.0;
        QTest::newRow("a button held") << QPoint(0, -120) << int(Qt::LeftButton) << int(Qt::NoModifier)
                                       << QPointF(0.0, 0.0) << 1.0;
        // An empty expected scroll together with a changed zoom means that the offset is not
        // compared, because zooming may move it.
        QTest::newRow("ctrl up zooms in") << QPoint(0, 120) << int(Qt::NoButton) << int(Qt::ControlModifier)
                                          << QPointF() << 1.25;
        // The sign works the other way round sideways: a positive vertical angle zooms in, a
        // positive horizontal one zooms out.
        QTest::newRow("ctrl sideways zooms out") << QPoint(120, 0) << int(Qt::NoButton)
                                                 << int(Qt::ControlModifier) << QPointF() << 0.75;
    }

    void wheel()
    {
        QFETCH(QPoint, angle);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(QPointF, scrolled);
        QFETCH(double, zoom);
        // A narrow view on a long document, so that both directions have room.
        ViewFixture fixture(4, QSize(150, 200));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setViewMode(1);
        view->setScrollOffset(QPointF(50.0, 100.0));
        // Taken from the view after the offset was set, so a clamped start would not distort the
        // difference.
        const QPointF before = view->scrollOffset();
        sendWheel(view, angle, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view->zoom(), zoom);
        // Skipped just for the zoom rows. The row with a button held also expects no scroll, but
        // its zoom stays 1.0, so there the zero is really compared.
        if (!scrolled.isNull() || zoom == 1.0)
            QCOMPARE(view->scrollOffset() - before, scrolled);
    }

    void arrowKeysWithModifiersAreLeftAlone_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("keypad") << int(Qt::KeypadModifier);
        QTest::newRow("shift") << int(Qt::ShiftModifier);
        QTest::newRow("ctrl") << int(Qt::ControlModifier);
    }

    void arrowKeysWithModifiersAreLeftAlone()
    {
        QFETCH(int, modifiers);
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        const QPointF before = view->scrollOffset();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right}) {
            // The event is built by hand so that its accepted flag can be read after sending. A
            // key press starts out accepted, so a cleared flag shows that neither the view nor a
            // parent took it.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
            QCoreApplication::sendEvent(view, &press);
            QVERIFY(!press.isAccepted());
        }
        QCOMPARE(view->scrollOffset(), before);
        QCOMPARE(view->actualPageNr(), 0);
    }

    void rightTurnsThePageAndShowsItsTop()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        // Starting at the bottom makes the check meaningful: the offset of the next page has to be
        // set to its top, not carried over.
        view->setScrollOffset(QPointF(0.0, 1e9));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->actualPageNr(), 1);
        QCOMPARE(view->scrollOffset().y(), cellWithGap(view, 1).top());
        // The jump command carries the current page in its custom data, counted from 0, for
        // whatever displays it. It has to follow each page turn.
        QCOMPARE(view->commandManager()
                     ->findCommand(ZoCommandIds::JumpToPage)
                     ->customData()
                     .value(QStringLiteral("page_nr")),
                 QVariant(1));
        QTest::keyClick(view, Qt::Key_Right);
        // From page 1 the first press reaches page 2, the last one, and the second has nowhere to
        // go. The command states below belong to this end position.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->actualPageNr(), 2);
        QVERIFY(!view->commandManager()->isCommandEnabled(ZoCommandIds::JumpToNextPage));
        QVERIFY(view->commandManager()->isCommandEnabled(ZoCommandIds::JumpToFirstPage));
    }

    void mouseGoesToPopupsThenToTheTool()
    {
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        auto *tool = new RecordingTool(0);
        QVERIFY(fixture.documentView->toolManager()->addTool(tool));
        fixture.documentView->toolManager()->setActiveTool(0);
        auto *popups = new LeftHalfPopups;
        fixture.documentView->setCommentPopupManager(popups);
        ZoPDFDocumentSingleView *view = fixture.view;

        // A press at x = 10 lies in the left half, so the pop-ups accept it and the tool must not
        // see it. The next press, 10 pixels from the right edge, is left alone by them and goes on
        // to the tool.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(popups->presses, 1);
        QVERIFY(tool->calls.filter(QStringLiteral("press")).isEmpty());
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() - 10, 10));
        QCOMPARE(tool->calls.filter(QStringLiteral("press")).size(), 1);

        // A double click reaches the tool even where a pop-up took its press.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(view, &doubleClick);
        QCOMPARE(tool->calls.filter(QStringLiteral("double")).size(), 1);
        QVERIFY(doubleClick.isAccepted());
    }

    void tabReachesTheToolAndStaysInTheView()
    {
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        auto *tool = new RecordingTool(0);
        QVERIFY(fixture.documentView->toolManager()->addTool(tool));
        fixture.documentView->toolManager()->setActiveTool(0);
        ZoPDFDocumentSingleView *view = fixture.view;

        QKeyEvent shortcutOverride(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::NoModifier);
        // Qt itself sends shortcut overrides with the accepted flag cleared, and the flag set
        // would mean that a widget claims the key. The hand-made event imitates that.
        shortcutOverride.ignore();
        QCoreApplication::sendEvent(view, &shortcutOverride);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Consumed by the view: focus does not move on.
        QVERIFY(QCoreApplication::sendEvent(view, &press));
        // Only the shortcut overrides reach the tool (Qt may send one of its own for the press).
        const QStringList tabs = tool->calls.filter(QStringLiteral("tab:"));
        QVERIFY(!tabs.isEmpty());
        for (const QString &call : tabs)
            QCOMPARE(call, QStringLiteral("tab:%1").arg(int(QEvent::ShortcutOverride)));
    }

    void theToolHearsOfDeliveredChanges()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        auto *tool = new RecordingTool(0);
        QVERIFY(fixture.documentView->toolManager()->addTool(tool));
        fixture.documentView->toolManager()->setActiveTool(0);
        // Adding and activating the tool may leave changes waiting. They are delivered and
        // forgotten here, since the comparison below is with the complete list of calls.
        QTest::qWait(20);
        tool->calls.clear();
        fixture.view->setZoom(2.0);
        QTRY_COMPARE(tool->calls, QStringList({QStringLiteral("changed:%1").arg(int(ZoPDFViewChange::ZoomChanged))}));
    }

    void contextMenuOffersEligibleActions()
    {
        ViewFixture fixture(2);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        // What the menu holds when it opens; it is closed at once.
        QStringList shown;
        // Kept apart from the list of texts, because an empty list alone could not tell a menu
        // without entries from no menu at all.
        bool opened = false;
        const auto openMenu = [&] {
            shown.clear();
            opened = false;
            // Queued before the menu is requested, so it also fires when the request blocks in the
            // menu's own event loop. If no menu appears, it fires during the wait below, finds no
            // active popup and leaves the flag false.
            QTimer::singleShot(0, view, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    opened = true;
                    for (QAction *action : menu->actions())
                        shown << action->text();
                    menu->close();
                }
            });
            view->onCustomContextMenuRequested(QPoint(10, 10));
            QTest::qWait(20);
        };

        // The actions live on the stack with the view as parent. They are declared after the
        // fixture and so destroyed before it, which takes them off the view before the view
        // deletes its children.
        ZoAction hidden(QIcon(), QStringLiteral("hidden"), view);
        hidden.setShownInContextMenu(false);
        view->addAction(&hidden);
        openMenu();
        QVERIFY(!opened);

        ZoAction kit(QIcon(), QStringLiteral("kit"), view);
        QAction plain(QStringLiteral("plain"), view);
        view->addAction(&kit);
        view->addAction(&plain);
        openMenu();
        QVERIFY(opened);
        // The hidden action is still attached to the view but is left out. A plain QAction, which
        // has no such setting, counts as eligible, and the order is that of adding.
        QCOMPARE(shown, QStringList({QStringLiteral("kit"), QStringLiteral("plain")}));
    }

    void viewCommandsAreRegistered()
    {
        ViewFixture fixture(3);
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        ZoCommandManager *manager = view->commandManager();
        QList<int> ids;
        for (int base : {ZoCommandIds::ViewModeBase, ZoCommandIds::RotateCounterClockwise})
            for (int i = 0; i < 6; ++i)
                ids << base + i;
        for (int i = 0; i < 5; ++i)
            ids << ZoCommandIds::JumpBase + i;
        ids << ZoCommandIds::HistoryBack << ZoCommandIds::HistoryForward << ZoCommandIds::ZoomOut
            << ZoCommandIds::ZoomTo << ZoCommandIds::ZoomIn << ZoCommandIds::Zoom100 << ZoCommandIds::FitPage
            << ZoCommandIds::FitWidth << ZoCommandIds::FitHeight << ZoCommandIds::ScrollDown << ZoCommandIds::ScrollUp
            << ZoCommandIds::TextSelectHighlight << ZoCommandIds::TextSelectUnderline
            << ZoCommandIds::TextSelectSquiggly << ZoCommandIds::TextSelectStrikeOut << ZoCommandIds::TextSelectLink
            << ZoCommandIds::TextSelectBlacken << ZoCommandIds::TextSelectCopy << ZoCommandIds::TextSelectBookmark;
        // Guards the list itself: 2 times 6 from the two bases, 5 jump commands and 19 named ones
        // make 36.
        QCOMPARE(ids.size(), 36);
        // Each command must exist and have this view as its context. The lookup comes first in the
        // condition, so a missing command fails the test with its id instead of being
        // dereferenced.
        for (int id : ids)
            QVERIFY2(manager->findCommand(id) && manager->findCommand(id)->context() == view,
                     qPrintable(QString::number(id)));
        QVERIFY(!manager->findCommand(ZoCommandIds::textSelectToolbar(6)));
        QVERIFY(manager->findCommand(ZoCommandIds::viewMode(0))->isChecked());
        // The fixture switched the fit off; a view of its own shows the default fit mode.
        ZoCommandManager freshManager(nullptr);
        ZoPDFDocumentSingleView fresh(nullptr, nullptr, &freshManager);
        QVERIFY(fresh.commandManager()->findCommand(ZoCommandIds::FitPage)->isChecked());
        QVERIFY(!manager->isCommandEnabled(ZoCommandIds::HistoryBack));
        QCOMPARE(manager->findCommand(ZoCommandIds::JumpToPage)->customData().value(QStringLiteral("page_count")),
                 QVariant(3));

        // Through the root, as a shortcut or the ribbon reaches them.
        view->setViewMode(1);
        QVERIFY(manager->findCommand(ZoCommandIds::viewMode(1))->isChecked());
        // Executed on the root and not on the view's own manager, so the command has to be found
        // on the way down to the view.
        QCOMPARE(fixture.root.executeCommand(ZoCommandIds::ScrollDown), int(ZoCommand::ResultDone));
        QCOMPARE(view->scrollOffset().y(), ZoPDFDocumentSingleView::ScrollStep);
        QCOMPARE(fixture.root.executeCommand(ZoCommandIds::ZoomIn), int(ZoCommand::ResultDone));
        // The fixture starts at zoom 1.0, and the next step above it is 1.25, the same one that
        // stepZoom() takes.
        QCOMPARE(view->zoom(), 1.25);
        QCOMPARE(manager->findCommand(ZoCommandIds::ZoomTo)->customData().value(QStringLiteral("scale")),
                 QVariant(1.25));
        // A zoom command ends the fit mode.
        QVERIFY(!manager->findCommand(ZoCommandIds::FitPage)->isChecked());
    }
};

// Creates the application object first and the test object after it, so widgets and the engine
// member come into being with an application in place.
QTEST_MAIN(TstZoPDFDocumentSingleView)
#include "tst_zopdfdocumentsingleview.moc"
