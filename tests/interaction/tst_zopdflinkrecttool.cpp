// The link rectangle tool on a real single view: a drag makes a link inside the page it
// started on (square with Shift), the hand tool takes over with the link selected and the
// document marked modified; a click or a press beside the pages makes nothing.
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/tools/zopdflinkrecttool.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// Per-test setup: a two-page document in a 500 by 500 view with the link tool active, plus helpers
// that feed it mouse events and read the result back from the engine.
struct LinkFixture
{
    // When the view did not load, this returns early and tool stays null. A constructor cannot
    // report a test failure itself, so the tests check tool before using anything else here.
    LinkFixture() : view(2, QSize(500, 500))
    {
        if (!view.isLoaded())
            return;
        view.view->setViewMode(1);
        view.documentView->toolManager()->setActiveTool(ZoPDFLinkRectTool::ToolId);
        // The cast also gives null when a different tool is active, so the same null check covers
        // a failed activation. The pointer is borrowed from the tool manager.
        tool = qobject_cast<ZoPDFLinkRectTool *>(view.documentView->toolManager()->activeTool());
    }

    void mouse(QEvent::Type p_type, const QPointF &p_at, Qt::MouseButtons p_held,
               Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        // Qt separates the button that caused an event from the buttons still held. A move has no
        // causing button, while a release names the left button with p_held already empty.
        QMouseEvent event(p_type, p_at, view.view->mapToGlobal(p_at.toPoint()),
                          p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, p_held, p_modifiers);
        // sendEvent delivers synchronously, so the tool's state can be checked as soon as this
        // returns, without waiting on the event loop.
        QApplication::sendEvent(view.view, &event);
        lastAccepted = event.isAccepted();
    }

    void drag(const QPointF &p_from, const QPointF &p_to, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, p_from, Qt::LeftButton);
        mouse(QEvent::MouseMove, (p_from + p_to) / 2.0, Qt::LeftButton, p_modifiers);
        mouse(QEvent::MouseMove, p_to, Qt::LeftButton, p_modifiers);
        mouse(QEvent::MouseButtonRelease, p_to, Qt::NoButton, p_modifiers);
    }

    int linkCount(int p_page) const
    {
        // The engine call runs under the library's mutex, which the locker releases on return.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        return FPDFZoAnnot_Count(view.view->pdfDocument()->engineDocument(), p_page);
    }

    ZoPDFToolId activeTool() const { return view.documentView->toolManager()->activeTool()->id(); }

    ViewFixture view;
    ZoPDFLinkRectTool *tool = nullptr;
    // Holds the outcome of the latest event alone; a test interested in the press must read it
    // before sending the move.
    bool lastAccepted = false;
};

