// The interaction manager a document view gets from the program's creator: which annotation
// the hand tool finds under the mouse, the cursor it shows there, and links followed by a
// click, driven through a real single view.
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfinteractablefactory.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "interaction/zopdflinkinteractable.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfactionsecuritygate.h"
#include "view/zopdfinteractionfactory.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// Page space of page 0, whose top part is what the view shows.
const QRectF DestLinkRect(QPointF(20.0, 700.0), QPointF(120.0, 740.0));
const QRectF ActionLinkRect(QPointF(20.0, 640.0), QPointF(120.0, 680.0));
const QRectF SquareRect(QPointF(20.0, 580.0), QPointF(120.0, 620.0));

QByteArray rectEntry(const QRectF &p_rect)
{
    return QStringLiteral("/Rect [%1 %2 %3 %4]")
        .arg(p_rect.left())
        .arg(p_rect.top())
        .arg(p_rect.right())
        .arg(p_rect.bottom())
        .toLatin1();
}

// Two pages; page 0 has a link with a destination on page 1, a link with a GoTo action to
// page 1 and a square comment, in that order.
QByteArray linksPdf()
{
    ZoTestPdfBuilder builder;
    const int destLink = builder.addObject("null");
    const int actionLink = builder.addObject("null");
    const int square = builder.addObject("null");
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(destLink) + ' '
                    + ZoTestPdfBuilder::ref(actionLink) + ' ' + ZoTestPdfBuilder::ref(square) + ']');
    const int second = builder.addPage("/MediaBox [0 0 612 792]");
    const QByteArray target = '[' + ZoTestPdfBuilder::ref(second) + " /Fit]";
    builder.setObject(destLink, "<< /Type /Annot /Subtype /Link " + rectEntry(DestLinkRect) + " /Border [0 0 0] /Dest "
                                    + target + " >>");
    builder.setObject(actionLink, "<< /Type /Annot /Subtype /Link " + rectEntry(ActionLinkRect)
                                      + " /Border [0 0 0] /A << /S /GoTo /D " + target + " >> >>");
    builder.setObject(square, "<< /Type /Annot /Subtype /Square " + rectEntry(SquareRect) + " /C [1 0 0] >>");
    return builder.build();
}

// The answer to the security question before an action, and the kinds asked.
bool allowActions = true;
QList<int> asked;

bool answerQuestion(QWidget *, int p_kind, const QString &, ZoPDFDocumentView *)
{
    asked << p_kind;
    return allowActions;
}

QPointF toView(ZoPDFDocumentSingleView *p_view, const QPointF &p_pagePoint)
{
    int page = 0;
    return p_view->mapPoint(p_pagePoint, Graph::SpacePDFUserSpace, Graph::SpaceViewPixels, &page, false);
}

QMouseEvent mouse(ZoPDFDocumentSingleView *p_view, QEvent::Type p_type, const QPointF &p_at,
                  Qt::MouseButton p_button, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = p_type == QEvent::MouseButtonPress ? Qt::MouseButtons(p_button) : Qt::NoButton;
    QMouseEvent event(p_type, p_at, p_view->mapToGlobal(p_at.toPoint()), p_button, held, p_modifiers);
    event.setAccepted(false);
    return event;
}

// Sends the event through the single view and its hand tool, as the window system would.
void send(ZoPDFDocumentSingleView *p_view, QEvent::Type p_type, const QPointF &p_at, Qt::MouseButton p_button)
{
    QMouseEvent event = mouse(p_view, p_type, p_at, p_button);
    QApplication::sendEvent(p_view, &event);
}

} // namespace

