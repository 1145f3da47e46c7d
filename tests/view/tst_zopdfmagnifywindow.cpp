// The magnifier window and its view: the zoom controls stay in step with the view and with
// each other, the centre stays put while zooming and resizing, the lock box, closing, and a
// document view that goes while the window shows it.
#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfdocumentmagnifyview.h"
#include "view/zopdfmagnifywindow.h"
#include "widgets/misc/zoslider.h"
#include "widgets/window/zocustomtitlebar.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

using ZoTest::near;

// A document view on generated pages, shown, for the magnifier to show.
struct DocumentFixture
{
    // The constructor has no way to return a result, so it keeps the outcome of the wait in
    // exposed for the test to check.
    explicit DocumentFixture(int p_pages = 3)
    {
        const QString path = dir.filePath(QStringLiteral("fixture.pdf"));
        ZoTest::writeFile(path, markedPagesPdf(p_pages));
        // The fixture keeps no pointer to the document; the tests reach it only through the view.
        view = std::make_unique<ZoPDFDocumentView>(nullptr, new ZoPDFDocument(path, QString(), nullptr), &root);
        view->resize(700, 500);
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
    }

    // Members are destroyed in reverse order: the view goes first, then the command manager it was
    // given, and the folder with the PDF last. Moving dir below view would remove the file while
    // the view still exists.
    QTemporaryDir dir;
    ZoCommandManager root{nullptr};
    std::unique_ptr<ZoPDFDocumentView> view;
    bool exposed = false;
};

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *p_widget) { p_widget->installEventFilter(this); }
    int count = 0;