// The numbers of an array entry of mutool's output, "/Key [ 1 2 3 ]".
QList<double> arrayOf(const QByteArray &p_shown, const char *p_key)
{
    // The key goes into the pattern unescaped, so pass a plain name. The capture ends at the first
    // closing bracket, which rules out nested arrays. "/Rect [ 1 2 3 4 ]" gives 1, 2, 3, 4; a
    // missing key gives an empty list, which callers catch by checking the size before indexing.
    const QRegularExpression pattern(QStringLiteral("/%1\\s*\\[([^\\]]*)\\]").arg(QLatin1String(p_key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(p_shown));
    QList<double> numbers;
    for (const QString &number : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers << number.toDouble();
    return numbers;
}

} // namespace

class TstZoPDFLinkRectTool : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without the engine.
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    void shiftDragPastTheEdgeMakesASquareLinkOnThePage()
    {
        LinkFixture fixture;
        QVERIFY(fixture.tool);
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::CrossCursor));
        ZoPDFDocument *document = fixture.view.view->pdfDocument();
        QVERIFY(!document->isModified());
        const int page = fixture.view.view->pageAt(QPointF(350, 300));
        QCOMPARE(page, 0);

        // From inside the first page to beyond its right edge and over the next page.
        fixture.mouse(QEvent::MouseButtonPress, QPointF(350, 300), Qt::LeftButton);
        // The pointer moves 130 right but 400 down, and Shift is held from here on, not at the
        // press. The page edge cuts the width short, and the height has to shrink with it to keep
        // the square.
        fixture.mouse(QEvent::MouseMove, QPointF(480, 700), Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(fixture.tool->isDrawing());
        // Both points are read before the release, while the drawing is still in progress. They
        // are in page units, as the comparison with PageWidth shows.
        const QPointF start = fixture.tool->startPoint();
        const QPointF corner = fixture.tool->currentPoint();
        QCOMPARE(corner.x(), PageWidth);
        QVERIFY(qAbs(qAbs(corner.x() - start.x()) - qAbs(corner.y() - start.y())) < 1e-6);
        fixture.mouse(QEvent::MouseButtonRelease, QPointF(480, 700), Qt::NoButton, Qt::ShiftModifier);

        QCOMPARE(fixture.linkCount(0), 1);
        QCOMPARE(fixture.linkCount(1), 0);
        QCOMPARE(fixture.activeTool(), ZoPDFTool::HandTool);
        QVERIFY(document->isModified());
        auto *manager = dynamic_cast<ZoPDFInteractionManager *>(fixture.view.documentView->interactionManager());
        QVERIFY(manager);
        QCOMPARE(manager->selection().size(), 1);
        // Declared outside the block so that the lock covers just the engine call and is released
        // before the selection is compared and the document saved.
        FPDF_ZOANNOTATION link = nullptr;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            link = FPDFZoAnnot_Get(document->engineDocument(), 0, 0);
        }
        auto *selected = dynamic_cast<ZoPDFAnnotationInteractable *>(manager->selection().first().data());
        QVERIFY(selected && selected->annotation() == link);

        // As an independent reader sees the saved file.
        const QString saved = fixture.view.dir.filePath(QStringLiteral("saved.pdf"));
        QCOMPARE(document->saveAs(saved, 0, nullptr, true), 0);
        QByteArray shown;
        // mutool counts array entries from 1, so Kids/1/Annots/1 is the annotation the engine
        // addresses as page 0, index 0.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("mutool"),
                                    {QStringLiteral("show"), saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/1")},
                                    &shown),
                 0);
        QVERIFY2(shown.contains("/Subtype /Link"), shown.constData());
        // A new link has neither an action nor a destination. The space after "/A" keeps the
        // search from matching longer keys such as "/Annot".
        QVERIFY(!shown.contains("/A ") && !shown.contains("/Dest"));
        const QList<double> quad = arrayOf(shown, "QuadPoints");
        QCOMPARE(quad.size(), 8);
        // The extremes start far outside the page so that the first corner replaces them.
        // QuadPoints alternates x and y, hence the step of two.
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        for (int i = 0; i < 8; i += 2) {
            left = qMin(left, quad[i]);
            right = qMax(right, quad[i]);
            bottom = qMin(bottom, quad[i + 1]);
            top = qMax(top, quad[i + 1]);
        }
        QVERIFY(left >= 0.0 && bottom >= 0.0 && right <= PageWidth + 1e-3 && top <= PageHeight + 1e-3);
        // The lower bound of 10 keeps an empty rectangle, whose sides are also equal, from passing
        // as a square.
        QVERIFY2(qAbs((right - left) - (top - bottom)) < 0.01 && right - left > 10.0, shown.constData());
        QCOMPARE(right, PageWidth);
        // Upper-left, upper-right, lower-left, lower-right.
        QCOMPARE((QList<double>{quad[0], quad[1], quad[2], quad[3], quad[4], quad[5], quad[6], quad[7]}),
                 (QList<double>{left, top, right, top, left, bottom, right, bottom}));
        const QList<double> rect = arrayOf(shown, "Rect");
        QCOMPARE(rect.size(), 4);
        // A PDF Rect may name either pair of opposite corners, so the smaller x and the larger y
        // are picked rather than fixed positions.
        QCOMPARE(qMin(rect[0], rect[2]), left);
        QCOMPARE(qMax(rect[1], rect[3]), top);
    }

    void aClickOrAPressBesideThePagesMakesNothing_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("drawingAfterPress");
        QTest::newRow("click") << QPointF(200, 200) << QPointF(200, 200) << true;
        // The drag ends on the first page but starts outside it, which shows that the press
        // position decides.
        QTest::newRow("beside the pages") << QPointF(30, 200) << QPointF(250, 300) << false;
    }

    void aClickOrAPressBesideThePagesMakesNothing()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, drawingAfterPress);
        LinkFixture fixture;
        QVERIFY(fixture.tool);
        fixture.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        QCOMPARE(fixture.tool->isDrawing(), drawingAfterPress);
        // A press that starts no drawing must also be left unaccepted.
        QCOMPARE(fixture.lastAccepted, drawingAfterPress);
        fixture.mouse(QEvent::MouseMove, to, Qt::LeftButton);
        fixture.mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(fixture.linkCount(0), 0);
        // With no link made, the tool stays active instead of giving way to the hand tool.
        QCOMPARE(fixture.activeTool(), ZoPDFLinkRectTool::ToolId);
        QVERIFY(!fixture.tool->isDrawing());
        QVERIFY(!fixture.view.view->pdfDocument()->isModified());
    }

    void plainDragMakesTheDraggedRectangle()
    {
        LinkFixture fixture;
        QVERIFY(fixture.tool);
        // Painted while drawing.
        fixture.mouse(QEvent::MouseButtonPress, QPointF(150, 60), Qt::LeftButton);
        fixture.mouse(QEvent::MouseMove, QPointF(250, 90), Qt::LeftButton);
        // (200, 75) is the middle of the dragged area from (150, 60) to (250, 90). Bare white
        // would fail here with a red of 255, so passing needs a blue tint. The grab must come
        // before the release, which ends the drawing.
        const QColor inside(fixture.view.grab().pixel(200, 75));
        QVERIFY(inside.blue() > 230 && inside.red() < 200);
        fixture.mouse(QEvent::MouseButtonRelease, QPointF(250, 90), Qt::NoButton);
        QCOMPARE(fixture.linkCount(0), 1);
        FS_RECTF rect;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QVERIFY(FPDFZoAnnot_GetRect(FPDFZoAnnot_Get(fixture.view.view->pdfDocument()->engineDocument(), 0, 0),
                                        &rect));
        }
        // The drag spans 250 - 150 = 100 by 90 - 60 = 30 view pixels, and the same numbers are
        // expected in page units, so this relies on the fixture showing the page at a scale of
        // one.
        QCOMPARE(qAbs(rect.right - rect.left), 100.0f);
        QCOMPARE(qAbs(rect.top - rect.bottom), 30.0f);
    }
};

ZO_TEST_MAIN(TstZoPDFLinkRectTool)
#include "tst_zopdflinkrecttool.moc"