class TstZoPDFInteractionManager : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

    static ZoPDFInteractionManager *managerOf(const ViewFixture &p_fixture)
    {
        return dynamic_cast<ZoPDFInteractionManager *>(p_fixture.documentView->interactionManager());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
        ZoPDFActionSecurityGate::setCheckFunction(&answerQuestion);
    }

    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFActionSecurityGate::setCheckFunction(nullptr);
    }

    void factoryMakesLinksOnly()
    {
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFDocumentView *view = fixture.documentView.get();
        FPDF_DOCUMENT document = fixture.view->pdfDocument()->engineDocument();
        FPDF_ZOANNOTATION links[2];
        FPDF_ZOANNOTATION square;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            links[0] = FPDFZoAnnot_Get(document, 0, 0);
            links[1] = FPDFZoAnnot_Get(document, 0, 1);
            square = FPDFZoAnnot_Get(document, 0, 2);
        }
        ZoPDFInteractableFactory factory;
        const QSharedPointer<ZoPDFInteractable> link = factory.create(view, links[0], 0);
        QVERIFY(qobject_cast<ZoPDFLinkInteractable *>(link.data()));
        QCOMPARE(link->boundingRect(), DestLinkRect);
        QVERIFY(link->isSame(factory.create(view, links[0], 0).data()));
        QVERIFY(!link->isSame(factory.create(view, links[1], 0).data()));
        QVERIFY(!link->isSame(factory.create(view, links[0], 1).data()));
        // Comments have no interactable yet; nothing, a negative page or no view give none.
        QVERIFY(!factory.create(view, square, 0));
        QVERIFY(!factory.create(view, nullptr, 0));
        QVERIFY(!factory.create(view, links[0], -1));
        QVERIFY(!factory.create(nullptr, links[0], 0));
    }

    void hover_data()
    {
        // The mouse is the given number of view pixels left of the left edge, mid-height. A
        // link is hit on its area only; the tolerance serves thin comment shapes.
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("pixelsOutside");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("inside the link") << DestLinkRect << -2.0 << true;
        QTest::newRow("off the link") << DestLinkRect << 2.0 << false;
        QTest::newRow("inside a comment without an object") << SquareRect << -10.0 << false;
    }

    void hover()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, pixelsOutside);
        QFETCH(bool, hovered);
        ViewFixture fixture(linksPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager);
        QCOMPARE(manager->activeSingleView(), fixture.view);
        QCOMPARE(manager->hoverTolerance(fixture.view), 15.0);

        const QPointF edge = toView(fixture.view, QPointF(rect.left(), rect.center().y()));
        const QPointF at = edge - QPointF(pixelsOutside, 0.0);
        QMouseEvent move = mouse(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
        manager->mouseMoveEvent(fixture.view, &move);
        QCOMPARE(move.isAccepted(), hovered);
        QCOMPARE(bool(manager->hovered()), hovered);
        QCOMPARE(fixture.view->cursorLayers().cursor(2), hovered ? ZoCursor(Qt::PointingHandCursor) : ZoCursor());
        // The same through the view and its hand tool.
        send(fixture.view, QEvent::MouseMove, toView(fixture.view, QPointF(400.0, 500.0)), Qt::NoButton);
        QVERIFY(!manager->hovered());
        send(fixture.view, QEvent::MouseMove, at, Qt::NoButton);
        QCOMPARE(bool(manager->hovered()), hovered);
        const ZoCursor expected = hovered ? ZoCursor(Qt::PointingHandCursor) : ZoCursor();
        QCOMPARE(fixture.view->cursorLayers().cursor(2), expected);

        // Leaving the link gives the hand tool its cursor back.
        send(fixture.view, QEvent::MouseMove, toView(fixture.view, QPointF(400.0, 500.0)), Qt::NoButton);
        QVERIFY(!manager->hovered());
        QCOMPARE(fixture.view->cursorLayers().cursor(2), ZoCursor());
    }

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

    void clickFollowsLinks_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<bool>("questionAsked");
        QTest::newRow("destination link") << DestLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton) << true << true
                                          << 1 << false;
        QTest::newRow("GoTo action link, allowed") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton)
                                                   << true << true << 1 << true;
        QTest::newRow("GoTo action link, denied") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::LeftButton)
                                                  << false << true << 0 << true;
        QTest::newRow("Ctrl on a link follows it") << DestLinkRect << int(Qt::ControlModifier) << int(Qt::LeftButton)
                                                   << true << true << 1 << false;
        // Alt is the selecting click: taken, so the page does not pan, but not followed.
        QTest::newRow("Alt on a link") << ActionLinkRect << int(Qt::AltModifier) << int(Qt::LeftButton) << true << true
                                       << 0 << false;
        QTest::newRow("right button on a link") << ActionLinkRect << int(Qt::NoModifier) << int(Qt::RightButton)
                                                << true << false << 0 << false;
        QTest::newRow("comment") << SquareRect << int(Qt::NoModifier) << int(Qt::LeftButton) << true << false << 0
                                 << false;
        QTest::newRow("empty page") << QRectF(QPointF(300.0, 700.0), QPointF(400.0, 740.0)) << int(Qt::NoModifier)
                                    << int(Qt::LeftButton) << true << false << 0 << false;
    }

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
        allowActions = allow;
        asked.clear();

        QMouseEvent press = mouse(fixture.view, QEvent::MouseButtonPress, toView(fixture.view, rect.center()),
                                  Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        managerOf(fixture)->mousePressEvent(fixture.view, &press);
        // Taken: the hand tool neither pans nor hands the click to the form layer.
        QCOMPARE(press.isAccepted(), taken);
        QCOMPARE(asked, questionAsked ? QList<int>{ZoPDFActionSecurityGate::GoTo} : QList<int>());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), pageAfter, 5000);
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
        const QPointF at = toView(fixture.view, DestLinkRect.center());
        send(fixture.view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(fixture.view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.view->actualPageNr(), 1, 5000);
    }
};

ZO_TEST_MAIN(TstZoPDFInteractionManager)
#include "tst_zopdfinteractionmanager.moc"
