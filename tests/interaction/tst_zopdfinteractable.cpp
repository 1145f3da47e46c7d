// Interactables in a real single view: handle hit tests and drags in page space, the grips
// of a rotated rectangle, the selection decoration, and input from a single view that is
// not the interaction manager's active one.
#include "interaction/zopdfinteractable.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QVector2D>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

class TestInteractable : public ZoPDFInteractable
{
public:
    TestInteractable(ZoPDFDocumentView *p_view, const QRectF &p_rect) : ZoPDFInteractable(p_view, 0), rect(p_rect) {}

    // Replaces the whole list held by the base class. List order matters to the tests, because
    // where hit squares overlap the handle listed first is expected to win.
    void setHandles(const QList<ZoPDFInteractableHandle> &p_handles) { handleList = p_handles; }
    void setOutlineStyle(int p_style) { outlineStyle = p_style; }

    // Logs the old state before the new one, so a change from 0 to 1 reads "state 0 1". A call
    // made without a real change would show up as an extra entry.
    void onStateChanged(int p_old, int p_new, const QVariant &) override
    {
        calls << QStringLiteral("state %1 %2").arg(p_old).arg(p_new);
    }
    void beginHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &p_handle, Qt::KeyboardModifiers) override
    {
        calls << QStringLiteral("begin %1").arg(p_handle.index);
    }
    // Leaves p_handle.pos alone, so any change of position a test sees after a mouse move was made
    // by the base class. The drag's start point is kept because the log line carries only the
    // handle's index.
    void moveHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &p_handle, const QPointF &p_start,
                        const QPointF &, Qt::KeyboardModifiers) override
    {
        calls << QStringLiteral("move %1").arg(p_handle.index);
        dragStartSeen = p_start;
    }
    void endHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &p_handle, Qt::KeyboardModifiers) override
    {
        calls << QStringLiteral("end %1").arg(p_handle.index);
    }
    // The answers from here to isSelectableInMode are constants that ignore their arguments, so
    // differences between test results cannot come from them. With constrainsMove false, the move
    // test expects the full distance travelled as the offset.
    bool isSelectable() const override { return true; }
    bool isMultiSelectable() const override { return true; }
    bool isActivatable(bool) const override { return false; }
    bool isMovable() const override { return true; }
    bool constrainsMove() const override { return false; }
    bool isSelectableInMode(bool) const override { return true; }
    // In page space, like the handle positions. Tests that look only at handles or states pass an
    // empty rectangle.
    QRectF boundingRect() const override { return rect; }

    QRectF rect;
    // Callback log in call order; it is not cleared between steps, so comparing it covers
    // everything since construction.
    QStringList calls;
    QPointF dragStartSeen;
};

// p_index is the handle's own label, which need not match its place in the list: the hit test uses
// 7 and 3 for a list of one or two. Fields not set here keep their defaults, and tests override
// hitSize, size, clamp or hittable afterwards where they need to.
ZoPDFInteractableHandle handleAt(const QPointF &p_pagePos, int p_index)
{
    ZoPDFInteractableHandle handle;
    handle.pos = p_pagePos;
    handle.index = p_index;
    handle.cursor = ZoCursor(QStringLiteral("interactMove"));
    return handle;
}

// p_button is the button that changed and p_held the buttons down after the event. A move
// therefore passes Qt::NoButton as p_button, and a left release passes Qt::NoButton as p_held.
// Only the local position is given, so the event's global position is not meaningful here.
QMouseEvent mouse(QEvent::Type p_type, const QPointF &p_at, Qt::MouseButton p_button, Qt::MouseButtons p_held)
{
    return QMouseEvent(p_type, p_at, p_button, p_held, Qt::NoModifier);
}

// Presses at p_at and tells which handle a drag began on (its index), -1 when none did.
int pressedHandle(TestInteractable &p_object, ZoPDFDocumentSingleView *p_view, const QPointF &p_at,
                  bool p_active = true)
{
    // Qt creates mouse events already accepted. Ignoring the press first means that an accepted
    // event afterwards proves the interactable took it.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, p_at, Qt::LeftButton, Qt::LeftButton);
    press.ignore();
    p_object.mousePressEvent(p_view, &press, p_active);
    const int dragged = p_object.draggedHandleIndex();
    // Accepting the press and starting a drag have to go together. If only one of them happened
    // the result is -2, which matches neither a handle index nor -1, so the caller's comparison
    // fails.
    if (press.isAccepted() != (dragged >= 0))
        return -2;
    // draggedHandleIndex() is a position in the list, while the result is the index stored in the
    // handle there. With the list "BA", grabbing B gives position 0 and a result of 3.
    return dragged < 0 ? -1 : p_object.handles().at(dragged).index;
}

