// The hand tool's input chain: the interaction manager first, then the form layer, and a
// left drag that neither took pans the page; its open and closed hand.
#include "interaction/tools/zopdfhandtool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "tests/interaction/interactiontesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

using namespace ZoViewTest;
using namespace ZoInteractionTest;

namespace {

// Three pages at three times their size: the view can scroll both ways from the middle.
struct HandFixture
{
    // The members are built in the order of their declaration, not of this list: the log first,
    // then the form layer that writes to it, then the view that is given the layer.
    HandFixture() : form(new RecordingFormLayer(&log)), view(markedPagesPdf(3), QSize(500, 300), form)
    {
        if (!view.isLoaded())
            return;
        manager = new RecordingInteractionManager(&log);
        view.documentView->setInteractionManager(manager);
        // Relies on the hand tool being active in a new document view. With any other tool the
        // cast gives null and isReady() is false.
        hand = qobject_cast<ZoPDFHandTool *>(view.documentView->toolManager()->activeTool());
        // The zoom comes before the offset, because the view limits scrolling to the size of its
        // content and (200, 200) needs room on both axes.
        view.view->setZoom(3.0);
        view.view->setScrollOffset(QPointF(200.0, 200.0));
        // Setting up may already have written entries; the tests compare the log from here on.
        log.entries.clear();
    }

    // Also false when the document did not load, since hand is then still null. The exact offset
    // matters because the tests compute their expected positions from it.
    bool isReady() const { return hand && view.view->scrollOffset() == QPointF(200.0, 200.0); }

