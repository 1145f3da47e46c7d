// Rectangle fitting, margin clamping, distances and the hit tests of comments, tools and
// the eraser, degenerate segments included; angle and rounding comparisons.
#include "app/zogeometry.h"
#include "tests/support/zotestcompare.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using ZoTest::near;

// Feeds tables of points, rectangles, segments and angles to free geometry functions and compares
// the results with values worked out by hand. Qt Test calls the slot ending in _data first and
// then runs the slot of the same base name once per row, so a column's name and type must match
// its QFETCH. The rows concentrate on borders, zero and negative sizes, segments of no length and
// values outside the range of narrower number types. Results are compared through QCOMPARE or,
// where rounding error is expected, through near with a tolerance.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Test columns store their values through Qt's metatype system, so the type is declared before the
// margin table uses it. The macro specializes a Qt template and therefore has to stand outside the
// class and the unnamed namespace.
Q_DECLARE_METATYPE(QMarginsF)

class TstZoGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Rows are measured against the rectangle from (0, 0) to (10, 10). Beside an edge only one
    // axis counts. Off a corner both do: (13, 14) is 3 to the right and 4 below, which gives 5.
    void pointToRectDistance_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("expected");

        QTest::newRow("inside") << QPointF(5, 5) << 0.0;
        QTest::newRow("on the border") << QPointF(10, 3) << 0.0;
        QTest::newRow("on a corner") << QPointF(0, 0) << 0.0;
        QTest::newRow("right") << QPointF(15, 5) << 5.0;
        QTest::newRow("left") << QPointF(-2, 5) << 2.0;
        QTest::newRow("above") << QPointF(5, -3) << 3.0;
        QTest::newRow("below") << QPointF(5, 14) << 4.0;
        QTest::newRow("below right corner") << QPointF(13, 14) << 5.0;
        QTest::newRow("above left corner") << QPointF(-3, -4) << 5.0;
        QTest::newRow("above right corner") << QPointF(13, -4) << 5.0;
        QTest::newRow("below left corner") << QPointF(-3, 14) << 5.0;
        // A coordinate that is not a number yields the largest double instead of NaN, so a caller
        // looking for the smallest distance sees this point as the farthest.
        QTest::newRow("not a number") << QPointF(notANumber, 5) << std::numeric_limits<double>::max();
    }
    void pointToRectDistance()
    {
        QFETCH(QPointF, point);
        QFETCH(double, expected);
        // The leading :: is needed because the slot has the same name and would hide the global
        // function. QCOMPARE's tolerance for doubles is relative, so an expected 0.0 matches only
        // an exact zero.
        QCOMPARE(::pointToRectDistance(point, QRectF(0, 0, 10, 10)), expected);
    }

    // Mode 0 returns the target, 1 takes the smaller of the two axis scales, 2 the larger and 3
    // their mean. Modes 1 to 3 centre the result in the target. For the 100 by 50 source in the
    // 200 by 200 target the scales are 2 and 4.
    void fitRect_data()
    {
        QTest::addColumn<QRectF>("source");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("upscale");
        QTest::addColumn<QRectF>("expected");

        const QRectF wide(0, 0, 100, 50), square(0, 0, 200, 200);
        QTest::newRow("target") << wide << square << 0 << true << square;
        QTest::newRow("inside with upscaling") << wide << square << 1 << true << QRectF(0, 50, 200, 100);
        // Without upscaling the scale stops at 1, so the source keeps its 100 by 50 size and is
        // only centred. The cover row below ends at the same rectangle for the same reason.
        QTest::newRow("inside without upscaling") << wide << square << 1 << false << QRectF(50, 75, 100, 50);
        QTest::newRow("cover with upscaling") << wide << square << 2 << true << QRectF(-100, 0, 400, 200);
        QTest::newRow("cover without upscaling") << wide << square << 2 << false << QRectF(50, 75, 100, 50);
        // The mean of 2 and 4 is 3, giving 300 by 150. Centring puts x at (200 - 300) / 2 = -50
        // and y at (200 - 150) / 2 = 25.
        QTest::newRow("between") << wide << square << 3 << true << QRectF(-50, 25, 300, 150);
        // A mode outside 0 to 3 hands back the source rectangle unchanged, neither scaled nor
        // moved.
        QTest::newRow("unknown mode") << wide << square << 7 << true << wide;
        // The scale is the smaller of 100 / 400 and 100 / 100, so 0.25. The height becomes 25 and
        // y is 20 + (100 - 25) / 2 = 57.5, which also shows that the target's offset is added.
        QTest::newRow("inside shrinks large source")
            << QRectF(0, 0, 400, 100) << QRectF(10, 20, 100, 100) << 1 << false << QRectF(10, 57.5, 100, 25);
        QTest::newRow("inside tall source")
            << QRectF(0, 0, 50, 100) << QRectF(0, 0, 300, 100) << 1 << true << QRectF(125, 0, 50, 100);
        // The scales are 6 and 1. Covering takes 6, so the height of 600 overhangs the target by
        // 250 above and below.
        QTest::newRow("cover tall source")
            << QRectF(0, 0, 50, 100) << QRectF(0, 0, 300, 100) << 2 << true << QRectF(0, -250, 300, 600);
        // A target without width forces the scale to 0, so the height vanishes too and the result
        // sits at mid-height, 10 + 80 / 2 = 50.
        QTest::newRow("zero width target") << wide << QRectF(10, 10, 0, 80) << 1 << true << QRectF(10, 50, 0, 0);
        // A source lacking width or height has no usable scale. The result is then an empty
        // rectangle at the target's centre, in modes 1, 2 and 3 alike.
        QTest::newRow("empty source inside") << QRectF(0, 0, 0, 0) << square << 1 << true << QRectF(100, 100, 0, 0);
        QTest::newRow("zero width source cover")
            << QRectF(0, 0, 0, 50) << square << 2 << true << QRectF(100, 100, 0, 0);
        QTest::newRow("zero height source between")
            << QRectF(0, 0, 50, 0) << QRectF(20, 40, 10, 10) << 3 << false << QRectF(25, 45, 0, 0);
        QTest::newRow("empty source target mode") << QRectF() << square << 0 << true << square;
    }
    void fitRect()
    {
        QFETCH(QRectF, source);
        QFETCH(QRectF, target);
        QFETCH(int, mode);
        QFETCH(bool, upscale);
        QFETCH(QRectF, expected);
        const QRectF result = ::fitRect(source, target, mode, upscale);
        // Dividing by a zero source side would give infinity or NaN. Checking each member first
        // tells that failure apart from a rectangle that is merely wrong.
        QVERIFY(std::isfinite(result.x()) && std::isfinite(result.y()));
        QVERIFY(std::isfinite(result.width()) && std::isfinite(result.height()));
        QCOMPARE(result, expected);
    }

    void fitIntRect_data()
    {
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("inside") << QRect(0, 0, 100, 50) << QRect(0, 0, 200, 200) << 1 << QRect(0, 50, 200, 100);
        // The scale 10 / 3 gives a height of 6.67 from y 1.67 to 8.33. The edges round to 2 and 8,
        // so the height is 6, while rounding the height by itself would give 7.
        QTest::newRow("rounds") << QRect(0, 0, 3, 2) << QRect(0, 0, 10, 10) << 1 << QRect(0, 2, 10, 6);
        QTest::newRow("empty source") << QRect(0, 0, 0, 0) << QRect(0, 0, 10, 10) << 1 << QRect(5, 5, 0, 0);
    }
    void fitIntRect()
    {
        QFETCH(QRect, source);
        QFETCH(QRect, target);
        QFETCH(int, mode);
        QFETCH(QRect, expected);
        QCOMPARE(::fitIntRect(source, target, mode, true), expected);
    }

    // Margins are given as left, top, right, bottom. Left and right share the width, top and
    // bottom the height, and each pair is limited separately.
    void clampMarginsToSize_data()
    {
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QMarginsF>("expected");

        const QSizeF size(100, 200);
        QTest::newRow("fitting stay") << QMarginsF(10, 20, 30, 40) << size << QMarginsF(10, 20, 30, 40);
        QTest::newRow("overlap meets in the middle") << QMarginsF(80, 0, 80, 0) << size << QMarginsF(50, 0, 50, 0);
        // 90 + 30 exceeds the width by 20. Each side gives up 10, which leaves 80 and 20. The
        // excess is split equally, not in proportion to the margins.
        QTest::newRow("uneven overlap") << QMarginsF(90, 0, 30, 0) << size << QMarginsF(80, 0, 20, 0);
        QTest::newRow("vertical overlap") << QMarginsF(0, 150, 0, 150) << size << QMarginsF(0, 100, 0, 100);
        QTest::newRow("negative become 0") << QMarginsF(-5, -1, -2, -3) << size << QMarginsF(0, 0, 0, 0);
        QTest::newRow("beyond the size") << QMarginsF(500, 0, 0, 0) << size << QMarginsF(100, 0, 0, 0);
        QTest::newRow("both beyond") << QMarginsF(500, 0, 500, 0) << size << QMarginsF(50, 0, 50, 0);
        QTest::newRow("empty size") << QMarginsF(5, 5, 5, 5) << QSizeF(0, 0) << QMarginsF(0, 0, 0, 0);
    }
    void clampMarginsToSize()
    {
        QFETCH(QMarginsF, margins);
        QFETCH(QSizeF, size);
        QFETCH(QMarginsF, expected);
        QCOMPARE(::clampMarginsToSize(margins, size), expected);
    }

    void distancePointToSegment_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QPointF>("nearest");

        const QPointF a(0, 0), b(10, 0);
        QTest::newRow("above the middle") << QPointF(5, 3) << a << b << 3.0 << QPointF(5, 0);
        QTest::newRow("on the segment") << QPointF(7, 0) << a << b << 0.0 << QPointF(7, 0);
        // The foot of the perpendicular lies before A, so the nearest point is A itself and the
        // distance is the hypotenuse of 3 and 4.
        QTest::newRow("before A") << QPointF(-3, 4) << a << b << 5.0 << a;
        QTest::newRow("beyond B") << QPointF(13, -4) << a << b << 5.0 << b;
        // The projection parameter is (0 * 2 + 2 * 2) / 8 = 0.5, so the nearest point is the
        // middle of the segment.
        QTest::newRow("diagonal") << QPointF(0, 2) << a << QPointF(2, 2) << std::sqrt(2.0) << QPointF(1, 1);
        QTest::newRow("degenerate segment") << QPointF(3, 4) << a << a << 5.0 << a;
        QTest::newRow("almost degenerate") << QPointF(3, 4) << a << QPointF(1e-14, 0) << 5.0 << a;
        // Long enough to be distinct points, too short for single precision.
        QTest::newRow("below float range") << QPointF(1e-25, 1.0) << QPointF(1e-25, 0) << QPointF(2e-25, 0) << 1.0
                                           << QPointF(1e-25, 0);
        // 1e21 still fits single precision, but its square, 1e42, does not. The squared length has
        // to be computed in double.
        QTest::newRow("beyond float range") << QPointF(5e20, 3) << QPointF(0, 0) << QPointF(1e21, 0) << 3.0
                                            << QPointF(5e20, 0);
    }
    void distancePointToSegment()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, distance);
        QFETCH(QPointF, nearest);

        // Starting from NaN exposes an output that is never written. A start of (0, 0) would match
        // the rows that expect A.
        QPointF gotNearest(notANumber, notANumber);
        const double got = ::distancePointToSegment(p, a, b, &gotNearest);
        QVERIFY2(near(got, distance, 1e-6), qPrintable(QString::number(got)));
        // The tolerance grows with the coordinate. Near 5e20 neighbouring doubles are 65536 apart,
        // so a fixed 1e-6 would demand a bit-exact result.
        QVERIFY2(near(gotNearest, nearest, 1e-6 * std::max(1.0, std::abs(nearest.x()))),
                 qPrintable(QStringLiteral("%1,%2").arg(gotNearest.x()).arg(gotNearest.y())));
        // The output pointer is optional, and leaving it out must not change the distance.
        QVERIFY(near(::distancePointToSegment(p, a, b), distance, 1e-6));
    }

    // Only the position along the segment from (0, 0) to (10, 0) matters, not the distance from
    // it. Both ends count as inside.
    void projectsOntoSegment_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("expected");

        QTest::newRow("middle") << QPointF(5, 9) << true;
        QTest::newRow("over A") << QPointF(0, -3) << true;
        QTest::newRow("over B") << QPointF(10, 2) << true;
        QTest::newRow("before A") << QPointF(-0.1, 0) << false;
        QTest::newRow("beyond B") << QPointF(10.1, 5) << false;
    }
    void projectsOntoSegment()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, expected);
        QCOMPARE(::projectsOntoSegment(p, QPointF(0, 0), QPointF(10, 0)), expected);
        // A segment of no length has no direction to project onto, so the answer is false
        // whichever point the row supplies.
        QVERIFY(!::projectsOntoSegment(p, QPointF(1, 1), QPointF(1, 1)));
    }

    void distanceSegmentToSegment_data()
    {
        QTest::addColumn<QPointF>("a1");
        QTest::addColumn<QPointF>("a2");
        QTest::addColumn<QPointF>("b1");
        QTest::addColumn<QPointF>("b2");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QPointF>("onA");
        QTest::addColumn<QPointF>("onB");

        QTest::newRow("crossing") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10) << QPointF(10, 0) << 0.0
                                  << QPointF(5, 5) << QPointF(5, 5);
        // The infinite lines meet at (5, 0), but B only starts at y = 2. The crossing must be
        // rejected and B's end used instead.
        QTest::newRow("lines cross outside B") << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, 2) << QPointF(5, 6)
                                               << 2.0 << QPointF(5, 0) << QPointF(5, 2);
        // Points from x = 2 to x = 8 are equally close. The row fixes which pair is reported: the
        // start of B and its foot on A.
        QTest::newRow("parallel") << QPointF(0, 0) << QPointF(10, 0) << QPointF(2, 3) << QPointF(8, 3) << 3.0
                                  << QPointF(2, 0) << QPointF(2, 3);
        QTest::newRow("collinear apart") << QPointF(0, 0) << QPointF(2, 0) << QPointF(5, 0) << QPointF(9, 0) << 3.0
                                         << QPointF(2, 0) << QPointF(5, 0);
        QTest::newRow("end of A nearest") << QPointF(0, 0) << QPointF(4, 0) << QPointF(7, -5) << QPointF(7, 5) << 3.0
                                          << QPointF(4, 0) << QPointF(7, 0);
        QTest::newRow("both degenerate") << QPointF(1, 1) << QPointF(1, 1) << QPointF(4, 5) << QPointF(4, 5) << 5.0
                                         << QPointF(1, 1) << QPointF(4, 5);
        // A segment of no length acts as a point, so this reduces to the distance from (5, 4) to
        // its foot on B.
        QTest::newRow("A degenerate") << QPointF(5, 4) << QPointF(5, 4) << QPointF(0, 0) << QPointF(10, 0) << 4.0
                                      << QPointF(5, 4) << QPointF(5, 0);
        QTest::newRow("B degenerate") << QPointF(0, 0) << QPointF(10, 0) << QPointF(12, 0) << QPointF(12, 0) << 2.0
                                      << QPointF(10, 0) << QPointF(12, 0);
        QTest::newRow("touching ends") << QPointF(0, 0) << QPointF(5, 0) << QPointF(5, 0) << QPointF(5, 5) << 0.0
                                       << QPointF(5, 0) << QPointF(5, 0);
    }
    void distanceSegmentToSegment()
    {
        QFETCH(QPointF, a1);
        QFETCH(QPointF, a2);
        QFETCH(QPointF, b1);
        QFETCH(QPointF, b2);
        QFETCH(double, distance);
        QFETCH(QPointF, onA);
        QFETCH(QPointF, onB);

        QPointF gotA(notANumber, notANumber), gotB(notANumber, notANumber);
        QVERIFY(near(::distanceSegmentToSegment(a1, a2, b1, b2, &gotA, &gotB), distance, 1e-6));
        QVERIFY(near(gotA, onA));
        QVERIFY(near(gotB, onB));
        // The distance does not depend on which segment comes first.
        QVERIFY(near(::distanceSegmentToSegment(b1, b2, a1, a2), distance, 1e-6));
    }

    // The point is a disc of the given radius, and it is hit when its distance is at most reach +
    // radius. At (5, 3) that is 3 against 2 + 1, so touching counts.
    void reachTests_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<double>("reach");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("withinReach");

        QTest::newRow("touching") << QPointF(5, 3) << 2.0 << 1.0 << true;
        QTest::newRow("just out") << QPointF(5, 3.01) << 2.0 << 1.0 << false;
        // The reach also extends past the ends: the point is 2 beyond B, and 1.5 + 0.5 just covers
        // it.
        QTest::newRow("round end cap") << QPointF(12, 0) << 1.5 << 0.5 << true;
        // A reach or radius that is not positive never hits, even with the point lying exactly on
        // the segment.
        QTest::newRow("zero reach") << QPointF(5, 0) << 0.0 << 1.0 << false;
        QTest::newRow("zero radius") << QPointF(5, 0) << 1.0 << 0.0 << false;
        QTest::newRow("negative radius") << QPointF(5, 0) << 1.0 << -1.0 << false;
    }
    void reachTests()
    {
        QFETCH(QPointF, p);
        QFETCH(double, reach);
        QFETCH(double, radius);
        QFETCH(bool, withinReach);
        const QPointF a(0, 0), b(10, 0);
        QCOMPARE(::pointWithinSegmentReach(a, b, reach, p, radius), withinReach);
    }

    void segmentsWithinDistance()
    {
        const QPointF a1(0, 0), a2(10, 0), b1(0, 4), b2(10, 4);
        // The gap is 4 and the two distances add up to 4, so the limit is included. With 1.9 the
        // sum is 3.9 and the test fails.
        QVERIFY(::segmentsWithinDistance(a1, a2, 2.0, b1, b2, 2.0));
        QVERIFY(!::segmentsWithinDistance(a1, a2, 1.9, b1, b2, 2.0));
        // Unlike the reach test above, zero distances are accepted here: the segments cross at (5,
        // 0), and a gap of 0 is within 0.
        QVERIFY(::segmentsWithinDistance(a1, a2, 0.0, QPointF(5, -1), QPointF(5, 1), 0.0));
    }

    void nearAndBand_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("near");
        QTest::addColumn<bool>("band");

        // near uses the size as tolerance, band as full width (half of it each side).
        const QPointF a(0, 0), b(10, 0);
        QTest::newRow("on the line") << QPointF(5, 0) << a << b << 2.0 << true << true;
        QTest::newRow("within half width") << QPointF(5, 1) << a << b << 2.0 << true << true;
        // The point is 1.5 away: inside the tolerance of 2, but outside the half width of 1.
        QTest::newRow("beyond half width") << QPointF(5, 1.5) << a << b << 2.0 << true << false;
        QTest::newRow("beyond tolerance") << QPointF(5, 2.5) << a << b << 2.0 << false << false;
        // The tolerance test measures to the end point, 0.5 away, and so reaches past B. The band
        // stops square at the ends, so a point beyond them is out however close it is.
        QTest::newRow("close beyond B") << QPointF(10.5, 0) << a << b << 2.0 << true << false;
        QTest::newRow("close before A") << QPointF(-0.2, 0.2) << a << b << 2.0 << true << false;
        QTest::newRow("zero size") << QPointF(5, 0) << a << b << 0.0 << false << false;
        QTest::newRow("negative size") << QPointF(5, 0) << a << b << -1.0 << false << false;
        QTest::newRow("degenerate at the point") << QPointF(3, 3) << QPointF(3, 3) << QPointF(3, 3) << 1.0 << true
                                                 << true;
        // The point is 0.2 away, less than the half width of 0.5, yet outside the band. A segment
        // of no length leaves only its own point in the band.
        QTest::newRow("degenerate off the point") << QPointF(3, 3.2) << QPointF(3, 3) << QPointF(3, 3) << 1.0 << true
                                                  << false;
        QTest::newRow("below float range") << QPointF(1.5e-25, 0) << QPointF(1e-25, 0) << QPointF(2e-25, 0) << 1.0
                                           << true << true;
    }
    void nearAndBand()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, size);
        // This local hides the comparison helper of the same name, so the helper cannot be called
        // in this function.
        QFETCH(bool, near);
        QFETCH(bool, band);
        QCOMPARE(::isPointNearSegment(p, a, b, size), near);
        QCOMPARE(::isPointOnSegmentBand(p, a, b, size), band);
    }

    // The centre is fixed at (10, 20), and the outline itself counts as inside.
    void isPointInEllipse_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("ry");
        QTest::addColumn<bool>("expected");

        QTest::newRow("centre") << QPointF(10, 20) << 4.0 << 2.0 << true;
        QTest::newRow("end of x axis") << QPointF(14, 20) << 4.0 << 2.0 << true;
        QTest::newRow("end of y axis") << QPointF(10, 22) << 4.0 << 2.0 << true;
        QTest::newRow("outside along y") << QPointF(10, 22.1) << 4.0 << 2.0 << false;
        // The point is inside the bounding box, but (3.9 / 4)² + (1.9 / 2)² is about 1.85, well
        // over 1.
        QTest::newRow("box corner is outside") << QPointF(13.9, 21.9) << 4.0 << 2.0 << false;
        // A radius of zero or less makes the ellipse empty, so not even its centre is inside.
        QTest::newRow("zero radius") << QPointF(10, 20) << 0.0 << 2.0 << false;
        QTest::newRow("negative radius") << QPointF(10, 20) << 4.0 << -2.0 << false;
    }
    void isPointInEllipse()
    {
        QFETCH(QPointF, p);
        QFETCH(double, rx);
        QFETCH(double, ry);
        QFETCH(bool, expected);
        QCOMPARE(::isPointInEllipse(p, QPointF(10, 20), rx, ry), expected);
    }

    void pointDistance()
    {
        QCOMPARE(::pointDistance(QPointF(1, 2), QPointF(4, 6)), 5.0);
        QCOMPARE(::pointDistance(QPointF(-1, -1), QPointF(-1, -1)), 0.0);
    }

    void angleBetweenVectors_data()
    {
        QTest::addColumn<QVector2D>("u");
        QTest::addColumn<QVector2D>("v");
        QTest::addColumn<double>("expected");

        QTest::newRow("right angle") << QVector2D(1, 0) << QVector2D(0, 3) << M_PI / 2;
        QTest::newRow("opposite") << QVector2D(2, 0) << QVector2D(-1, 0) << M_PI;
        QTest::newRow("45 degrees") << QVector2D(1, 0) << QVector2D(1, 1) << M_PI / 4;
        // Rounding pushes the cosine of these just past 1.
        QTest::newRow("parallel diagonal") << QVector2D(1, 1) << QVector2D(3, 3) << 0.0;
        // QVector2D stores single precision, so these multiples are only approximately parallel.
        // An arc cosine of a value past 1 would be NaN, so the cosine has to be limited first.
        QTest::newRow("parallel skew") << QVector2D(0.1f, 0.7f) << QVector2D(0.3f, 2.1f) << 0.0;
        QTest::newRow("antiparallel skew") << QVector2D(0.1f, 0.7f) << QVector2D(-0.3f, -2.1f) << M_PI;
    }
    void angleBetweenVectors()
    {
        QFETCH(QVector2D, u);
        QFETCH(QVector2D, v);
        QFETCH(double, expected);
        const double angle = ::angleBetweenVectors(u, v);
        // The tolerance is wide because the arc cosine is steep near 1: a cosine off by 1e-7
        // already means an angle of about 4.5e-4.
        QVERIFY2(near(angle, expected, 1e-3), qPrintable(QString::number(angle)));
    }

    // The difference is reduced by whole turns and then folded into 0 to pi, with pi itself kept
    // for a half turn.
    void foldedAngleDifference_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");

        QTest::newRow("across zero") << 0.1 << 2 * M_PI - 0.1 << 0.2;
        QTest::newRow("negative angle") << -0.1 << 0.1 << 0.2;
        QTest::newRow("half turn") << 0.0 << M_PI << M_PI;
        QTest::newRow("several turns") << 4 * M_PI + 0.3 << 0.1 << 0.2;
        QTest::newRow("negative full turn") << -2 * M_PI << 0.0 << 0.0;
        QTest::newRow("same") << 1.0 << 1.0 << 0.0;
        // The direct difference of 4.5 is more than pi, so the way round the other side, about
        // 1.78, is the answer.
        QTest::newRow("short way") << 0.5 << 5.0 << 2 * M_PI - 4.5;
    }
    void foldedAngleDifference()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        QVERIFY(near(::foldedAngleDifference(a, b), expected, 1e-12));
        QVERIFY(near(::foldedAngleDifference(b, a), expected, 1e-12));
    }

    // Both values are scaled by a power of ten and rounded before comparing. At 5 decimals
    // 1.234564 becomes 123456 and 1.234566 becomes 123457, so they differ although they are only
    // 0.000002 apart.
    void isEqualRounded_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("expected");

        QTest::newRow("same at 5 decimals") << 1.234561 << 1.234564 << 5 << true;
        QTest::newRow("differ at 5 decimals") << 1.234564 << 1.234566 << 5 << false;
        // Halves round towards positive infinity, so -0.5 becomes 0 and -1.5 becomes -1.
        // std::round would give -1 and -2 and break this row and the one for minus one and a half.
        QTest::newRow("negative half rounds up to 0") << -0.5 << 0.4 << 0 << true;
        QTest::newRow("positive half rounds up to 1") << 0.5 << 0.4 << 0 << false;
        QTest::newRow("minus one and a half") << -1.5 << -1.0 << 0 << true;
        QTest::newRow("negative decimals as 0") << 2.4 << 1.6 << -3 << true;
        QTest::newRow("two decimals") << 10.004 << 10.0 << 2 << true;
        QTest::newRow("two decimals rounding up") << 10.006 << 10.0 << 2 << false;
        // The rounded values do not fit a 32-bit int, and narrowing them could make different
        // numbers look equal or equal ones differ.
        QTest::newRow("beyond int range") << 3e12 << 3e12 + 1.0 << 0 << false;
        QTest::newRow("beyond int range equal") << 3e12 << 3e12 + 0.2 << 0 << true;
    }
    void isEqualRounded()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, decimals);
        QFETCH(bool, expected);
        QCOMPARE(::isEqualRounded(a, b, decimals), expected);
    }
};

// Only value types and plain functions are used, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TstZoGeometry)
#include "tst_zogeometry.moc"
