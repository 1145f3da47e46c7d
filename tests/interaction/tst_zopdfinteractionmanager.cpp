// The interaction manager a document view gets from the program's creator: which annotation
// the hand tool finds under the mouse, the cursor it shows there, links followed by a click,
// the click rules of selecting, and the change reports it sends and follows.
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfinteractablefactory.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "interaction/zopdfcommentinteractable.h"
#include "interaction/zopdflinkinteractable.h"
#include "pdf/zoannotationreportextrainfos.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcursorlayers.h"
#include "tests/support/zotestmain.h"
#include "tests/interaction/linkstesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfinteractionfactory.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QtTest>

using namespace ZoViewTest;
using namespace ZoLinksTest;

namespace {

// The answer to the security question before an action, and the kinds asked.
bool allowActions = true;
// Kinds pile up here in the order they are asked and nothing empties the list between tests, so a
// test that compares it clears it just before its press.
QList<int> asked;

// Stands in for the question window: it opens nothing, notes the kind and returns at once with
// whatever allowActions holds. That flag outlives a test, so a test that depends on the answer has
// to set it itself.
bool answerQuestion(QWidget *, int p_kind, const QString &, ZoPDFDocumentView *)
{
    asked << p_kind;
    return allowActions;
}

// The stand-in comments for as long as a test runs.
struct StandIns
{
    // The maker is registered with the factory class and not with one object, so it reaches the
    // factories inside the managers too. Tests declare this before their fixture; it is then
    // destroyed after the fixture, and the maker stays in place for the whole life of the view.
    StandIns() { installStandInComments(); }
    ~StandIns() { ZoPDFInteractableFactory::setMaker(FPDF_ANNOT_SQUARE, {}); }
};

} // namespace

