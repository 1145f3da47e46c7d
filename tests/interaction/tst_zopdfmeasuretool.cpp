// The measure tools on a real single view: clicks start, fix and clear a measurement, the
// results in the unit and scale asked for, Ctrl snapping the line on the screen, and a
// measurement of two equal points drawing and announcing nothing.
#include "app/zosettingvalue.h"
#include "interaction/tools/zopdfmeasuretool.h"
#include "interaction/zopdfinteractioncreator.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestmain.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace ZoViewTest;
using Graph = ZoPDFDocSingleViewTransformGraph;

namespace {

// One page at zoom 1: a view pixel is a point.
struct MeasureFixture
{
    // The view is built in the initialiser list, before the body picks a tool from it. Callers
    // must check tool before using the fixture, because lineOnScreen follows that pointer without
    // a test.
    explicit MeasureFixture(ZoPDFToolId p_tool) : view(1, QSize(500, 500))
    {
        // A view that did not load leaves tool null, so the one QVERIFY(fixture.tool) in a test
        // covers the loading as well.
        if (!view.isLoaded())
            return;
        view.documentView->toolManager()->setActiveTool(p_tool);
        // The cast gives null when the active tool is of another class, so a wrong or refused id
        // also shows as a null tool and not as a wrong measurement later.
        tool = qobject_cast<ZoPDFMeasureTool *>(view.documentView->toolManager()->activeTool());
    }

    // Delivers one event straight to the view widget, with p_at in view pixels and the global
    // position worked out from it.
    void mouse(QEvent::Type p_type, const QPoint &p_at, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        // Qt names the button that caused an event, and a move has none; press and release both
        // name the left one.
        const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The next to last argument is the state of the buttons after the event: left down after a
        // press, nothing after a release. A move carries no button either, so the pointer hovers
        // between the two clicks and does not drag.
        QMouseEvent event(p_type, p_at, view.view->mapToGlobal(p_at), button,
                          p_type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, p_modifiers);
        // sendEvent returns only when the event has been handled, so the tool's state can be
        // checked on the next line, and the event may live on the stack.
        QApplication::sendEvent(view.view, &event);
    }
    void click(const QPoint &p_at)
    {
        mouse(QEvent::MouseButtonPress, p_at);
        mouse(QEvent::MouseButtonRelease, p_at);
    }
    // Two clicks, then a paint, which computes what the tool shows.
    void measure(const QPoint &p_from, const QPoint &p_to)
    {
        click(p_from);
        click(p_to);
        // The picture is kept for the pixel checks. A test that clicks again afterwards needs a
        // new grab, as this one still shows the state before.
        lastGrab = view.grab();
    }
    // The measured points in view pixels.
    QLineF lineOnScreen() const
    {
        // The page index goes in by address, so a local stands in for the tool's value. It is set
        // again for the end point, which has a page index of its own.
        int page = tool->startPageIndex();
        const QPointF a = view.view->mapPoint(tool->startPoint(), Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
        page = tool->endPageIndex();
        const QPointF b = view.view->mapPoint(tool->endPoint(), Graph::SpacePagePoints, Graph::SpaceViewPixels, &page);
        return QLineF(a, b);
    }

    ViewFixture view;
    // Borrowed from the tool manager of the view above and not deleted here; it is valid only
    // while that view lives.
    ZoPDFMeasureTool *tool = nullptr;
    QImage lastGrab;
};

// Accepts red 71 to 129, green 121 to 179 and blue from 221 up, which leaves room for blending at
// the edges. White paper (255, 255, 255) fails, its red being 155 away from 100.
bool isShapeBlue(QRgb p_pixel)
{
    const QColor colour(p_pixel);
    return qAbs(colour.red() - 100) < 30 && qAbs(colour.green() - 150) < 30 && colour.blue() > 220;
}

} // namespace

// Each test builds its own view, so no measurement passes from one to the next. What they share is
// the engine, the installed creator and the unit setting, and init sets the last of these again
// every time.
class TstZoPDFMeasureTool : public QObject
{
    Q_OBJECT

private:
    // As a member it is there before the first slot runs and outlives the views, which are locals
    // of the test functions.
    ZoPdfTest::EngineScope engine;

private slots:
    // A failure here makes QtTest skip the tests. The creator has to be in place before a test
    // builds a view, because the measure tools come from it.
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
    }

    // An empty creator replaces the installed one, so the factory keeps no callbacks once the
    // tests are done.
    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    // Runs before every test function and every data row. distanceInUnitAndScale writes other
    // units into the same setting, and the centimetre texts the other tests expect would fail if
    // one of those stayed.
    void init() { zoSetSettingValue(QStringLiteral("measure/unit"), 1); }