// Whether the colour shows within a pixel of p_at.
bool showsNear(const QImage &p_image, const QPointF &p_at, const QColor &p_colour)
{
    // Searches the 3 by 3 block round the rounded point, since a line drawn at a fractional
    // position may land on a neighbouring pixel. The colour itself must match exactly, and pixels
    // outside the image are skipped.
    const QPoint centre = p_at.toPoint();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            if (p_image.rect().contains(at) && p_image.pixelColor(at) == p_colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TstZoPDFInteractable : public QObject
{
    Q_OBJECT

private:
    // A member, so the engine outlives each fixture, which is local to a test function.
    ZoPdfTest::EngineScope engine;

    // The view point of a page point of page 0.
    static QPointF toView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint)
    {
        // Passed by address, so mapPoint needs a variable; it names page 0 on the way in.
        int page = 0;
        return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page, false);
    }

    // Fractions of the page with y pointing up: (0, 0) is the bottom left corner and (1, 1) the
    // top right. Clamping can be checked in these units without regard to zoom or page size.
    static QPointF toNormalised(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint)
    {
        int page = 0;
        return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceNormalisedPageYUp, &page, false);
    }

private slots:
    void initTestCase()
    {
        // When a check in initTestCase fails, QtTest runs none of the test functions, so they can
        // rely on a started engine.
        QVERIFY(engine.started);
        // QSignalSpy stores signal arguments as QVariant values, which requires their types to be
        // known to the meta-type system before the signal is emitted.
        qRegisterMetaType<ZoCursor>("ZoCursor");
    }

    void handleHitTest_data()
    {
        // Handle A (index 7) sits at (100, 200) on the page, B (index 3) 2 points to its
        // right; the mouse is at A's view position plus the offset; hit sizes are 10 unless
        // a row makes A's square end exactly at the mouse ("edge") or just before it.
        QTest::addColumn<QString>("order");
        // In view pixels, added after A's view position has been rounded.
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QString>("hitSizeOfA");
        QTest::addColumn<int>("grabbed");
        QTest::newRow("centre") << "A" << QPoint(0, 0) << "10" << 7;
        QTest::newRow("exactly on the edge") << "A" << QPoint(5, -4) << "edge" << 7;
        QTest::newRow("just outside the edge") << "A" << QPoint(5, -4) << "short" << -1;
        QTest::newRow("far outside") << "A" << QPoint(12, 0) << "10" << -1;
        QTest::newRow("overlap, A listed first") << "AB" << QPoint(1, 0) << "10" << 7;
        QTest::newRow("overlap, B listed first") << "BA" << QPoint(1, 0) << "10" << 3;
        // The lowercase letter keeps A in the list, and first, but makes it unhittable. The search
        // must pass over it and go on to B instead of stopping there.
        QTest::newRow("A cannot be hit") << "aB" << QPoint(1, 0) << "10" << 3;
    }

    void handleHitTest()
    {
        QFETCH(QString, order);
        QFETCH(QPoint, offset);
        QFETCH(QString, hitSizeOfA);
        QFETCH(int, grabbed);
        ViewFixture fixture(1, QSize(500, 600));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        const QPointF pageA(100.0, 200.0);
        const QPointF viewA = toView(view, pageA);
        // Rounded to whole pixels, so the fraction lost here has to be counted when the edge size
        // is worked out below.
        const QPointF mouseAt = QPointF(viewA.toPoint() + offset);

        ZoPDFInteractableHandle a = handleAt(pageA, 7);
        if (hitSizeOfA != QLatin1String("10")) {
            // The square's half side is the mouse's larger distance from the centre, so the
            // mouse lies on its edge; "short" takes a hair off.
            const double half = std::max(std::abs(mouseAt.x() - viewA.x()), std::abs(mouseAt.y() - viewA.y()));
            // For example, with A at (120.3, 80.4) and offset (5, -4) the mouse is at (125, 76),
            // at distances 4.7 and 4.4. Half the side is then 4.7, so "edge" gives a hit size of
            // 9.4 and must hit, while "short" gives 9.39, whose half of 4.695 falls just below the
            // distance and must miss.
            a.hitSize = hitSizeOfA == QLatin1String("edge") ? 2.0 * half : 2.0 * half - 0.01;
        }
        a.hittable = !order.contains(QLatin1Char('a'));
        const ZoPDFInteractableHandle b = handleAt(pageA + QPointF(2.0, 0.0), 3);
        QList<ZoPDFInteractableHandle> handles;
        for (QChar name : order)
            handles << (name.toUpper() == QLatin1Char('A') ? a : b);

        TestInteractable object(fixture.documentView.get(), QRectF(50.0, 150.0, 100.0, 100.0));
        object.setHandles(handles);
        QCOMPARE(pressedHandle(object, view, mouseAt), grabbed);
        // A hit logs exactly one "begin" with the grabbed handle's index; a miss must not call the
        // subclass at all.
        QCOMPARE(object.calls, grabbed < 0 ? QStringList() : QStringList{QStringLiteral("begin %1").arg(grabbed)});
    }

    void handleDrag_data()
    {
        // A handle at the page's centre is dragged to a view point given relative to the page
        // in normalised coordinates (beyond 0 .. 1 is off the page).
        QTest::addColumn<bool>("clamp");
        // Both points are normalised page coordinates with y up, so (-0.2, -0.1) lies left of and
        // below the page and clamps to (0, 0).
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("inside the page") << true << QPointF(0.25, 0.75) << QPointF(0.25, 0.75);
        QTest::newRow("clamped past the left and bottom") << true << QPointF(-0.2, -0.1) << QPointF(0.0, 0.0);
        QTest::newRow("clamped past the right and top") << true << QPointF(1.3, 1.05) << QPointF(1.0, 1.0);
        QTest::newRow("unclamped follows outside") << false << QPointF(-0.2, 1.1) << QPointF(-0.2, 1.1);
    }

    void handleDrag()
    {
        QFETCH(bool, clamp);
        QFETCH(QPointF, target);
        QFETCH(QPointF, expected);
        // Small enough that the whole page and a margin round it are on screen.
        ViewFixture fixture(1, QSize(600, 700));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        view->setZoom(0.5);
        const QPointF centre(PageWidth / 2.0, PageHeight / 2.0);
        // Starting from the centre leaves room to drag past each side of the page.
        ZoPDFInteractableHandle handle = handleAt(centre, 0);
        handle.clamp = clamp;
        TestInteractable object(fixture.documentView.get(), QRectF());
        object.setHandles({handle});
        // The drag has to be started by a real press, since the move below is only expected to be
        // accepted as part of a drag.
        QCOMPARE(pressedHandle(object, view, toView(view, centre)), 0);

        int page = 0;
        // The target is mapped through the view at its current zoom, so this has to follow
        // setZoom; otherwise the pixel position would belong to another scale.
        const QPointF to = view->mapPoint(target, Graph::SpaceNormalisedPageYUp, Graph::SpaceViewPixels, &page, false);
        QMouseEvent move = mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        move.ignore();
        object.mouseMoveEvent(view, &move, true);
        QVERIFY(move.isAccepted());
        // The mouse position is whole pixels: a pixel is two points at this zoom and scale.
        QVERIFY2(ZoTest::near(toNormalised(view, object.handles().first().pos), expected, 0.01),
                 qPrintable(QStringLiteral("(%1, %2)")
                                .arg(toNormalised(view, object.handles().first().pos).x())
                                .arg(toNormalised(view, object.handles().first().pos).y())));
        // The start handed to the callback is the handle's page position at the press, still the
        // centre although handle.pos has moved by now.
        QCOMPARE(object.dragStartSeen, centre);

        QMouseEvent release = mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        release.ignore();
        object.mouseReleaseEvent(view, &release, true);
        QVERIFY(release.isAccepted());
        // One press, one move and one release give one callback each, in that order. After the
        // release no handle counts as dragged, so a later press can start afresh.
        QCOMPARE(object.calls, QStringList({"begin 0", "move 0", "end 0"}));
        QCOMPARE(object.draggedHandleIndex(), -1);
    }

    // The grips of a rectangle rotated a quarter turn: corners and edge middles, the rotate
    // grip outside the first edge, clamping everywhere but on the rotate grip.
    void gripsOfARotatedRectangle()
    {
        // Width 40 along +y, height 20 along -x; the directions' lengths do not count.
        const QList<ZoPDFInteractableHandle> grips = ZoPDFInteractable::gripPoints(
            QPointF(100.0, 100.0), QVector2D(0.0f, 3.0f), QVector2D(-2.0f, 0.0f), 40.0, 20.0, 1);
        QCOMPARE(grips.size(), ZoPDFInteractable::GripCount);
        // One entry per grip, walking round from the origin: the even entries 0 to 6 are corners
        // and the odd entries 1 to 7 edge middles. Entry 8 lies 10 units outside the edge middle
        // at (100, 120), and entries 9 and 10 return to the positions of 7 and 0. The list needs
        // another entry if GripCount grows, because the loop below runs over the grips.
        const QList<QPointF> positions = {{100, 100}, {90, 100},  {80, 100},  {80, 120},  {80, 140}, {90, 140},
                                          {100, 140}, {100, 120}, {110, 120}, {100, 120}, {100, 100}};
        for (int grip = 0; grip < grips.size(); ++grip) {
            const ZoPDFInteractableHandle &handle = grips[grip];
            QVERIFY2(ZoTest::near(handle.pos, positions[grip], 1e-4), qPrintable(QString::number(grip)));
            // The last argument of gripPoints, 1 here, shifts the indices by one full set of
            // grips, so sets built with different numbers do not share an index.
            QCOMPARE(handle.index, ZoPDFInteractable::GripCount + grip);
            QCOMPARE(handle.shape, int(ZoPDFInteractableHandle::CircleShape));
            QCOMPARE(handle.hitSize, 10.0);
            // The last two grips repeat positions already taken, so they are neither drawn nor
            // hit.
            QCOMPARE(handle.visible, grip <= 8);
            QCOMPARE(handle.hittable, grip <= 8);
            QCOMPARE(handle.clamp, grip != ZoPDFInteractable::RotateGrip);
            // The rotate grip is the largest at 10, corners are 8 and edge middles 6. Grip 9
            // repeats an edge middle and so has 6; grip 10 repeats a corner and has 8.
            QCOMPARE(handle.size, grip == 8 ? 10.0 : grip % 2 == 0 || grip == 10 ? 8.0 : 6.0);
            // Only the two ends of the list differ, 2 for the first and 1 for the last; those
            // between have 3.
            QCOMPARE(handle.links, grip == 0 ? 2 : grip == 10 ? 1 : 3);
            QCOMPARE(handle.cursor, ZoCursor(grip == 8 ? QStringLiteral("rotate") : QStringLiteral("interactMove")));
        }
    }

    // The rotate grip, unclamped, follows the mouse off the page; a corner grip stays on it.
    void rotateGripFollowsOutside()
    {
        ViewFixture fixture(1, QSize(600, 700));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        // Large enough that the rotate grip's hit square is clear of the edge middle's, which
        // lies 10 page units away and comes first in the list.
        view->setZoom(2.0);
        // With this rectangle the first edge's middle is at (150, 100), and the rotate grip lies
        // 10 units below it at (150, 90).
        TestInteractable object(fixture.documentView.get(), QRectF(100.0, 100.0, 100.0, 50.0));
        object.setHandles(ZoPDFInteractable::gripPoints(QPointF(100.0, 100.0), QVector2D(1.0f, 0.0f),
                                                        QVector2D(0.0f, 1.0f), 100.0, 50.0));
        int page = 0;
        // A point 0.2 page heights below the bottom edge, used as the target for both grips so
        // that only their clamp setting can make the results differ.
        const QPointF below =
            view->mapPoint(QPointF(0.5, -0.2), Graph::SpaceNormalisedPageYUp, Graph::SpaceViewPixels, &page, false);
        for (int grip : {ZoPDFInteractable::RotateGrip, 0}) {
            // Each round needs a fresh list, because a drag moves the handle stored in the object.
            object.setHandles(ZoPDFInteractable::gripPoints(QPointF(100.0, 100.0), QVector2D(1.0f, 0.0f),
                                                            QVector2D(0.0f, 1.0f), 100.0, 50.0));
            QCOMPARE(pressedHandle(object, view, toView(view, object.handles().at(grip).pos)), grip);
            QMouseEvent move = mouse(QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
            object.mouseMoveEvent(view, &move, true);
            const double y = toNormalised(view, object.handles().at(grip).pos).y();
            // The threshold of -0.15 leaves slack round the target of -0.2 for pixel rounding but
            // still proves the grip left the page. The clamped corner must stop on the bottom edge
            // at 0.
            if (grip == ZoPDFInteractable::RotateGrip)
                QVERIFY2(y < -0.15, qPrintable(QString::number(y)));
            else
                QCOMPARE(y, 0.0);
            // Ends the drag so that the press in the next round can begin a new one.
            QMouseEvent release = mouse(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
            object.mouseReleaseEvent(view, &release, true);
        }
    }

    // A press during a move starts no drag; hovering during a drag leaves the cursor; the
    // hover cursor is the handle's, and the empty one off the handles.
    void dragsAndHoverWaitForEachOther()
    {
        ViewFixture fixture(1, QSize(500, 600));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        const QPointF onHandle = toView(view, QPointF(100.0, 200.0));
        TestInteractable object(fixture.documentView.get(), QRectF(50.0, 150.0, 100.0, 100.0));
        object.setHandles({handleAt(QPointF(100.0, 200.0), 0)});
        // Counts cursor announcements; comparing cursor() alone could not reveal a repeated signal
        // for an unchanged cursor.
        QSignalSpy cursors(&object, &ZoPDFInteractable::sRequiredCursorChanged);

        QMouseEvent hover = mouse(QEvent::MouseMove, onHandle, Qt::NoButton, Qt::NoButton);
        hover.ignore();
        object.mouseMoveEvent(view, &hover, true);
        QVERIFY(hover.isAccepted());
        QCOMPARE(object.cursor(), ZoCursor(QStringLiteral("interactMove")));
        // 40 pixels away is far outside the hit square. The event must be left unaccepted, and the
        // cursor goes back to empty, which is the second signal counted below.
        QMouseEvent away = mouse(QEvent::MouseMove, onHandle + QPointF(40, 40), Qt::NoButton, Qt::NoButton);
        away.ignore();
        object.mouseMoveEvent(view, &away, true);
        QVERIFY(!away.isAccepted());
        QCOMPARE(object.cursor(), ZoCursor());
        QCOMPARE(cursors.count(), 2);
        // The same cursor again says nothing.
        object.setCursor(ZoCursor());
        QCOMPARE(cursors.count(), 2);

        // The calls go in the order prepare, start, update, finish, with positions in page space.
        object.prepareMove(view, QPointF(100.0, 200.0));
        object.startMove(view, QPointF(100.0, 200.0));
        QVERIFY(object.isMoving());
        // The result -1 also shows that the press was left unaccepted, since accepting it without
        // a drag would give -2.
        QCOMPARE(pressedHandle(object, view, onHandle), -1);
        object.updateMove(view, QPointF(110.0, 190.0), QPointF(100.0, 200.0));
        // The offset is the current point minus the start: (110, 190) - (100, 200) = (10, -10).
        // finishMove has to reset it to zero.
        QCOMPARE(object.moveOffset(), QPointF(10.0, -10.0));
        object.finishMove(view, QPointF(110.0, 190.0), QPointF(100.0, 200.0));
        QVERIFY(!object.isMoving());
        QCOMPARE(object.moveOffset(), QPointF());

        // The same press that was refused during the move now works, which shows that finishMove
        // released the block.
        QCOMPARE(pressedHandle(object, view, onHandle), 0);
        // Clears what earlier steps announced, so the final count of zero covers only the two
        // events sent while the handle is being dragged.
        cursors.clear();
        QMouseEvent hoverDuringDrag = mouse(QEvent::MouseMove, onHandle, Qt::NoButton, Qt::NoButton);
        object.mouseMoveEvent(view, &hoverDuringDrag, true);
        QMouseEvent awayDuringDrag = mouse(QEvent::MouseMove, onHandle + QPointF(40, 40), Qt::NoButton, Qt::NoButton);
        object.mouseMoveEvent(view, &awayDuringDrag, true);
        QCOMPARE(cursors.count(), 0);
    }

    void stateChangesOnlyOnce()
    {
        ViewFixture fixture(1);
        QVERIFY(fixture.isLoaded());
        TestInteractable object(fixture.documentView.get(), QRectF());
        // A new interactable starts in state 0. The second identical call must not reach
        // onStateChanged, so the three calls give two log entries.
        object.setState(ZoPDFInteractable::Current, QVariant());
        object.setState(ZoPDFInteractable::Current, QVariant());
        object.setState(ZoPDFInteractable::Selected, QVariant());
        QCOMPARE(object.calls, QStringList({"state 0 1", "state 1 2"}));
        QCOMPARE(object.state(), int(ZoPDFInteractable::Selected));
    }

    void decorationColours_data()
    {
        // The states differ in both colours: the current one uses a single blue for outline and
        // handle fill, the other a dark grey outline with a light grey fill.
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QColor>("handleFill");
        QTest::newRow("current") << int(ZoPDFInteractable::Current) << QColor(48, 96, 255) << QColor(48, 96, 255);
        QTest::newRow("selected, not current")
            << int(ZoPDFInteractable::Selected) << QColor(68, 68, 68) << QColor(221, 221, 221);
    }

    void decorationColours()
    {
        QFETCH(int, state);
        QFETCH(QColor, outline);
        QFETCH(QColor, handleFill);
        ViewFixture fixture(1, QSize(500, 600));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentSingleView *view = fixture.view;
        TestInteractable object(fixture.documentView.get(), QRectF(50.0, 150.0, 100.0, 100.0));
        object.setOutlineStyle(1);
        // The handle sits at the centre of the rectangle, 50 page units from each side, so the
        // frame does not cover the pixel sampled for the fill colour.
        ZoPDFInteractableHandle square = handleAt(QPointF(100.0, 200.0), 0);
        square.size = 12.0;
        object.setHandles({square});
        object.setState(state, QVariant());

        QImage image(view->rect().size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner scope destroys the painter, which finishes the drawing before the image is
            // read.
            QPainter painter(&image);
            object.paint(view, &painter, true);
        }
        QCOMPARE(image.pixelColor(toView(view, QPointF(100.0, 200.0)).toPoint()), handleFill);
        // The frame's left edge, halfway up.
        QVERIFY(showsNear(image, toView(view, QPointF(50.0, 200.0)), outline));
        // With a size of 12 the handle reaches 6 pixels from its centre, so its right border is
        // looked for there, in the outline colour.
        QVERIFY(showsNear(image, toView(view, QPointF(100.0, 200.0)) + QPointF(6.0, 0.0), outline));
    }

    // Split view: only the manager's active single view shows the decoration and takes
    // handle drags; the other's input and painting are ignored.
    void onlyTheActiveSingleViewPaintsAndDrags()
    {
        ViewFixture fixture(1, QSize(500, 600));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentView *documentView = fixture.documentView.get();
        // A second single view on the same document view, given the size of the fixture's own so
        // the two can be compared. It is declared after the fixture and therefore destroyed before
        // it.
        auto other =
            std::make_unique<ZoPDFDocumentSingleView>(documentView, documentView, documentView->commandManager());
        other->setFitMode(0);
        other->resize(fixture.view->rect().size());
        // The inactive view has to come first. The press in the active view leaves a drag running,
        // and pressedHandle reports any running drag, so the other view could no longer give -1
        // after it.
        ZoPDFDocumentSingleView *views[] = {other.get(), fixture.view};
        TestInteractable object(documentView, QRectF(50.0, 150.0, 100.0, 100.0));
        object.setHandles({handleAt(QPointF(100.0, 200.0), 0)});
        // The state is the same for both views, so only the active flag passed to paint and to the
        // press decides the outcome.
        object.setState(ZoPDFInteractable::Current, QVariant());

        for (ZoPDFDocumentSingleView *view : views) {
            const bool active = view == fixture.view;
            QImage image(view->rect().size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                object.paint(view, &painter, active);
            }
            // Any pixel that differs from a blank white image of the same size and format counts
            // as painted, so the inactive view must not draw even a faint mark.
            const bool painted = image != [&] {
                QImage blank(view->rect().size(), QImage::Format_ARGB32);
                blank.fill(Qt::white);
                return blank;
            }();
            QCOMPARE(painted, active);
            // The position is mapped through the view being tested, because the same page point
            // can fall on different pixels in each.
            QCOMPARE(pressedHandle(object, view, toView(view, QPointF(100.0, 200.0)), active), active ? 0 : -1);
        }
    }
};

ZO_TEST_MAIN(TstZoPDFInteractable)
#include "tst_zopdfinteractable.moc"