    // Through the application, as the window system's events come.
    void mouse(QEvent::Type p_type, const QPoint &p_at, Qt::MouseButton p_button, Qt::MouseButtons p_held,
               QWidget *p_target = nullptr)
    {
        QWidget *target = p_target ? p_target : view.view;
        QMouseEvent event(p_type, p_at, target->mapToGlobal(p_at), p_button, p_held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    ZoCursor handCursor() const { return view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer); }

    // Declared before everything that writes to it, so it is also destroyed last, after the view.
    InputLog log;
    RecordingFormLayer *form;
    ViewFixture view;
    RecordingInteractionManager *manager = nullptr;
    ZoPDFHandTool *hand = nullptr;
};

const ZoCursor OpenHand(Qt::OpenHandCursor);
const ZoCursor ClosedHand(Qt::ClosedHandCursor);

} // namespace

class TstZoPDFHandTool : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    // The page follows the pointer; while panning nothing else hears of the mouse; any
    // button's release ends it.
    void leftDragPans()
    {
        // The offset moves against the pointer, always measured from the press at (200, 150). At
        // (230, 150) it is 200 - 30 = 170; at (210, 130) it is 200 - 10 = 190 across and 200 + 20
        // = 220 down.
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        ZoPDFDocumentSingleView *view = fixture.view.view;
        QCOMPARE(fixture.handCursor(), OpenHand);

        fixture.mouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(fixture.hand->isPanning());
        QCOMPARE(fixture.handCursor(), ClosedHand);
        // The tool's cursor layer and the widget's actual cursor are checked separately: the first
        // is what the tool asked for, the second is what the user sees.
        QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
        fixture.mouse(QEvent::MouseMove, QPoint(230, 150), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(view->scrollOffset(), QPointF(170.0, 200.0));
        fixture.mouse(QEvent::MouseMove, QPoint(210, 130), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(view->scrollOffset(), QPointF(190.0, 220.0));
        // The release of any button ends it, unheard by the others.
        fixture.mouse(QEvent::MouseButtonRelease, QPoint(210, 130), Qt::RightButton, Qt::LeftButton);
        QVERIFY(!fixture.hand->isPanning());
        QCOMPARE(fixture.handCursor(), OpenHand);
        QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);
        // Only the press was offered to the others. The two moves and the release belonged to the
        // pan and left no entry.
        QCOMPARE(fixture.log.entries, QStringList({"im:press", "form:press"}));

        // Without panning, moves reach both again and scroll nothing.
        fixture.mouse(QEvent::MouseMove, QPoint(250, 150), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(view->scrollOffset(), QPointF(190.0, 220.0));
        QCOMPARE(fixture.log.entries.mid(2), QStringList({"im:move", "form:move"}));
    }

    // Scrolling is clamped by the view: dragging far past the start stops at its edge.
    void panningStopsAtTheEdge()
    {
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        // 480 to the right and 280 down would give an offset of (-280, -80); both parts are
        // limited to 0.
        fixture.mouse(QEvent::MouseMove, QPoint(490, 290), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(fixture.view.view->scrollOffset(), QPointF(0.0, 0.0));
    }

    void whoTakesThePress_data()
    {
        // taker names who accepts the press, with an empty string for nobody. offered is the exact
        // log after the press, and pans tells whether the view then follows the mouse.
        QTest::addColumn<QString>("taker");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("inOtherView");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("pans");

        const QStringList both{"im:press", "form:press"};
        // A field that had the focus loses it: keys must not type into it any more.
        QTest::newRow("the interaction manager")
            << "im" << int(Qt::LeftButton) << false << QStringList{"im:press", "form:killFocus"} << false;
        QTest::newRow("the form layer") << "form" << int(Qt::LeftButton) << false << both << false;
        QTest::newRow("nobody, left button") << "" << int(Qt::LeftButton) << false << both << true;
        QTest::newRow("nobody, right button") << "" << int(Qt::RightButton) << false << both << false;
        QTest::newRow("nobody, middle button") << "" << int(Qt::MiddleButton) << false << both << false;
        QTest::newRow("nobody, in a single view the tool does not work in")
            << "" << int(Qt::LeftButton) << true << both << false;
    }

    void whoTakesThePress()
    {
        QFETCH(QString, taker);
        QFETCH(int, button);
        QFETCH(bool, inOtherView);
        QFETCH(QStringList, offered);
        QFETCH(bool, pans);
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        if (taker == "im")
            fixture.manager->takes << "press";
        else if (taker == "form")
            fixture.form->takes << "press";
        ZoPDFDocumentView *documentView = fixture.view.documentView.get();
        std::unique_ptr<ZoPDFDocumentSingleView> other;
        QWidget *target = fixture.view.view;
        if (inOtherView) {
            // This view has no parent, so the unique_ptr owns it. It is declared after the fixture
            // and therefore destroyed before the document view it was built with.
            other = std::make_unique<ZoPDFDocumentSingleView>(nullptr, documentView, documentView->commandManager());
            other->resize(500, 300);
            target = other.get();
        }
        const auto pressed = Qt::MouseButton(button);
        fixture.mouse(QEvent::MouseButtonPress, QPoint(200, 150), pressed, pressed, target);
        // Compared before the move is sent, because a move that does not pan would add entries of
        // its own.
        QCOMPARE(fixture.log.entries, offered);
        QCOMPARE(fixture.hand->isPanning(), pans);
        fixture.mouse(QEvent::MouseMove, QPoint(260, 150), Qt::NoButton, pressed, target);
        // The pointer moved 60 to the right, so a pan leaves 200 - 60 = 140. In the row with the
        // other view, this shows that the tool's own view stays where it was.
        QCOMPARE(fixture.view.view->scrollOffset(), pans ? QPointF(140.0, 200.0) : QPointF(200.0, 200.0));
    }

    // The wheel goes to the form layer alone; what it leaves scrolls the view.
    void wheelGoesToTheFormLayerOnly()
    {
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        ZoPDFDocumentSingleView *view = fixture.view.view;
        const QPoint at(200, 150);
        // One notch of the wheel towards the user, given as an angle only. If the form layer
        // leaves it, the vertical offset has to grow.
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(fixture.log.entries, QStringList{"form:wheel"});
        QVERIFY(view->scrollOffset().y() > 200.0);

        fixture.form->takes << "wheel";
        const QPointF before = view->scrollOffset();
        // A new event is built because the first one has already been through the view and carries
        // its accepted state.
        QWheelEvent taken(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &taken);
        QCOMPARE(view->scrollOffset(), before);
    }

    void keysGoToTheInteractionManagerThenTheFormLayer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("imTakes");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("press") << int(QEvent::KeyPress) << int(Qt::Key_A) << ""
                               << QStringList{"im:keyPress", "form:keyPress"};
        QTest::newRow("press taken") << int(QEvent::KeyPress) << int(Qt::Key_A) << "keyPress"
                                     << QStringList{"im:keyPress"};
        QTest::newRow("release") << int(QEvent::KeyRelease) << int(Qt::Key_A) << ""
                                 << QStringList{"im:keyRelease", "form:keyRelease"};
        // Tab has its own entries: the manager is asked through its tab handling, and the form
        // layer logs "form:key" instead of "form:keyPress".
        QTest::newRow("tab") << int(QEvent::KeyPress) << int(Qt::Key_Tab) << "" << QStringList{"im:tab", "form:key"};
        QTest::newRow("tab taken") << int(QEvent::KeyPress) << int(Qt::Key_Tab) << "tab" << QStringList{"im:tab"};
    }

    void keysGoToTheInteractionManagerThenTheFormLayer()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(QString, imTakes);
        QFETCH(QStringList, offered);
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        if (!imTakes.isEmpty())
            fixture.manager->takes << imTakes;
        QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier);
        QApplication::sendEvent(fixture.view.view, &event);
        // The expected start is compared first, so a wrong order shows up as differing entries;
        // the size check then catches anything offered beyond it.
        QCOMPARE(fixture.log.entries.mid(0, offered.size()), offered);
        QCOMPARE(fixture.log.entries.size(), offered.size());
    }

    // Leaving the hand tool drops the selection and the pan; coming back shows the open hand.
    void deactivationEndsThePan()
    {
        HandFixture fixture;
        QVERIFY(fixture.isReady());
        ZoPDFToolManager *tools = fixture.view.documentView->toolManager();
        fixture.mouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(fixture.hand->isPanning());
        // Drops the entries of the press, so that what follows shows just what the change of tool
        // causes.
        fixture.log.entries.clear();
        tools->setActiveTool(2);
        QVERIFY(!fixture.hand->isPanning());
        QCOMPARE(fixture.log.entries, QStringList{"im:clearSelection"});
        // The button is still held, as if the tool changed in the middle of a drag. The pan must
        // not go on, so the offset stays at (200, 200).
        fixture.mouse(QEvent::MouseMove, QPoint(260, 150), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(fixture.view.view->scrollOffset(), QPointF(200.0, 200.0));
        tools->setActiveTool(ZoPDFTool::HandTool);
        QCOMPARE(fixture.handCursor(), OpenHand);
        QCOMPARE(fixture.view.view->cursor().shape(), Qt::OpenHandCursor);
    }
};

ZO_TEST_MAIN(TstZoPDFHandTool)
#include "tst_zopdfhandtool.moc"