    void theCreatorMakesTheThreeTools()
    {
        ViewFixture view(1);
        QVERIFY(view.isLoaded());
        for (ZoPDFMeasureTool::Type type : {ZoPDFMeasureTool::Distance, ZoPDFMeasureTool::DistanceWithAngles,
                                            ZoPDFMeasureTool::Area}) {
            // The tool is asked for by id without being activated, and the cast gives null if the
            // id leads to no measure tool.
            auto *tool = qobject_cast<ZoPDFMeasureTool *>(
                view.documentView->toolManager()->tool(ZoPDFMeasureTool::toolIdOf(type)));
            QVERIFY(tool);
            // Catches ids that lead to a measure tool of the wrong type, which the cast alone
            // would let through.
            QCOMPARE(tool->type(), type);
        }
    }

    void distanceInUnitAndScale_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<double>("fromValue");
        QTest::addColumn<int>("fromUnit");
        QTest::addColumn<double>("toValue");
        QTest::addColumn<int>("toUnit");
        QTest::addColumn<QString>("distance");

        // The columns are declared as int and QtTest wants exactly that type in a row, hence the
        // casts of the enumerators below.
        const int cm = ZoLengthUnitCentimetre;
        // The clicks lie 222 - 150 = 72 points apart, which is one inch or 2,54 cm. The first
        // three rows show that same length in three units.
        QTest::newRow("centimetres") << cm << false << 1.0 << cm << 1.0 << int(ZoDistanceUnitCentimetre)
                                     << QStringLiteral("2,5400 cm");
        QTest::newRow("points") << int(ZoLengthUnitPoint) << false << 1.0 << cm << 1.0 << int(ZoDistanceUnitCentimetre)
                                << QStringLiteral("72 pt");
        QTest::newRow("inches") << int(ZoLengthUnitInch) << false << 1.0 << cm << 1.0 << int(ZoDistanceUnitCentimetre)
                                << QStringLiteral("1 in");
        // 2,54 cm at 100 m for each centimetre makes 254 m. The result takes the unit of the
        // scale's right side, not the one in the setting.
        QTest::newRow("1 cm : 100 m") << cm << true << 1.0 << cm << 100.0 << int(ZoDistanceUnitMetre)
                                      << QStringLiteral("254 m");
        QTest::newRow("1 in : 2 ft") << cm << true << 1.0 << int(ZoLengthUnitInch) << 2.0 << int(ZoDistanceUnitFoot)
                                     << QStringLiteral("2 ft");
        // 72 points are 25,4 mm; divided by 2 mm and multiplied by 1 km that is 12,7 km. The pica
        // in the setting must not show up.
        QTest::newRow("2 mm : 1 km, unit pica") << int(ZoLengthUnitPica) << true << 2.0 << int(ZoLengthUnitMillimetre)
                                                << 1.0 << int(ZoDistanceUnitKilometre) << QStringLiteral("12,7000 km");
        // The scale values are set but switched off, so the 100 m must have no effect.
        QTest::newRow("scale off keeps the unit") << cm << false << 1.0 << cm << 100.0 << int(ZoDistanceUnitMetre)
                                                  << QStringLiteral("2,5400 cm");
    }

    void distanceInUnitAndScale()
    {
        QFETCH(int, unit);
        QFETCH(bool, convert);
        QFETCH(double, fromValue);
        QFETCH(int, fromUnit);
        QFETCH(double, toValue);
        QFETCH(int, toUnit);
        QFETCH(QString, distance);

        // Written before the fixture exists, so the tool has this unit from its start whenever it
        // reads the setting.
        zoSetSettingValue(QStringLiteral("measure/unit"), unit);
        MeasureFixture fixture(ZoPDFMeasureTool::DistanceTool);
        QVERIFY(fixture.tool);
        fixture.tool->setScaleConvertActive(convert);
        fixture.tool->setScaleConvertFromValue(fromValue);
        fixture.tool->setScaleConvertFromUnit(fromUnit);
        fixture.tool->setScaleConvertToValue(toValue);
        fixture.tool->setScaleConvertToUnit(toUnit);
        // Made after the setters, so what it holds comes from the measurement.
        QSignalSpy spy(fixture.tool, &ZoPDFMeasureTool::sMeasureResultsChanged);
        // A level line, whose middle is (186, 100), the pixel looked at below.
        fixture.measure(QPoint(150, 100), QPoint(222, 100));
        QVERIFY(fixture.tool->isFinished());
        QCOMPARE(fixture.tool->results().distanceText(), distance);
        QVERIFY(!spy.isEmpty());
        // Listeners get the results as the signal's argument, so the copy sent must agree with
        // what results() returns.
        QCOMPARE(spy.last().at(0).value<ZoPDFMeasureResults>().distanceText(), distance);
        // The line is drawn between the points.
        QVERIFY(isShapeBlue(fixture.lastGrab.pixel(186, 100)));
    }

    void aScaleOfZeroChangesNothing_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("0") << 0.0;
        QTest::newRow("negative") << -1.0;
        // Every comparison with NaN is false, so a plain test for "zero or less" would let it
        // through; infinity passes such a test too. Both need a row.
        QTest::newRow("not a number") << qQNaN();
        QTest::newRow("infinite") << qInf();
    }

    void aScaleOfZeroChangesNothing()
    {
        QFETCH(double, value);
        MeasureFixture fixture(ZoPDFMeasureTool::DistanceTool);
        QVERIFY(fixture.tool);
        fixture.tool->setScaleConvertActive(true);
        fixture.tool->setScaleConvertToValue(100.0);
        fixture.tool->setScaleConvertToUnit(ZoDistanceUnitMetre);
        // The bad value comes last, on top of a valid scale, so the test can tell a refused value
        // from a scale that was never set.
        fixture.tool->setScaleConvertFromValue(value);
        // Nothing here sets 1.0: it is the value the tool starts with, and the refused one must
        // leave it alone.
        QCOMPARE(fixture.tool->scaleConvertFromValue(), 1.0);
        fixture.measure(QPoint(150, 100), QPoint(222, 100));
        // 2,54 cm at 100 m for each centimetre: the rest of the scale still works after the
        // refusal.
        QCOMPARE(fixture.tool->results().distanceText(), QStringLiteral("254 m"));
    }

    void legsAnglesAndArea_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("texts"); // distance, width, height, area, angle 1, angle 2

        // 3-4-5 triangles in steps of 18 points (0,635 cm): legs 54 and 72 points.
        QTest::newRow("angles, down to the right")
            << int(ZoPDFMeasureTool::AnglesTool) << QPoint(150, 100) << QPoint(204, 172)
            << QStringList{"3,1750 cm", "1,9050 cm", "2,5400 cm", "4,8387 cm²", "36,870 °", "53,130 °"};
        // The same triangle from its other end: the differences change sign, yet legs, angles and
        // area must stay the same.
        QTest::newRow("angles, the lower point clicked first")
            << int(ZoPDFMeasureTool::AnglesTool) << QPoint(204, 172) << QPoint(150, 100)
            << QStringList{"3,1750 cm", "1,9050 cm", "2,5400 cm", "4,8387 cm²", "36,870 °", "53,130 °"};
        // Here the legs swap, 72 wide and 54 high. Angle 1 follows width over height, atan(72 /
        // 54) = 53,130 °, and angle 2 is the rest to 90 °.
        QTest::newRow("angles, down to the left")
            << int(ZoPDFMeasureTool::AnglesTool) << QPoint(222, 100) << QPoint(150, 154)
            << QStringList{"3,1750 cm", "2,5400 cm", "1,9050 cm", "4,8387 cm²", "53,130 °", "36,870 °"};
        // The area is that of the whole rectangle, 2,54 x 1,27 = 3,2258 cm², not of the triangle
        // under the line. This tool fills the other texts as well.
        QTest::newRow("area") << int(ZoPDFMeasureTool::AreaTool) << QPoint(150, 100) << QPoint(222, 136)
                              << QStringList{"2,8398 cm", "2,5400 cm", "1,2700 cm", "3,2258 cm²", "63,435 °",
                                             "26,565 °"};
    }

    void legsAnglesAndArea()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QStringList, texts);

        MeasureFixture fixture(tool);
        QVERIFY(fixture.tool);
        fixture.measure(from, to);
        const ZoPDFMeasureResults results = fixture.tool->results();
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        // Comparing lists makes a failure name the index of the text that differs.
        QCOMPARE((QStringList{results.distanceText(), results.widthText(), results.heightText(), results.areaText(),
                              results.angle1Text(), results.angle2Text()}),
                 texts);
    }

    void thirdClickClearsAndEqualPointsShowNothing()
    {
        MeasureFixture fixture(ZoPDFMeasureTool::AreaTool);
        QVERIFY(fixture.tool);
        QSignalSpy spy(fixture.tool, &ZoPDFMeasureTool::sMeasureResultsChanged);

        // The second click on the first point: a measurement without length.
        fixture.measure(QPoint(200, 150), QPoint(200, 150));
        // Both clicks count although they fall on the same point, so the next click is the third
        // and clears.
        QVERIFY(fixture.tool->isStarted() && fixture.tool->isFinished());
        QVERIFY(spy.isEmpty());
        QVERIFY(ZoTest::pixelBounds(fixture.lastGrab, isShapeBlue).isEmpty());
        // A negative distance stands for "no result", since zero could be taken for a measured
        // length.
        QCOMPARE(fixture.tool->results().distance, -1.0);

        // A third click clears; the next two measure again, and a third clears that too.
        fixture.click(QPoint(200, 150));
        QVERIFY(!fixture.tool->isStarted());
        fixture.measure(QPoint(150, 100), QPoint(250, 200));
        // One signal in all: neither the measurement without length nor the click that cleared it
        // has sent any.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!ZoTest::pixelBounds(fixture.lastGrab, isShapeBlue).isEmpty());
        // Painting the same measurement again announces nothing new.
        fixture.view.grab();
        QCOMPARE(spy.count(), 1);
        // The clearing click may fall anywhere; it does not have to hit the line.
        fixture.click(QPoint(10, 10));
        QVERIFY(!fixture.tool->isStarted());
        QCOMPARE(spy.count(), 2);
        // The reset is announced with empty results, so a listener can blank its display from the
        // signal alone.
        QCOMPARE(spy.last().at(0).value<ZoPDFMeasureResults>().distanceText(), QString());
        QVERIFY(ZoTest::pixelBounds(fixture.view.grab(), isShapeBlue).isEmpty());
    }

    void pointerFollowsAndCtrlSnaps_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<double>("angle"); // on the screen, Qt's counter-clockwise degrees

        // QLineF works out the angle of 50 right and 10 down, about 348,69 degrees, because y
        // grows downwards on the screen.
        QTest::newRow("free") << QPoint(250, 160) << false << QLineF(0, 0, 50, 10).angle();
        QTest::newRow("10 degrees down snaps to 10") << QPoint(250, 160) << true << 350.0;
        // 50 right and 3 down is about 3,4 degrees, nearer to 0 than to 10.
        QTest::newRow("almost flat snaps flat") << QPoint(250, 153) << true << 0.0;
        QTest::newRow("almost down snaps down") << QPoint(203, 250) << true << 270.0;
        // 50 left and 40 up is about 141,3 degrees, which goes to 140. This row covers a pointer
        // on the other side of the start point.
        QTest::newRow("up and left") << QPoint(150, 110) << true << 140.0;
    }

    void pointerFollowsAndCtrlSnaps()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, ctrl);
        QFETCH(double, angle);

        MeasureFixture fixture(ZoPDFMeasureTool::DistanceTool);
        QVERIFY(fixture.tool);
        const QPoint start(200, 150);
        fixture.click(start);
        fixture.mouse(QEvent::MouseMove, pointer, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // One click only: the end point follows the pointer but is not yet fixed.
        QVERIFY(!fixture.tool->isFinished());
        const QLineF line = fixture.lineOnScreen();
        // The second test takes care of the wrap at a full turn: a line a hair below level reads
        // 359,999 where 0 is expected.
        QVERIFY2(qAbs(line.angle() - angle) < 0.01 || qAbs(line.angle() - angle - 360.0) < 0.01,
                 qPrintable(QString::number(line.angle())));
        // Snapping turns the line; its length stays.
        QVERIFY(qAbs(line.length() - QLineF(start, pointer).length()) < 0.01);
        QCOMPARE(line.p1(), QPointF(start));
    }

    void deactivationResetsAndCursorIsACross()
    {
        MeasureFixture fixture(ZoPDFMeasureTool::AnglesTool);
        QVERIFY(fixture.tool);
        // The cursor is there from activation on, before any click.
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer), ZoCursor(Qt::CrossCursor));
        fixture.measure(QPoint(150, 100), QPoint(204, 172));
        // Made after the measurement, so the one signal counted below is the reset.
        QSignalSpy spy(fixture.tool, &ZoPDFMeasureTool::sMeasureResultsChanged);
        // The tool object is read again after the switch, so the manager must keep it when another
        // tool becomes active.
        fixture.view.documentView->toolManager()->setActiveTool(ZoPDFTool::HandTool);
        QVERIFY(!fixture.tool->isStarted());
        QCOMPARE(spy.count(), 1);
        const ZoPDFMeasureResults reset = spy.last().at(0).value<ZoPDFMeasureResults>();
        QVERIFY(reset.distance < 0.0 && reset.angle1 < 0.0 && reset.area < 0.0);
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
ZO_TEST_MAIN(TstZoPDFMeasureTool)
#include "tst_zopdfmeasuretool.moc"