// Runs the manager in two ways: by calling its mouse handlers directly with a built event, which
// shows whether the event was accepted, and by sending events to the view, which takes the whole
// path through the hand tool. Every test builds its own document and view, so selections and page
// positions do not carry over; the answer function, the list of asked kinds and the installed
// creator are shared by all of them.
class TstZoPDFInteractionManager : public QObject
{
    Q_OBJECT

private:
    // As a member it is built before initTestCase and destroyed after cleanupTestCase, so the
    // engine outlives every document the tests open.
    ZoPdfTest::EngineScope engine;

private slots:
    // The creator has to be in place before a fixture builds its view, since the view gets its
    // manager from it. If the engine did not start, the failed check here makes Qt Test skip the
    // test functions.
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
        ZoPDFActionSecurityGate::setCheckFunction(&answerQuestion);
    }

    // Both hooks are static, so they are taken out by hand; otherwise they would stay set after
    // this object and its functions are done.
    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
    }

    // Checks which object the factory makes for an annotation and what counts as the same object.
    // The factory here is a local one, apart from the manager's, so nothing depends on hovering or
    // selecting.
    void factoryMakesLinksOnly()
    {
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentView *view = fixture.documentView.get();
        FPDF_DOCUMENT document = fixture.view->pdfDocument()->engineDocument();
        FPDF_ZOANNOTATION links[2];
        FPDF_ZOANNOTATION square;
        {
            // The engine is called directly here, so its mutex is held for the three lookups. The
            // enclosing braces release it before the factory and the view are used.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            links[0] = FPDFZoAnnot_Get(document, 0, 0);
            links[1] = FPDFZoAnnot_Get(document, 0, 1);
            square = FPDFZoAnnot_Get(document, 0, 2);
        }
        ZoPDFInteractableFactory factory;
        const QSharedPointer<ZoPDFInteractable> link = factory.create(view, links[0], 0);
        QVERIFY(qobject_cast<ZoPDFLinkInteractable *>(link.data()));
        QCOMPARE(link->boundingRect(), DestLinkRect);
        // Sameness goes by annotation and page, not by address: two objects made separately for
        // one link are the same, while another link, or the same handle given with page 1, is not.
        // The manager's selection relies on this, because each lookup may bring a new object.
        QVERIFY(link->isSame(factory.create(view, links[0], 0).data()));
        QVERIFY(!link->isSame(factory.create(view, links[1], 0).data()));
        QVERIFY(!link->isSame(factory.create(view, links[0], 1).data()));
        // A comment has its own kind of interactable; nothing, a negative page or no view give none.
        const QSharedPointer<ZoPDFInteractable> comment = factory.create(view, square, 0);
        QVERIFY(qobject_cast<ZoPDFCommentInteractable *>(comment.data()));
        QVERIFY(!comment->isSame(link.data()));
        QVERIFY(!factory.create(view, nullptr, 0));
        QVERIFY(!factory.create(view, links[0], -1));
        QVERIFY(!factory.create(nullptr, links[0], 0));
    }

    // Rows give a rectangle in page space and a distance in view pixels from its left edge;
    // hover() turns both into one mouse position.
    void hover_data()
    {
        // The mouse is the given number of view pixels left of the left edge, mid-height. A
        // link is hit on its area only; the tolerance serves thin comment shapes.
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("pixelsOutside");
        QTest::addColumn<bool>("hovered");
        // The cursor the hovered object asks for: a link's pointing hand, a comment's own.
        QTest::addColumn<QString>("cursor");
        // The sign is easy to misread: hover() subtracts the value from the edge, so -2.0 puts the
        // mouse 2 pixels to the right of it, inside the link, and 2.0 puts it 2 pixels to the
        // left. The second row lies well within the tolerance of 15 and must still miss, because a
        // link gets no tolerance.
        QTest::newRow("inside the link") << DestLinkRect << -2.0 << true << QString();
        QTest::newRow("off the link") << DestLinkRect << 2.0 << false << QString();
        QTest::newRow("inside a comment") << SquareRect << -10.0 << true << QStringLiteral("interact");
    }

    // Does the same move twice, first straight into the manager and then through the view, and
    // expects the same hovered object and cursor from both.
    void hover()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, pixelsOutside);
        QFETCH(bool, hovered);
        QFETCH(QString, cursor);
        // Three cases: nothing hovered expects a default cursor, a hovered row without a cursor
        // name expects the pointing hand, and a row with a name expects the cursor of that name.
        const ZoCursor expected = !hovered             ? ZoCursor()
                                  : cursor.isEmpty() ? ZoCursor(Qt::PointingHandCursor)
                                                     : ZoCursor(cursor);
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager);
        QCOMPARE(manager->activeSingleView(), fixture.view);
        // The fixed value is the tolerance at the zoom the fixture starts with;
        // hoverToleranceFollowsTheZoom checks how it changes.
        QCOMPARE(manager->hoverTolerance(fixture.view), 15.0);

        // QRectF's left edge and vertical centre give a point on the border; the pixel offset is
        // applied after the conversion, so it does not depend on the zoom.
        const QPointF edge = toView(fixture.view, QPointF(rect.left(), rect.center().y()));
        const QPointF at = edge - QPointF(pixelsOutside, 0.0);
        QMouseEvent move = mouse(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
        manager->mouseMoveEvent(fixture.view, &move);
        // The move is accepted just when something is hovered; otherwise it stays free for others
        // to handle.
        QCOMPARE(move.isAccepted(), hovered);
        QCOMPARE(bool(manager->hovered()), hovered);
        QCOMPARE(fixture.view->cursorLayers().cursor(2), expected);
        // The same through the view and its hand tool.
        send(fixture.view, QEvent::MouseMove, toView(fixture.view, QPointF(400.0, 500.0)), Qt::NoButton);
        // The move to an empty spot has to end the hover first. Without it the next checks could
        // pass on what the direct call above left behind.
        QVERIFY(!manager->hovered());
        send(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
        QCOMPARE(bool(manager->hovered()), hovered);
        QCOMPARE(fixture.view->cursorLayers().cursor(2), expected);

        // Leaving the link gives the hand tool its cursor back.
        send(fixture.view, QEvent::MouseMove, toView(fixture.view, QPointF(400.0, 500.0)), Qt::NoButton);
        QVERIFY(!manager->hovered());
        QCOMPARE(fixture.view->cursorLayers().cursor(2), ZoCursor());
    }

    // The tolerance is 15 divided by the zoom: 15 / 2.0 = 7.5 and 15 / 0.5 = 30. In page units it
    // shrinks as the page grows, so it covers the same distance on the screen.
    void hoverToleranceFollowsTheZoom()
    {
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        fixture.view->setZoom(2.0);
        QCOMPARE(manager->hoverTolerance(fixture.view), 7.5);
        fixture.view->setZoom(0.5);
        QCOMPARE(manager->hoverTolerance(fixture.view), 30.0);
    }

    // The expected results are separate on purpose: a click can be taken without being followed,
    // and a question can be asked without the page changing. Modifiers and button travel as plain
    // ints and become Qt types again when the press is built. Pages count from 0.
    void clickFollowsLinks_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<bool>("questionAsked");
        // A link with a plain destination jumps without a question; the rows with a GoTo action
        // expect one.
        QTest::newRow("destination link") << DestLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton) << true << true
                                          << 1 << false;
        QTest::newRow("GoTo action link, allowed") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton)
                                                   << true << true << 1 << true;
        // A refused action still takes the click. If it did not, the hand tool would begin to pan
        // after the user said no.
        QTest::newRow("GoTo action link, denied") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton)
                                                  << false << true << 0 << true;
        QTest::newRow("Ctrl on a link follows it") << DestLinkRect << int(Qt::ControlModifier) << int(Qt::LeftButton)
                                                   << true << true << 1 << false;
        // Alt is the selecting click: taken, so the page does not pan, but not followed.
        QTest::newRow("Alt on a link") << ActionLinkRect << int(Qt::AltModifier) << int(Qt::LeftButton) << true << true
                                       << 0 << false;
        // The right button neither follows the link nor takes the press, and no question is asked.
        QTest::newRow("right button on a link") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::RightButton)
                                                << true << false << 0 << false;
        // A comment is selected, which takes the click; nothing is followed.
        QTest::newRow("comment") << SquareRect << int(Qt::NoModifier) << int(Qt::LeftButton) << true << true << 0
                                 << false;
        QTest::newRow("empty page") << QRectF(QPointF(300.0, 700.0), QPointF(400.0, 740.0)) << int(Qt::NoModifier)
                                    << int(Qt::LeftButton) << true << false << 0 << false;
    }

    // Sends one press to the manager and then checks, in this order, whether it was taken, what
    // was asked and which page is shown.
    void clickFollowsLinks()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, modifiers);
        QFETCH(int, button);
        QFETCH(bool, allow);
        QFETCH(bool, taken);
        QFETCH(int, pageAfter);
        QFETCH(bool, questionAsked);
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        QCOMPARE(fixture.view->actualPageNr(), 0);
        // The answer is set and the list emptied before the press, because the question is
        // answered while mousePressEvent is still running.
        allowActions = allow;
        asked.clear();

        QMouseEvent press = mouse(fixture.view, QEvent::MouseButtonPress, toView(fixture.view, rect.center()),
                                  Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        // No release is sent: following a link hangs on the press alone.
        managerOf(fixture)->mousePressEvent(fixture.view, &press);
        // Taken: the hand tool neither pans nor hands the click to the form layer.
        QCOMPARE(press.isAccepted(), taken);
        // The whole list is compared, so a question asked twice fails as well as one that is
        // missing or of another kind.
        QCOMPARE(asked, questionAsked ? QList<int>{ZoPDFActionSecurityGate::GoTo} : QList<int>());
        // The jump may finish after the handler has returned, so the page is polled for up to 5
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), pageAfter, 5000);
        // For page 0 the comparison above is true at once and proves little. The extra 50
        // milliseconds give an unwanted jump time to show before the page is checked again.
        if (pageAfter == 0) {
            QTest::qWait(50);
            QCOMPARE(fixture.view->actualPageNr(), 0);
        }
    }

    // The program's path: the single view hands the click to the hand tool, which hands it on.
    void clickThroughTheHandTool()
    {
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        // The destination link is used here because it needs no answer from the security gate, so
        // the result does not hang on allowActions.
        const QPointF at = toView(fixture.view, DestLinkRect.center());
        send(fixture.view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(fixture.view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), 1, 5000);
    }

    // A report entity carries an annotation handle and a page index. The test turns an object into
    // an entity and back, and expects an object that is the same by isSame, though not by address.
    void reportEntitiesRoundTrip()
    {
        StandIns standIns;
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        const ZoPDFInteractableFactory &factory = managerOf(fixture)->factory();
        const QSharedPointer<ZoPDFInteractable> link = objectOf(fixture, DestLink);
        // The entity returned belongs to the caller, so it is held in a unique_ptr that outlives
        // the pointer cast from it below.
        std::unique_ptr<ZoReportEntity> entity(factory.reportEntity(link.data()));
        auto *annotation = dynamic_cast<ZoFPDFZoAnnotationReportEntity *>(entity.get());
        QVERIFY(annotation);
        QCOMPARE(annotation->annotation(), annotationAt(fixture, DestLink));
        QCOMPARE(annotation->pageIndex(), 0);
        QVERIFY(link->isSame(factory.createFromEntity(fixture.documentView.get(), entity.get()).data()));
        // An entity of another kind, a null one and a removed annotation give nothing.
        const ZoPageAssociatedReportEntity *other = nullptr;
        QVERIFY(!factory.createFromEntity(fixture.documentView.get(), other));
        const ZoFPDFZoAnnotationReportEntity empty(nullptr, -1);
        QVERIFY(!factory.createFromEntity(fixture.documentView.get(), &empty));
        const ZoFPDFZoAnnotationReportEntity square(annotationAt(fixture, Square), 0);
        // Shows that the entity resolves while the annotation exists, so the failure after the
        // deletion can have no other cause.
        QVERIFY(factory.createFromEntity(fixture.documentView.get(), &square));
        // The annotation is removed through the helper, not the manager. The entity keeps the old
        // handle, and the factory must notice that it no longer names an annotation and give
        // nothing.
        ZoPDFAnnotationHelper::deleteAnnotation(fixture.view->pdfDocument()->engineDocument(),
                                                annotationAt(fixture, Square), 0, true);
        QVERIFY(!factory.createFromEntity(fixture.documentView.get(), &square));
    }

    // Works on select, deselect and deselectAll directly, without a mouse. Each returns true when
    // it changed something, which includes a mere change of the current object, and false
    // otherwise.
    void selectionOperations()
    {
        StandIns standIns;
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        const QSharedPointer<ZoPDFInteractable> a = objectOf(fixture, Square);
        const QSharedPointer<ZoPDFInteractable> b = objectOf(fixture, OtherSquare);
        const QSharedPointer<ZoPDFInteractable> c = objectOf(fixture, ActionLink);
        QVERIFY(manager->select(a));
        QVERIFY(manager->select(b));
        // The link is added beside two comments and all three stay. Links being selected alone is
        // thus not a rule of select() itself; it is kept by the handling of clicks and of reports.
        QVERIFY(manager->select(c));
        QCOMPARE(manager->selection().size(), 3);
        QCOMPARE(manager->current(), c);
        // Only the newest object is Current; those selected before it drop back to Selected.
        QCOMPARE(a->state(), int(ZoPDFInteractable::Selected));
        // A new object for the same annotation is the stored one.
        const QSharedPointer<ZoPDFInteractable> aAgain = objectOf(fixture, Square);
        QVERIFY(manager->isSelected(aAgain));
        QCOMPARE(manager->findSelected(aAgain), a);
        // The set does not grow here, yet the call returns true because the current object changes
        // from c to the stored a. The passed object aAgain is used for comparison only and keeps
        // its NotSelected state; a repeated call finds nothing to change and returns false.
        QVERIFY(manager->select(aAgain));
        QCOMPARE(manager->current(), a);
        QCOMPARE(aAgain->state(), int(ZoPDFInteractable::NotSelected));
        QCOMPARE(c->state(), int(ZoPDFInteractable::Selected));
        QVERIFY(!manager->select(aAgain));
        // Deselecting the current one makes the last remaining in selection order current.
        QVERIFY(manager->deselect(aAgain));
        // The stored object loses its state although another object was passed in. The selection
        // is now b, c, so c, the last one, becomes current.
        QCOMPARE(a->state(), int(ZoPDFInteractable::NotSelected));
        QCOMPARE(manager->current(), c);
        QCOMPARE(c->state(), int(ZoPDFInteractable::Current));
        QVERIFY(!manager->deselect(aAgain));
        QVERIFY(!manager->select(nullptr));
        QVERIFY(!manager->deselect(nullptr));
        // A selected object's cursor wins over hovering, and only while it stays selected.
        b->setCursor(ZoCursor(QStringLiteral("rotate")));
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::InteractableLayer),
                 ZoCursor(QStringLiteral("rotate")));
        QVERIFY(manager->deselectAll());
        QVERIFY(!manager->current());
        QVERIFY(manager->selection().isEmpty());
        QCOMPARE(b->state(), int(ZoPDFInteractable::NotSelected));
        // The layer is emptied by hand so that the next check means something: b is no longer
        // selected, and if its cursor still reached the view, the layer would show it.
        fixture.view->setCursorLayer(ZoPDFCursorLayers::InteractableLayer, ZoCursor());
        b->setCursor(ZoCursor(QStringLiteral("interactMove")));
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::InteractableLayer), ZoCursor());
        QVERIFY(!manager->deselectAll());
    }

    void clickRules_data()
    {
        // What is pressed, what was selected before (the last one current), the click's
        // modifiers; then whether the link was followed, the selection after in order, the
        // current object, whether a selection report went out, and whether the press was taken.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("taken");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        const QStringList nothing;
        const QStringList link{"link"};
        const QStringList comment{"comment"};
        QTest::newRow("plain, link") << "link" << nothing << none << true << nothing << false << true;
        // A press on a link that is already the selection does not follow it and leaves the same
        // link selected, but a report still goes out.
        QTest::newRow("plain, selected link") << "link" << link << none << false << link << true << true;
        QTest::newRow("plain, link, comment selected") << "link" << comment << none << true << comment << false << true;
        QTest::newRow("Alt, link") << "link" << nothing << alt << false << link << true << true;
        // Alt selects the link and drops the comment, since a link does not share the selection
        // with comments.
        QTest::newRow("Alt, link, comment selected") << "link" << comment << alt << false << link << true << true;
        // Alt turns the plain click round: it selects an unselected link, as in the rows above,
        // and follows a selected one. The selection stays as it was, so nothing is reported.
        QTest::newRow("Alt, selected link") << "link" << link << alt << true << link << false << true;
        QTest::newRow("Ctrl, link") << "link" << nothing << ctrl << true << nothing << false << true;
        QTest::newRow("Ctrl, selected link: alone, not toggled")
            << "link" << QStringList{"comment", "link"} << ctrl << false << link << true << true;
        QTest::newRow("plain, comment, other selected") << "comment" << QStringList{"other"} << none << false
                                                        << comment << true << true;
        // The comment is already selected, so the set and its order stay and only the current
        // object moves from other to comment. That alone is worth a report.
        QTest::newRow("plain, selected comment, other current")
            << "comment" << QStringList{"comment", "other"} << none << false << QStringList{"comment", "other"} << true
            << true;
        QTest::newRow("plain, comment, link selected") << "comment" << link << none << false << comment << true << true;
        QTest::newRow("Alt, comment") << "comment" << nothing << alt << false << comment << true << true;
        // With Ctrl a comment is added at the end of the selection and becomes current.
        QTest::newRow("Ctrl, comment, other selected")
            << "comment" << QStringList{"other"} << ctrl << false << QStringList{"other", "comment"} << true << true;
        // With Ctrl a selected comment is taken out again. Here it was not current, so other stays
        // current; in the next row it was, and other takes its place.
        QTest::newRow("Ctrl, selected comment") << "comment" << QStringList{"comment", "other"} << ctrl << false
                                                << QStringList{"other"} << true << true;
        QTest::newRow("Ctrl, selected current comment")
            << "comment" << QStringList{"other", "comment"} << ctrl << false << QStringList{"other"} << true << true;
        // A press on the empty page clears the selection and reports that, but is not taken, which
        // leaves it to the hand tool.
        QTest::newRow("empty page, comment selected") << "empty" << comment << none << false << nothing << true
                                                      << false;
        QTest::newRow("empty page, nothing selected") << "empty" << nothing << none << false << nothing << false
                                                      << false;
    }

    // Builds the earlier selection, presses once and compares selection, states, signal, report
    // and page with the row.
    void clickRules()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, before);
        QFETCH(int, modifiers);
        QFETCH(bool, followed);
        QFETCH(QStringList, after);
        QFETCH(bool, reported);
        QFETCH(bool, taken);
        StandIns standIns;
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        // The empty spot has a rectangle but no index, because there is no annotation to look up
        // or select there.
        const QHash<QString, int> index{{"link", DestLink}, {"comment", Square}, {"other", OtherSquare}};
        const QHash<QString, QRectF> rect{{"link", DestLinkRect},
                                          {"comment", SquareRect},
                                          {"other", OtherSquareRect},
                                          {"empty", QRectF(QPointF(300.0, 700.0), QPointF(400.0, 740.0))}};
        for (const QString &name : before)
            QVERIFY(manager->select(objectOf(fixture, index.value(name))));
        // The spy starts after the earlier selection is built, so it counts the press alone. The
        // recorder is in place sooner, and the rows expecting no report show that select() called
        // directly sends none.
        QSignalSpy changed(manager, &ZoPDFInteractionManagerInterface::sSelectionChanged);
        asked.clear();

        QMouseEvent press = mouse(fixture.view, QEvent::MouseButtonPress, toView(fixture.view, rect.value(target).center()),
                                  Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
        manager->mousePressEvent(fixture.view, &press);
        QCOMPARE(press.isAccepted(), taken);

        QStringList selectionAfter;
        // The stored objects are turned back into names through isSame, since objectOf may give
        // other objects for the same annotations. One that matches nothing leaves an empty name
        // and fails the comparison below.
        for (const QSharedPointer<ZoPDFInteractable> &object : manager->selection()) {
            QString name;
            for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
                if (object->isSame(objectOf(fixture, it.value()).data()))
                    name = it.key();
            }
            selectionAfter << name;
            // Exactly one selected object may be in the Current state, and it must be the one
            // current() returns.
            QCOMPARE(object->state(), int(object == manager->current() ? ZoPDFInteractable::Current
                                                                         : ZoPDFInteractable::Selected));
        }
        QCOMPARE(selectionAfter, after);
        if (!after.isEmpty()) {
            // The clicked object is current whenever it is selected; otherwise the last one.
            const QString expectedCurrent = after.contains(target) ? target : after.last();
            QVERIFY(manager->isCurrent(objectOf(fixture, index.value(expectedCurrent))));
        }
        // The signal and the change report go together: one of each per click that counts, and
        // none otherwise.
        QCOMPARE(changed.count(), reported ? 1 : 0);
        QCOMPARE(recorder->reports.size(), reported ? 1 : 0);
        if (reported) {
            const SeenReport &report = recorder->reports.first();
            QCOMPARE(report.sourceKind, int(ZoPDFChangeReportSource::InteractionManager));
            QCOMPARE(report.kind, int(ZoPDFChangeReport::SelectionChanged));
            QVERIFY(report.flags & ZoPDFChangeReport::Annotations);
            QVERIFY(report.flags & ZoPDFChangeReport::FormFields);
            // The current object first, then the others in selection order.
            QList<QPair<FPDF_ZOANNOTATION, int>> expected;
            // In the row with Ctrl on comment while other is selected, the selection is other,
            // comment with comment current, so the report must list comment, then other. With an
            // empty selection there is no current object and the list expected is empty.
            if (manager->current())
                expected << qMakePair(
                    dynamic_cast<ZoPDFAnnotationInteractable *>(manager->current().data())->annotation(), 0);
            for (const QSharedPointer<ZoPDFInteractable> &object : manager->selection()) {
                if (object != manager->current())
                    expected << qMakePair(dynamic_cast<ZoPDFAnnotationInteractable *>(object.data())->annotation(), 0);
            }
            QCOMPARE(report.annotations, expected);
        }
        if (followed) {
            QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), 1, 5000);
        } else {
            // As nothing should happen, there is no event to wait for; a short pause gives a wrong
            // jump the chance to appear.
            QTest::qWait(50);
            QCOMPARE(fixture.view->actualPageNr(), 0);
        }
    }

    // Uses the action link throughout. The Alt click selects it without following it, so no
    // question comes up and the page stays under the mouse.
    void cursorOverSelectedAndUnselectedLinks()
    {
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        const QPointF at = toView(fixture.view, ActionLinkRect.center());
        send(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::InteractableLayer),
                 ZoCursor(Qt::PointingHandCursor));
        // Selected (Alt+click), a click no longer follows it: the link's own hover cursor.
        send(fixture.view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::AltModifier);
        send(fixture.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::AltModifier);
        // The mouse has not moved since the click, so the object under it must count as selected
        // without a new move.
        QVERIFY(manager->isSelected(manager->hovered()));
        // The expected cursor is taken from the link itself, so the check is that the manager
        // shows what the object asks for, not which cursor that is.
        QCOMPARE(fixture.view->cursorLayers().cursor(ZoPDFCursorLayers::InteractableLayer),
                 manager->hovered()->hoverCursor(true));
    }

    // Plays the part of a side panel that sends reports through the document view, and follows one
    // selection through several steps. Every step builds on the selection left by the one before,
    // so their order matters.
    void reportsFromElsewhere()
    {
        StandIns standIns;
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QSignalSpy changed(manager, &ZoPDFInteractionManagerInterface::sSelectionChanged);
        const ZoPDFChangeReportSource panel(ZoPDFChangeReportSource::SideMenuPanel, 2);
        // Gives a fresh entity on page 0 for every use; none is shared between reports.
        const auto entity = [&](int p_index) {
            return new ZoFPDFZoAnnotationReportEntity(annotationAt(fixture, p_index), 0);
        };

        // A selection made in a side panel: the first entity ends as the current one, and
        // nothing is reported back.
        {
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
                                           {entity(Square), entity(OtherSquare)}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        QCOMPARE(manager->selection().size(), 2);
        QVERIFY(manager->isCurrent(objectOf(fixture, Square)));
        // Two entities in one report give one signal, not one for each.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(recorder->reports.size(), 1); // the panel's own report only
        // A link in a selection report drops the comments: links are selected alone.
        {
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
                                           {entity(ActionLink), entity(Square)}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        QCOMPARE(manager->selection().size(), 1);
        QVERIFY(manager->isCurrent(objectOf(fixture, ActionLink)));
        // Back to the two comments; a modification report reaches the selected one it names.
        {
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
                                           {entity(Square), entity(OtherSquare)}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        {
            auto *extra = new ZoAnnotationReportExtraInfos(ZoAnnotationReportExtraInfos::TextChanged);
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::Modified, ZoPDFChangeReport::Annotations,
                                           {entity(OtherSquare), entity(DestLink)}, extra);
            fixture.documentView->dispatchChangeReport(report);
            auto *other = static_cast<StandInComment *>(manager->findSelected(objectOf(fixture, OtherSquare)).data());
            // The report also names the destination link, which is not selected and is passed
            // over. The current comment is selected but not named, so its counter stays at 0.
            QCOMPARE(other->changeReports, 1);
            QCOMPARE(other->lastExtraInfos, extra);
            QCOMPARE(static_cast<StandInComment *>(manager->current().data())->changeReports, 0);
        }
        // A deletion elsewhere deselects the deleted one and reports the selection left.
        changed.clear();
        // The signal count and the recorded reports are emptied so that the numbers below belong
        // to the deletion alone.
        recorder->reports.clear();
        {
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::Deleted, ZoPDFChangeReport::Annotations,
                                           {entity(Square)}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        // The deleted comment was the current one; the remaining comment takes its place, as it
        // does after deselect().
        QCOMPARE(manager->selection().size(), 1);
        QVERIFY(manager->isCurrent(objectOf(fixture, OtherSquare)));
        QCOMPARE(changed.count(), 1);
        // The manager's report goes out while the panel's is still being handed round.
        QCOMPARE(recorder->reports.size(), 2);
        QCOMPARE(recorder->reports.first().sourceKind, int(ZoPDFChangeReportSource::InteractionManager));
        QCOMPARE(recorder->reports.first().kind, int(ZoPDFChangeReport::SelectionChanged));
        QCOMPARE(recorder->reports.first().annotations,
                 (QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(annotationAt(fixture, OtherSquare), 0)}));
        // A deletion of something unselected changes nothing; an empty selection report clears.
        changed.clear();
        {
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::Deleted, ZoPDFChangeReport::Annotations,
                                           {entity(DestLink)}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        QCOMPARE(changed.count(), 0);
        {
            // An empty list of entities is a valid selection report and means that nothing is
            // selected now.
            const ZoPDFChangeReport report(panel, ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::Annotations,
                                           {}, nullptr);
            fixture.documentView->dispatchChangeReport(report);
        }
        QVERIFY(manager->selection().isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    // The security question runs an event loop in which the document may close (a
    // termination signal, a hand-over to another instance): the press must not touch the
    // manager, the link or the view afterwards.
    void documentClosedDuringTheQuestion()
    {
        // Being static, the pointer can be used in the function below without a capture. It is set
        // before the press and points to a local fixture, so it must not be used after this test.
        static ViewFixture *closing = nullptr;
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        closing = &fixture;
        // Both are QPointers because they turn null by themselves when their objects are
        // destroyed, which is how the checks at the end can tell.
        QPointer<ZoPDFInteractionManagerInterface> manager = fixture.documentView->interactionManager();
        QPointer<ZoPDFDocumentSingleView> view = fixture.view;
        ZoPDFActionSecurityGate::setCheckFunction([](QWidget *, int, const QString &, ZoPDFDocumentView *) {
            // Destroys the document view, and the manager and single view with it, while the
            // manager's own mousePressEvent is still on the call stack.
            closing->documentView.reset();
            // The answer is yes on purpose: with a no the code would stop anyway, while a yes
            // tempts it to follow a link that is gone.
            return true;
        });
        QMouseEvent press = mouse(fixture.view, QEvent::MouseButtonPress, toView(fixture.view, ActionLinkRect.center()),
                                  Qt::LeftButton);
        managerOf(fixture)->mousePressEvent(fixture.view, &press);
        // Put back before the checks, because a failing QVERIFY returns at once and would leave
        // later tests with a function that points to a fixture already destroyed.
        ZoPDFActionSecurityGate::setCheckFunction(&answerQuestion);
        QVERIFY(press.isAccepted());
        QVERIFY(!manager);
        QVERIFY(!view);
        // The view was destroyed with the document view, so this plain pointer would still hold
        // its old address when the fixture is torn down.
        fixture.view = nullptr;
    }
};

ZO_TEST_MAIN(TstZoPDFInteractionManager)
#include "tst_zopdfinteractionmanager.moc"