protected:
    // Counts the paint before the widget handles it, and returns false so that the widget still
    // gets the event and draws as usual.
    bool eventFilter(QObject *, QEvent *p_event) override
    {
        if (p_event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Where the view shows a page point (space 9), in view pixels.
QPointF shownAt(const ZoPDFDocumentMagnifyView *p_view, const QPointF &p_point, int p_page)
{
    // mapPoint takes the page through a pointer, so it gets a local variable. The page has to be
    // given because p_point is relative to its own page.
    int page = p_page;
    return p_view->mapPoint(p_point, Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
}

// Kept in floating point: a view 301 pixels wide has its middle at 150.5, and rounding it would
// add half a pixel of error to the comparisons with shownAt.
QPointF viewMiddle(const ZoPDFDocumentMagnifyView *p_view)
{
    return QPointF(p_view->viewSize().width() * 0.5, p_view->viewSize().height() * 0.5);
}

// The ways the user changes the zoom.
enum ZoomInput
{
    // The data tables carry these values as int, which needs no metatype for the enum; applyInput
    // switches on that int.
    PickEntry,
    TypeText,
    DragSlider,
    SliderPageUp,
    MinusButton,
    PlusButton
};

// Works on the widgets and never on the view, so a change of zoom has to come through the window's
// own connections. p_value is a list text for PickEntry, the keys for TypeText and a whole percent
// for DragSlider; the other inputs ignore it.
void applyInput(ZoPDFMagnifyWindow *p_window, int p_input, const QString &p_value)
{
    switch (p_input) {
    case PickEntry:
        // Sends a change only if the entry is not the current one already. A text the list lacks
        // gives index -1, which selects nothing.
        p_window->zoomComboBox()->setCurrentIndex(p_window->zoomComboBox()->findText(p_value));
        break;
    case TypeText: {
        QLineEdit *edit = p_window->zoomComboBox()->lineEdit();
        edit->setFocus();
        // With everything selected the first key replaces the old text. Otherwise "150" would be
        // added to the "400%" already there.
        edit->selectAll();
        QTest::keyClicks(edit, p_value);
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    }
    case DragSlider:
        // Pressed, moved and released, as a mouse drag does it, so that handlers of the press, the
        // move and the release all get their signals.
        p_window->zoomSlider()->setSliderDown(true);
        p_window->zoomSlider()->setSliderPosition(p_value.toInt());
        p_window->zoomSlider()->setSliderDown(false);
        break;
    case SliderPageUp:
        QTest::keyClick(p_window->zoomSlider(), Qt::Key_PageUp);
        break;
    case MinusButton:
        QTest::mouseClick(p_window->zoomMinusButton(), Qt::LeftButton);
        break;
    case PlusButton:
        QTest::mouseClick(p_window->zoomPlusButton(), Qt::LeftButton);
        break;
    }
}

// The window at the size the tests measure against, shown and exposed.
bool showAtTestSize(ZoPDFMagnifyWindow *p_window)
{
    // This is the size of the whole window. The view is smaller, by the title bar and the row of
    // controls, which is why the tests ask for viewSize() instead of working with 300.
    p_window->resize(300, 300);
    p_window->show();
    return QTest::qWaitForWindowExposed(p_window);
}

} // namespace

// Each test builds its own window and, where it needs one, its own document, so tests share only
// the engine, the application with its settings, and the centre point.
class TstZoPDFMagnifyWindow : public QObject
{
    Q_OBJECT

private:
    // A member, so that the engine is up before the first test and stays up until the last window
    // and document are gone.
    ZoPdfTest::EngineScope engine;

    // The page point the tests centre on: inside the first page's red mark.
    const QPointF centre{30.0, 35.0};

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip all the tests, so none runs without the
        // engine or the application.
        QVERIFY(engine.started);
        QVERIFY(ZoApplication::instance()->initialize(nullptr));
        // Pages drawn at once, so that a grab shows them.
        ZoApplication::instance()->settings()->setValue(QStringLiteral("view/render_async"), false);
    }

    void construction()
    {
        ZoPDFMagnifyWindow window;
        QVERIFY(window.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(window.titleBar()->title(), QStringLiteral("Magnifying tool"));
        QVERIFY(!window.canMaximize());
        QVERIFY(!window.canMinimize());
        QVERIFY(!window.canFullScreen());
        QVERIFY(window.canClose());
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        // The state before any document or centre is set: no document view, zoom 4.0, and -1 as
        // the centre's page.
        QVERIFY(!view->documentView());
        QCOMPARE(view->zoom(), 4.0);
        QVERIFY(!view->isCentringEnabled());
        QVERIFY(!view->isLocked());
        QCOMPARE(view->centerPageNr(), -1);
        QCOMPARE(window.lockCheckBox()->text(), QStringLiteral("Lock"));
        QCOMPARE(window.zoomComboBox()->lineEdit()->text(), QStringLiteral("400%"));
        // The slider counts whole percents: zoom 4.0 is position 400, and 1 to 8000 stands for
        // zooms from 0.01 to 80.0.
        QCOMPARE(window.zoomSlider()->sliderPosition(), 400);
        QCOMPARE(window.zoomSlider()->minimum(), 1);
        QCOMPARE(window.zoomSlider()->maximum(), 8000);
        QVERIFY(!window.zoomMinusButton()->icon().isNull());
        QVERIFY(!window.zoomPlusButton()->icon().isNull());
        // The view on top, the controls in one row below it, left to right.
        window.resize(320, 300);
        window.show();
        // The layout places the widgets when the window is shown, so positions are compared only
        // after that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Mapped to the window because pos() is relative to the direct parent, and the controls
        // need not share one.
        const auto left = [&window](QWidget *p_widget) { return p_widget->mapTo(&window, QPoint(0, 0)).x(); };
        QVERIFY(window.lockCheckBox()->mapTo(&window, QPoint(0, 0)).y() > view->mapTo(&window, QPoint(0, 0)).y());
        QVERIFY(left(window.lockCheckBox()) < left(window.zoomMinusButton()));
        QVERIFY(left(window.zoomMinusButton()) < left(window.zoomSlider()));
        QVERIFY(left(window.zoomSlider()) < left(window.zoomPlusButton()));
        QVERIFY(left(window.zoomPlusButton()) < left(window.zoomComboBox()));
    }

    void zoomListTexts_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("text");
        QTest::newRow("smallest") << 0.01 << "1%";
        // Decimals come after a comma, and there are either two or none: 0.0625 is 6.25 percent
        // and gives "6,25%", 0.125 gives "12,50%", but 0.33 gives "33%" and not "33,00%".
        QTest::newRow("two decimals") << 0.0625 << "6,25%";
        QTest::newRow("a trailing zero stays") << 0.125 << "12,50%";
        QTest::newRow("a third") << 0.33 << "33%";
        QTest::newRow("two thirds") << 0.667 << "66,70%";
        QTest::newRow("largest") << 80.0 << "8000%";
    }

    void zoomListTexts()
    {
        QFETCH(double, zoom);
        QFETCH(QString, text);
        ZoPDFMagnifyWindow window;
        QComboBox *list = window.zoomComboBox();
        QCOMPARE(list->count(), 24);
        const int index = list->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        // zoomText and the list have to agree to the character, since an entry is looked up by its
        // text.
        QCOMPARE(ZoPDFMagnifyWindow::zoomText(zoom), text);
        // Entries carry neither data nor an icon, so the text is what tells one from another.
        QVERIFY(!list->itemData(index).isValid());
        QVERIFY(list->itemIcon(index).isNull());
        // The entries run from the smallest zoom to the largest.
        QCOMPARE(list->itemText(0), QStringLiteral("1%"));
        QCOMPARE(list->itemText(23), QStringLiteral("8000%"));
    }

    void zoomControlsStayInStep_data()
    {
        // The first three columns say where to start and what to do; the last three are the zoom,
        // the text and the slider position expected afterwards.
        QTest::addColumn<double>("startZoom");
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slider");
        QTest::newRow("list entry") << 4.0 << int(PickEntry) << "150%" << 1.5 << "150%" << 150;
        // The slider rounds to whole percents while the view and the text keep the exact zoom:
        // 6.25 shows as 6 here, and 150.5 as 151 below. Taking the zoom back from the slider after
        // such an input would lose the decimals.
        QTest::newRow("list entry with decimals") << 4.0 << int(PickEntry) << "6,25%" << 0.0625 << "6,25%" << 6;
        QTest::newRow("typed number") << 4.0 << int(TypeText) << "150" << 1.5 << "150%" << 150;
        QTest::newRow("typed with blank and percent") << 4.0 << int(TypeText) << "150 %" << 1.5 << "150%" << 150;
        QTest::newRow("typed with decimal comma") << 4.0 << int(TypeText) << "150,5%" << 1.505 << "150,50%" << 151;
        // Typed numbers are percents and are brought into the range, not refused: "0,5" would be
        // zoom 0.005 and becomes 0.01, "9000" would be 90.0 and becomes 80.0.
        QTest::newRow("typed below the range") << 4.0 << int(TypeText) << "0,5" << 0.01 << "1%" << 1;
        QTest::newRow("typed above the range") << 4.0 << int(TypeText) << "9000" << 80.0 << "8000%" << 8000;
        QTest::newRow("slider dragged") << 4.0 << int(DragSlider) << "250" << 2.5 << "250%" << 250;
        QTest::newRow("slider at its start") << 4.0 << int(DragSlider) << "1" << 0.01 << "1%" << 1;
        // One page step is 100 percent, so 400 goes to 500.
        QTest::newRow("slider page step") << 4.0 << int(SliderPageUp) << "" << 5.0 << "500%" << 500;
        // The buttons go to the next zoom of an uneven series: from 400 percent, minus leads to
        // 300 and plus to 600. From 110, which lies between two steps, minus stops at 100.
        QTest::newRow("minus") << 4.0 << int(MinusButton) << "" << 3.0 << "300%" << 300;
        QTest::newRow("plus") << 4.0 << int(PlusButton) << "" << 6.0 << "600%" << 600;
        QTest::newRow("minus between steps") << 1.1 << int(MinusButton) << "" << 1.0 << "100%" << 100;
        QTest::newRow("minus at the smallest zoom") << 0.01 << int(MinusButton) << "" << 0.01 << "1%" << 1;
        QTest::newRow("plus at the largest zoom") << 80.0 << int(PlusButton) << "" << 80.0 << "8000%" << 8000;
    }

    void zoomControlsStayInStep()
    {
        QFETCH(double, startZoom);
        QFETCH(int, input);
        QFETCH(QString, value);
        QFETCH(double, zoom);
        QFETCH(QString, text);
        QFETCH(int, slider);
        DocumentFixture document;
        QVERIFY(document.exposed);
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document.view.get());
        // The arguments are the point, its page, the rotation and the view mode. Without a centre
        // the controls would jump back instead of zooming, as withoutCentreTheControlsReturn
        // checks.
        view->setCenter(centre, 0, 0, 0);
        // The start zoom is set on the view and not through a control, so updateZoomControls is
        // called to bring the text and the slider in line with it.
        view->changeZoom(1, startZoom);
        window.updateZoomControls();
        QVERIFY(near(shownAt(view, centre, 0), viewMiddle(view)));
        // Created after the setup, so that only requests caused by the input count.
        QSignalSpy repaints(&window, &ZoPDFMagnifyWindow::sRequestDocumentViewRepaint);

        applyInput(&window, input, value);

        // Zooms such as 1.505 have no exact binary form, hence the tolerance.
        QVERIFY(qAbs(view->zoom() - zoom) < 1e-9);
        QCOMPARE(window.zoomComboBox()->lineEdit()->text(), text);
        QCOMPARE(window.zoomSlider()->sliderPosition(), slider);
        // Expected of every row, also of those where the zoom is already at its limit and does not
        // change.
        QVERIFY(!repaints.isEmpty());
        // Zooming keeps the centre where it was.
        QVERIFY(near(shownAt(view, centre, 0), viewMiddle(view)));
        QCOMPARE(view->centerPoint(), centre);
        QCOMPARE(view->centerPageNr(), 0);
    }

    void typingIsChecked_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The keys arrive one by one and a refused key leaves the text so far as it was: "a" and
        // "x" drop out of "1a5x0", and the second comma out of "1,2,5".
        QTest::newRow("letters refused") << "1a5x0" << "150";
        QTest::newRow("at most eight characters") << "1234567890" << "12345678";
        QTest::newRow("one comma") << "1,2,5" << "1,25";
        QTest::newRow("percent only at the end") << "1%5" << "1%";
    }

    void typingIsChecked()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        ZoPDFMagnifyWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit *edit = window.zoomComboBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        // Return is not pressed, so only the check of the keys is seen here. "12345678" stays
        // although it is far above the largest zoom.
        QCOMPARE(edit->text(), shown);
    }

    // A lone "%" passes the check of the keys but holds no number. Return then changes nothing:
    // the zoom and the slider stay, no repaint is requested, and the text is left for the user to
    // correct.
    void unreadableTextStays()
    {
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.magnifyView()->setDocumentView(document.view.get());
        // With a document and a centre in place, a zoom could take effect, so the text alone is
        // the reason that nothing happens.
        window.magnifyView()->setCenter(centre, 0, 0, 0);
        QSignalSpy repaints(&window, &ZoPDFMagnifyWindow::sRequestDocumentViewRepaint);
        applyInput(&window, TypeText, QStringLiteral("%"));
        QCOMPARE(window.magnifyView()->zoom(), 4.0);
        QCOMPARE(window.zoomComboBox()->lineEdit()->text(), QStringLiteral("%"));
        QCOMPARE(window.zoomSlider()->sliderPosition(), 400);
        QVERIFY(repaints.isEmpty());
    }

    // After typing a zoom, picking the list entry that is still the current one zooms too.
    void pickingTheCurrentEntryAgainZooms()
    {
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        window.magnifyView()->setDocumentView(document.view.get());
        window.magnifyView()->setCenter(centre, 0, 0, 0);
        QComboBox *list = window.zoomComboBox();
        const int entry = list->findText(QStringLiteral("400%"));
        list->setCurrentIndex(entry);
        // A zoom the list has no entry for leaves the entry current.
        applyInput(&window, TypeText, QStringLiteral("123"));
        QCOMPARE(window.magnifyView()->zoom(), 1.23);
        // The text now reads another zoom than the current entry, 123 percent against 400.
        QCOMPARE(list->currentIndex(), entry);

        // setCurrentIndex, which applyInput uses, sends no change for the index that is already
        // current, so the entry has to be clicked in the popup.
        list->showPopup();
        QAbstractItemView *popup = list->view();
        QTRY_VERIFY(popup->isVisible());
        const QModelIndex item = popup->model()->index(entry, 0);
        // The list may be longer than the popup. visualRect is in viewport coordinates, so the
        // click goes to the viewport and needs the entry scrolled into sight.
        popup->scrollTo(item);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(item).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(window.magnifyView()->zoom(), 4.0);
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("400%"));
        QCOMPARE(window.zoomSlider()->sliderPosition(), 400);
    }

    void withoutCentreTheControlsReturn_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("value");
        QTest::newRow("slider") << int(DragSlider) << "250";
        QTest::newRow("typed") << int(TypeText) << "150";
        QTest::newRow("list entry") << int(PickEntry) << "200%";
        QTest::newRow("plus") << int(PlusButton) << "";
    }

    // The document is there but setCenter was never called. The input must leave the view alone,
    // and the control that was moved must go back: a slider dragged to 250 stands at 400 again.
    void withoutCentreTheControlsReturn()
    {
        QFETCH(int, input);
        QFETCH(QString, value);
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.magnifyView()->setDocumentView(document.view.get());
        const QPointF scroll = window.magnifyView()->scrollOffset();
        applyInput(&window, input, value);
        QCOMPARE(window.magnifyView()->zoom(), 4.0);
        QCOMPARE(window.magnifyView()->scrollOffset(), scroll);
        QCOMPARE(window.zoomComboBox()->lineEdit()->text(), QStringLiteral("400%"));
        QCOMPARE(window.zoomSlider()->sliderPosition(), 400);
    }

    void lockBoxSetsTheLock()
    {
        ZoPDFMagnifyWindow window;
        QSignalSpy repaints(&window, &ZoPDFMagnifyWindow::sRequestDocumentViewRepaint);
        window.lockCheckBox()->setChecked(true);
        QVERIFY(window.magnifyView()->isLocked());
        // One request for each change of the box: one after checking, two after unchecking.
        QCOMPARE(repaints.size(), 1);
        window.lockCheckBox()->setChecked(false);
        QVERIFY(!window.magnifyView()->isLocked());
        QCOMPARE(repaints.size(), 2);
    }

    // The lock only tells the magnifier tool to leave the view alone: the view itself still
    // moves when told to, and a locked view keeps its place while nobody tells it anything.
    void aLockedViewKeepsItsCentreAcrossZoomAndResize()
    {
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document.view.get());
        view->setCenter(centre, 1, 0, 0);
        window.lockCheckBox()->setChecked(true);
        QTest::mouseClick(window.zoomPlusButton(), Qt::LeftButton);
        // Taken after zooming and before resizing. The new size reaches the view through the
        // layout, and without waiting for it the checks below could pass on the old size.
        const QSize before = view->viewSize();
        window.resize(360, 280);
        QTRY_VERIFY(view->viewSize() != before);
        QCOMPARE(view->centerPoint(), centre);
        QCOMPARE(view->centerPageNr(), 1);
        QCOMPARE(view->actualPageNr(), 1);
        QVERIFY(near(shownAt(view, centre, 1), viewMiddle(view)));
    }

    void resizeKeepsThePointInTheMiddle_data()
    {
        QTest::addColumn<int>("rotation"); // quarter turns clockwise
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider") << 0 << 0 << QSize(420, 300);
        QTest::newRow("smaller, turned") << 1 << 1 << QSize(200, 160);
        QTest::newRow("taller, two columns") << 3 << 3 << QSize(260, 480);
    }

    void resizeKeepsThePointInTheMiddle()
    {
        QFETCH(int, rotation);
        QFETCH(int, mode);
        QFETCH(QSize, size);
        // Four pages, so that the page centred on, number 2 counted from 0, has others before and
        // after it.
        DocumentFixture document(4);
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document.view.get());
        const QPointF point(120.5, 250.25);
        view->setCenter(point, 2, rotation, mode);
        QCOMPARE(view->rotation(), rotation);
        QCOMPARE(view->viewMode(), mode);
        QCOMPARE(view->actualPageNr(), 2);
        QVERIFY(near(shownAt(view, point, 2), viewMiddle(view)));
        // Starts after setCenter, so the request found below comes from the resize.
        QSignalSpy repaints(&window, &ZoPDFMagnifyWindow::sRequestDocumentViewRepaint);
        const QSize before = view->viewSize();
        window.resize(size);
        QTRY_VERIFY(view->viewSize() != before);
        QVERIFY(!repaints.isEmpty());
        QVERIFY(near(shownAt(view, point, 2), viewMiddle(view)));
    }

    void setCenterAdoptsRotationAndViewMode_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("causes");
        // The page changes from 0 to 1 in every row, so ActualPageChanged and ScrollChanged are
        // always expected; the other rows add the one cause they are about.
        QTest::newRow("same") << 0 << 0 << int(ZoPDFViewChange::ActualPageChanged | ZoPDFViewChange::ScrollChanged);
        QTest::newRow("rotation") << 2 << 0
                                  << int(ZoPDFViewChange::RotationChanged | ZoPDFViewChange::ActualPageChanged
                                         | ZoPDFViewChange::ScrollChanged);
        QTest::newRow("view mode") << 0 << 1
                                   << int(ZoPDFViewChange::ViewModeChanged | ZoPDFViewChange::ActualPageChanged
                                          | ZoPDFViewChange::ScrollChanged);
    }

    void setCenterAdoptsRotationAndViewMode()
    {
        QFETCH(int, rotation);
        QFETCH(int, mode);
        QFETCH(int, causes);
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document.view.get());
        QSignalSpy changes(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        QSignalSpy pages(view, &ZoPDFDocumentSingleViewBase::sActualPageNrChanged);
        // Lets the signals caused by setDocumentView arrive, so that they can be cleared and not
        // be taken for those of setCenter.
        QCoreApplication::processEvents();
        changes.clear();
        view->setCenter(centre, 1, rotation, mode);
        // Rotation, view mode, page and scroll position change in one call but are announced
        // together, in a single signal that may come later. The causes are then compared exactly,
        // so one too many fails as well.
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(int(changes[0][0].value<ZoPDFViewChangeCauses>()), causes);
        // The actual page changes as the caller says, with no page pair to announce.
        QVERIFY(pages.isEmpty());
    }

    void sameCentreTwiceChangesNothing()
    {
        DocumentFixture document;
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document.view.get());
        view->setCenter(centre, 1, 0, 0);
        QSignalSpy changes(view, &ZoPDFDocumentSingleViewBase::sViewChanged);
        // The signal and the paints of the first centring have to be over before counting starts,
        // or they would be put down to the second call.
        QTRY_COMPARE(changes.size(), 1);
        PaintCounter paints(view);
        QTRY_VERIFY(view->renderer());
        QTest::qWait(50);
        paints.count = 0;
        changes.clear();
        view->setCenter(centre, 1, 0, 0);
        // There is no event to wait for when nothing should happen, so a fixed time has to pass
        // before the counts are read.
        QTest::qWait(100);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(paints.count, 0);
        // Another point does repaint.
        view->setCenter(centre + QPointF(1.0, 0.0), 1, 0, 0);
        // Also shows that the counter works; without this a count of 0 could mean that it sees no
        // paints at all.
        QTRY_VERIFY(paints.count > 0);
    }

    void pagesTheDocumentLacksAreRefused()
    {
        DocumentFixture longer(5);
        DocumentFixture shorter(1);
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(longer.view.get());
        view->setCenter(centre, 4, 0, 0);
        QCOMPARE(view->actualPageNr(), 4);
        // The numbers just outside the valid pages 0 to 4. A refused call leaves the earlier
        // centre in place.
        for (int page : {-1, 5}) {
            view->setCenter(centre, page, 0, 0);
            QCOMPARE(view->centerPageNr(), 4);
        }
        // The centre kept from the longer document is not applied to the shorter one.
        view->setDocumentView(shorter.view.get());
        const QSize before = view->viewSize();
        window.resize(340, 320);
        QTRY_VERIFY(view->viewSize() != before);
        // The kept centre is on page 4, which a document of one page does not have, so the resize
        // must not move to it.
        QCOMPARE(view->actualPageNr(), 0);
        QTest::mouseClick(window.zoomPlusButton(), Qt::LeftButton);
        // With no usable centre the plus button has no effect, just as when none was ever set.
        QCOMPARE(view->zoom(), 4.0);
        // A centre on an existing page replaces the old one, and centring works again.
        view->setCenter(centre, 0, 0, 0);
        QCOMPARE(view->centerPageNr(), 0);
        QVERIFY(near(shownAt(view, centre, 0), viewMiddle(view)));
        QVERIFY(isRed(view->grab().toImage().pixelColor(viewMiddle(view).toPoint())));
    }

    void closingSendsClosed()
    {
        ZoPDFMagnifyWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy closed(&window, &ZoPDFMagnifyWindow::sClosed);
        // The window lives on the stack and is still read after closing, so closing may hide it
        // but must not delete it.
        QVERIFY(window.close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
    }

    void aClosedDocumentViewLeavesTheWindowEmpty()
    {
        // Held by pointer so that it can be destroyed while the window lives. In the other tests
        // the document is declared before the window and so outlives it.
        auto document = std::make_unique<DocumentFixture>();
        ZoPDFMagnifyWindow window;
        QVERIFY(showAtTestSize(&window));
        ZoPDFDocumentMagnifyView *view = window.magnifyView();
        view->setDocumentView(document->view.get());
        view->setCenter(centre, 0, 0, 0);
        QTRY_VERIFY(view->renderer());
        const QPoint middle = viewMiddle(view).toPoint();
        QVERIFY(isRed(view->grab().toImage().pixelColor(middle)));

        document.reset();
        // The view has to notice by itself that its document view is gone: no one calls
        // setDocumentView(nullptr) here, and a kept pointer or renderer would refer to destroyed
        // objects.
        QVERIFY(!view->documentView());
        QVERIFY(!view->renderer());
        QCOMPARE(view->grab().toImage().pixelColor(middle), QColor(Qt::gray));
        // The controls and the view go on without a document.
        QTest::mouseClick(window.zoomPlusButton(), Qt::LeftButton);
        // No zoom is checked after these inputs. They only have to run without a document, and the
        // view has to stay plain gray.
        applyInput(&window, TypeText, QStringLiteral("250"));
        window.resize(320, 260);
        view->setCenter(centre, 0, 0, 0);
        QCOMPARE(view->grab().toImage().pixelColor(QPoint(10, 10)), QColor(Qt::gray));

        // A new document view is shown again from its first centring.
        DocumentFixture another;
        view->setDocumentView(another.view.get());
        view->setCenter(centre, 0, 0, 0);
        // Grabs the view anew on each try until the red mark is in the middle, so the renderer for
        // the new document may take a while to appear.
        QTRY_VERIFY(isRed(view->grab().toImage().pixelColor(viewMiddle(view).toPoint())));
    }
};

ZO_TEST_MAIN(TstZoPDFMagnifyWindow)

#include "tst_zopdfmagnifywindow.moc"
