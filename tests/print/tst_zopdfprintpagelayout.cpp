// Where a page lands on the paper: PDF-format printers with a set resolution and page
// layout, and pages of known sizes, against the geometry worked out by hand.
#include "app/zoapplication.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfpage.h"
#include "print/zopdfprintpagelayout.h"
#include "print/zopdfprintsettings.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestmain.h"

#include <QPrinter>
#include <QtTest>

#include <cmath>
#include <memory>

// Checks the chain of values that computePrintPageLayout() derives from a printer, the print
// settings, a page and an extra scale. One table row holds the inputs and the expected result of
// each stage: paper orientation, print area, turning of the page, zoom, placed rectangle, and the
// visible cutout in points and in pixels. A single test function builds the printer, settings and
// document from the row and compares stage by stage, so the first failure points at the stage that
// went wrong. Two smaller tests cover a null printer or page and the conversion of page layout
// units.
Q_DECLARE_METATYPE(QMarginsF)

namespace {

using ZoTest::near;

// Lets the rows state printer margins in millimetres and expect points: 10 mm is about 28.35.
double mm(double p_millimetres)
{
    return p_millimetres * 72.0 / 25.4;
}

// An A4 PDF printer in full-page mode; p_minimum are the printer's least margins in
// millimetres.
std::unique_ptr<QPrinter> a4Printer(int p_resolution, const QMarginsF &p_minimumMm = QMarginsF())
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(p_resolution);
    printer->setFullPage(true);
    // The same margins serve as the layout's current and least ones, so the expected values hold
    // whichever of the two is read.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, p_minimumMm,
                                       QPageLayout::Millimeter, p_minimumMm));
    return printer;
}

// QVERIFY2 prints only the text it is given, so the rectangle's numbers have to be spelled out for
// a failure to be readable.
QString text(const QRectF &p_rect)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(p_rect.x()).arg(p_rect.y()).arg(p_rect.width()).arg(p_rect.height());
}

// The engine keeps page sizes in single precision: 595.3 comes back as 595.29998779, hence 0.01.
#define COMPARE_RECT(actual, expected)                                                                                 \
    QVERIFY2(near(actual, expected, 0.01), qPrintable(text(actual) + " != " + text(expected)))
// A macro and not a function, because QVERIFY2 returns from the function it stands in: this way a
// failure ends the test itself and reports the caller's line. The arguments are evaluated more
// than once, so they must have no side effects.
#define COMPARE_NEAR(actual, expected)                                                                                 \
    QVERIFY2(near(actual, expected, 0.01), qPrintable(QString::number(actual) + " != " + QString::number(expected)))

} // namespace

// QtTest runs initTestCase() first and pairs each test with the slot of the same name ending in
// _data, calling the test once per row.
class TstZoPDFPrintPageLayout : public QObject
{
    Q_OBJECT

private:
    // A member, so that it lives through all the tests that create documents and ends with the
    // test object.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase() { QVERIFY(engine.started); }

    // The values of a row are streamed in the order of the columns: eleven inputs, then the
    // expected results. A new column must be added to every row at the same place.
    void layout_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QMarginsF>("printerMarginsMm");
        QTest::addColumn<int>("area");
        QTest::addColumn<QMarginsF>("customMargins");
        QTest::addColumn<int>("orientationMode");
        QTest::addColumn<bool>("autoRotate");
        QTest::addColumn<bool>("autoCenter");
        QTest::addColumn<int>("scaleMode");
        QTest::addColumn<double>("userScale");
        QTest::addColumn<double>("extraScale");
        // Expected.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRectF>("areaOriented");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QSizeF>("turnedSize");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRectF>("placed");
        QTest::addColumn<QRectF>("cutoutPts");
        QTest::addColumn<QPointF>("dstPts");
        QTest::addColumn<QRectF>("cutoutPx");

        // Plain int copies of the enum constants, since a streamed value must have exactly the
        // type of its column.
        const int entire = ZoPDFPrintSettings::AreaEntirePaper;
        const int printerArea = ZoPDFPrintSettings::AreaPrinterMargins;
        const int customArea = ZoPDFPrintSettings::AreaCustomMargins;
        const int automatic = ZoPDFPrintSettings::OrientationAutomatic;
        const int portraitMode = ZoPDFPrintSettings::OrientationPortrait;
        const int landscapeMode = ZoPDFPrintSettings::OrientationLandscape;
        const int natural = ZoPDFPrintSettings::ScaleNone;
        const int fit = ZoPDFPrintSettings::ScaleToArea;
        const int shrink = ZoPDFPrintSettings::ScaleDownToArea;
        const int user = ZoPDFPrintSettings::ScaleUser;
        const int portrait = QPageLayout::Portrait;
        const int landscape = QPageLayout::Landscape;
        const QSizeF a4(595, 842);
        const QRectF a4Rect(0, 0, 595, 842);
        const QRectF a4Wide(0, 0, 842, 595);
        const QMarginsF none;

        // 600 dpi is 8.3333 pixels per point, so 595 x 842 points become 4958.33 x 7016.67 pixels.
        QTest::newRow("A4 at 600 dpi")
            << a4 << 600 << none << entire << none << automatic << true << true << shrink << 1.0 << 1.0 << portrait
            << a4Rect << false << a4 << 1.0 << a4Rect << a4Rect << QPointF(0, 0)
            << QRectF(0, 0, 4958.33, 7016.67);
        // The extra scale touches only the pixel values: 8.3333 x 0.25 is 2.0833 pixels per point,
        // giving 1239.58 x 1754.17, while everything in points equals the row before.
        QTest::newRow("preview scale") << a4 << 600 << none << entire << none << automatic << true << true << shrink
                                       << 1.0 << 0.25 << portrait << a4Rect << false << a4 << 1.0 << a4Rect << a4Rect
                                       << QPointF(0, 0) << QRectF(0, 0, 1239.58, 1754.17);
        // With automatic orientation the paper follows the page, so the page itself need not be
        // turned.
        QTest::newRow("landscape page, automatic paper")
            << QSizeF(842, 595) << 72 << none << entire << none << automatic << true << true << shrink << 1.0 << 1.0
            << landscape << a4Wide << false << QSizeF(842, 595) << 1.0 << a4Wide << a4Wide << QPointF(0, 0) << a4Wide;
        // The paper is fixed upright here, so the page turns instead and fits at zoom 1.
        QTest::newRow("landscape page turned onto portrait paper")
            << QSizeF(842, 595) << 72 << none << entire << none << portraitMode << true << true << shrink << 1.0 << 1.0
            << portrait << a4Rect << true << a4 << 1.0 << a4Rect << a4Rect << QPointF(0, 0) << a4Rect;
        const double across = 595.0 / 842.0;
        // The page must shrink to the paper's width, by 0.7066, which makes it 420.46 high.
        // Centred on the paper's middle at 421, it starts at 210.77.
        const QRectF acrossRect(0, 421 - 595 * across / 2, 595, 595 * across);
        QTest::newRow("landscape page not turned")
            << QSizeF(842, 595) << 72 << none << entire << none << portraitMode << false << true << shrink << 1.0
            << 1.0 << portrait << a4Rect << false << QSizeF(842, 595) << across << acrossRect
            << QRectF(0, 0, 595, 595 * across) << acrossRect.topLeft() << QRectF(0, 0, 595, 595 * across);

        // A 500 x 700 area at (45, 70).
        const QMarginsF areaMargins(45, 70, 50, 72);
        const QRectF area(45, 70, 500, 700);
        // The area would allow a zoom of 2.33, but this mode stops at 1. The area's centre is
        // (295, 420), so a 200 x 300 page starts at (195, 270).
        QTest::newRow("only scale down keeps a small page")
            << QSizeF(200, 300) << 72 << none << customArea << areaMargins << automatic << true << true << shrink
            << 1.0 << 1.0 << portrait << area << false << QSizeF(200, 300) << 1.0 << QRectF(195, 270, 200, 300)
            << QRectF(0, 0, 200, 300) << QPointF(195, 270) << QRectF(0, 0, 200, 300);
        // The smaller ratio wins: 700 / 300 is 2.33 against 500 / 200, which is 2.5. The page
        // becomes 466.67 wide and starts at 295 - 233.33 = 61.67.
        const double enlarged = 700.0 / 300.0;
        QTest::newRow("scale up to the area")
            << QSizeF(200, 300) << 72 << none << customArea << areaMargins << automatic << true << true << fit << 1.0
            << 1.0 << portrait << area << false << QSizeF(200, 300) << enlarged
            << QRectF(295 - 100 * enlarged, 70, 200 * enlarged, 700) << QRectF(0, 0, 200 * enlarged, 700)
            << QPointF(295 - 100 * enlarged, 70) << QRectF(0, 0, 200 * enlarged, 700);
        // Without centring the page starts at the area's corner, not at the paper's.
        QTest::newRow("natural size, top-left corner")
            << QSizeF(200, 300) << 72 << none << customArea << areaMargins << automatic << true << false << natural
            << 1.0 << 1.0 << portrait << area << false << QSizeF(200, 300) << 1.0 << QRectF(45, 70, 200, 300)
            << QRectF(0, 0, 200, 300) << QPointF(45, 70) << QRectF(0, 0, 200, 300);
        // At 1190 x 1684 the page hangs over the paper by 297.5 on the left and right and by 421
        // above and below. The cutout counts from the scaled page's own corner, so it begins at
        // (297.5, 421) and lands at (0, 0) on the paper.
        QTest::newRow("user scale 2, centred")
            << a4 << 72 << none << entire << none << automatic << true << true << user << 2.0 << 1.0 << portrait
            << a4Rect << false << a4 << 2.0 << QRectF(-297.5, -421, 1190, 1684) << QRectF(297.5, 421, 595, 842)
            << QPointF(0, 0) << QRectF(297.5, 421, 595, 842);
        // The margins cross, with the left edge at 400 and the right one at 195, so the area
        // collapses to zero width halfway between, at 297.5. The zoom drops to 0 and the cutout is
        // empty, yet the layout still counts as valid.
        QTest::newRow("margins wider than the paper")
            << a4 << 72 << none << customArea << QMarginsF(400, 0, 400, 0) << automatic << true << true << shrink
            << 1.0 << 1.0 << portrait << QRectF(297.5, 0, 0, 842) << false << a4 << 0.0 << QRectF(297.5, 421, 0, 0)
            << QRectF() << QPointF(0, 0) << QRectF();
        const double ten = mm(10);
        // 10 mm is 28.35 points on each side. The page is smaller than the area that remains, so
        // nothing is cut off.
        QTest::newRow("printer margins in millimetres")
            << QSizeF(200, 300) << 72 << QMarginsF(10, 10, 10, 10) << printerArea << none << automatic << true
            << false << natural << 1.0 << 1.0 << portrait << QRectF(ten, ten, 595 - 2 * ten, 842 - 2 * ten) << false
            << QSizeF(200, 300) << 1.0 << QRectF(ten, ten, 200, 300) << QRectF(0, 0, 200, 300) << QPointF(ten, ten)
            << QRectF(0, 0, 200, 300);
        // On the paper turned a quarter turn counter-clockwise the upright top margin is on
        // the left, the right one on top, the bottom one on the right, the left one below.
        const QRectF upright(mm(10), mm(20), 595 - mm(10) - mm(30), 842 - mm(20) - mm(40));
        // About (56.69, 85.04) with 671.92 x 481.61: the upright top and right margins become the
        // left and top ones, and height and width change places.
        const QRectF turnedArea(mm(20), mm(30), upright.height(), upright.width());
        QTest::newRow("landscape turns the printer margins")
            << QSizeF(300, 200) << 72 << QMarginsF(10, 20, 30, 40) << printerArea << none << automatic << true
            << false << natural << 1.0 << 1.0 << landscape << turnedArea << false << QSizeF(300, 200) << 1.0
            << QRectF(turnedArea.topLeft(), QSizeF(300, 200)) << QRectF(0, 0, 300, 200) << turnedArea.topLeft()
            << QRectF(0, 0, 300, 200);
        // The turned page keeps its fractions: whole points would print it cut short.
        const double fitted = 595.0 / 595.3;
        const QSizeF turnedA4(841.9, 595.3);
        // The height limits: 595 / 595.3 is 0.9995, so the width becomes 841.48 and centring
        // leaves 0.26 on either side.
        const QRectF fittedRect(421 - 841.9 * fitted / 2, 0, 841.9 * fitted, 595);
        QTest::newRow("turned page keeps its fractions")
            << QSizeF(595.3, 841.9) << 72 << none << entire << none << landscapeMode << true << true << shrink << 1.0
            << 1.0 << landscape << a4Wide << true << turnedA4 << fitted << fittedRect
            << QRectF(0, 0, 841.9 * fitted, 595) << fittedRect.topLeft() << QRectF(0, 0, 841.9 * fitted, 595);
        // At natural size the page is 0.3 points higher than the paper. The placed rectangle keeps
        // the full 595.3; only the cutout is trimmed to 595.
        QTest::newRow("turned page at natural size")
            << QSizeF(595.3, 841.9) << 72 << none << entire << none << landscapeMode << true << false << natural
            << 1.0 << 1.0 << landscape << a4Wide << true << turnedA4 << 1.0 << QRectF(QPointF(0, 0), turnedA4)
            << QRectF(0, 0, 841.9, 595) << QPointF(0, 0) << QRectF(0, 0, 841.9, 595);
    }

    void layout()
    {
        QFETCH(QSizeF, page);
        QFETCH(int, resolution);
        QFETCH(QMarginsF, printerMarginsMm);
        QFETCH(int, area);
        QFETCH(QMarginsF, customMargins);
        QFETCH(int, orientationMode);
        QFETCH(bool, autoRotate);
        QFETCH(bool, autoCenter);
        QFETCH(int, scaleMode);
        QFETCH(double, userScale);
        QFETCH(double, extraScale);

        const std::unique_ptr<QPrinter> printer = a4Printer(resolution, printerMarginsMm);
        // The expected pixels depend on the resolution, so make sure the printer took it over
        // unchanged.
        QCOMPARE(printer->resolution(), resolution);
        ZoPDFPrintSettings settings;
        settings.setArea(area);
        settings.setCustomMargins(customMargins);
        settings.setPageOrientationMode(orientationMode);
        settings.setAutoRotate(autoRotate);
        settings.setAutoCenter(autoCenter);
        settings.setScaleMode(scaleMode);
        settings.setUserScale(userScale);
        ZoPDFDocument document(QStringLiteral("sized"), page.width(), page.height(), 1);
        // getPage() hands out a weak pointer. The strong one keeps the page alive while its raw
        // pointer is used below.
        const QSharedPointer<ZoPDFPage> pdfPage = document.getPage(0, true).toStrongRef();
        QVERIFY(pdfPage);
        // Checked first, so that a page of the wrong size is not mistaken for an error in the
        // layout.
        QVERIFY(near(QSizeF(pdfPage->width(), pdfPage->height()), page, 0.01));

        const ZoPDFPrintPageLayout layout = computePrintPageLayout(printer.get(), settings, pdfPage.data(), extraScale);
        QVERIFY(layout.valid);
        QCOMPARE(layout.extraScale, extraScale);
        // Millimetres come from the way a4Printer() builds its page layout; the results named Pts
        // are in points regardless.
        QCOMPARE(layout.pageLayoutUnit, QPageLayout::Millimeter);
        // The whole sheet in whole points, upright, with no margins taken off, even in rows where
        // the printer has some.
        QCOMPARE(layout.fullPaperSizePortaitPts, QSizeF(595, 842));
        // QTEST fetches the expected value by column name, so this column needs no QFETCH.
        QTEST(int(layout.bestPaperOrientation), "orientation");
        const bool landscape = layout.bestPaperOrientation == QPageLayout::Landscape;
        QCOMPARE(layout.fullPaperSizeOrientedPts, landscape ? QSizeF(842, 595) : QSizeF(595, 842));
        // The printer's margins stay those of the upright sheet even when the paper is landscape;
        // only the print area below is turned.
        COMPARE_NEAR(layout.printerMarginsPts.left(), mm(printerMarginsMm.left()));
        COMPARE_NEAR(layout.printerMarginsPts.top(), mm(printerMarginsMm.top()));
        COMPARE_NEAR(layout.printerMarginsPts.right(), mm(printerMarginsMm.right()));
        // These are the custom margins as set, in points, and not the ones in force: rows that use
        // the printer's margins expect zeros here.
        QCOMPARE(layout.pageMarginsPts, customMargins);
        QFETCH(QRectF, areaOriented);
        COMPARE_RECT(layout.printAreaRectOrientedPts, areaOriented);
        QVERIFY(near(layout.pdfPageSizePts, page, 0.01));
        QTEST(layout.pageIsAutoRotated, "turned");
        QFETCH(QSizeF, turnedSize);
        QVERIFY2(near(layout.pdfPageSizeRotatedPts, turnedSize, 0.01),
                 qPrintable(text(QRectF(QPointF(), layout.pdfPageSizeRotatedPts))));
        QFETCH(double, zoom);
        COMPARE_NEAR(layout.zoom, zoom);
        QFETCH(QRectF, placed);
        // May reach beyond the paper, even to negative coordinates, since it is the whole scaled
        // page before cutting.
        COMPARE_RECT(layout.pdfPagePositionedScaledRotatedRect, placed);
        QFETCH(QRectF, cutoutPts);
        COMPARE_RECT(layout.clippingScaledRotatedCutoutPts, cutoutPts);
        QFETCH(QPointF, dstPts);
        COMPARE_NEAR(layout.clippingDstPts.x(), dstPts.x());
        COMPARE_NEAR(layout.clippingDstPts.y(), dstPts.y());
        // Points become pixels through the resolution and the extra scale together: 600 / 72 x
        // 0.25 gives 2.0833.
        COMPARE_NEAR(layout.factorPt2Px, resolution / 72.0 * extraScale);
        QFETCH(QRectF, cutoutPx);
        COMPARE_RECT(layout.clippingScaledRotatedCutoutPx, cutoutPx);
        // The target point has no pixel column of its own: it must equal the expected one in
        // points times the factor just checked.
        COMPARE_NEAR(layout.clippingDstPx.x(), dstPts.x() * layout.factorPt2Px);
        COMPARE_NEAR(layout.clippingDstPx.y(), dstPts.y() * layout.factorPt2Px);
    }

    void withoutPrinterOrPage()
    {
        const std::unique_ptr<QPrinter> printer = a4Printer(300);
        ZoPDFDocument document(QStringLiteral("one"), 595, 842, 1);
        const QSharedPointer<ZoPDFPage> page = document.getPage(0, true).toStrongRef();
        QVERIFY(page);
        const ZoPDFPrintSettings settings;
        // Each call lacks one of the two and gets a usable other, so both null checks are
        // exercised separately.
        for (const ZoPDFPrintPageLayout &layout : {computePrintPageLayout(nullptr, settings, page.data(), 1.0),
                                                   computePrintPageLayout(printer.get(), settings, nullptr, 1.0)}) {
            QVERIFY(!layout.valid);
            QCOMPARE(layout.zoom, 0.0);
            QCOMPARE(layout.factorPt2Px, 0.0);
            // Not even the extra scale of 1.0 that was passed in comes back; an invalid layout
            // holds zeros throughout the values checked here.
            QCOMPARE(layout.extraScale, 0.0);
            QCOMPARE(layout.fullPaperSizePortaitPts, QSizeF(0, 0));
            QCOMPARE(layout.pdfPagePositionedScaledRotatedRect, QRectF(0, 0, 0, 0));
            QCOMPARE(layout.clippingScaledRotatedCutoutPx, QRectF(0, 0, 0, 0));
            QCOMPARE(layout.clippingDstPx, QPointF(0, 0));
        }
    }

    void unitToLength_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("expected");

        // A cicero is 12 didots of 0.375 mm each, which makes 4.5 mm.
        QTest::newRow("cicero to mm") << 1.0 << int(QPageLayout::Cicero) << int(ZoLengthUnitMillimetre) << 4.5;
        QTest::newRow("points to inches") << 72.0 << int(QPageLayout::Point) << int(ZoLengthUnitInch) << 1.0;
        QTest::newRow("didot to points") << 1.0 << int(QPageLayout::Didot) << int(ZoLengthUnitPoint) << 1.06299;
        QTest::newRow("mm to points") << 10.0 << int(QPageLayout::Millimeter) << int(ZoLengthUnitPoint) << 28.34646;
        QTest::newRow("pica to points") << 2.0 << int(QPageLayout::Pica) << int(ZoLengthUnitPoint) << 24.0;
        QTest::newRow("inch to cm") << 1.0 << int(QPageLayout::Inch) << int(ZoLengthUnitCentimetre) << 2.54;
        // 42 is no page layout unit. With points as the target, such a value comes back unchanged.
        QTest::newRow("unknown unit") << 3.5 << 42 << int(ZoLengthUnitPoint) << 3.5;
    }

    void unitToLength()
    {
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(int, to);
        QFETCH(double, expected);
        // The expected figures are rounded to five decimals, such as 28.34646 for 28.346457, so an
        // exact comparison would fail.
        QVERIFY(std::abs(pageLayoutUnitToLength(value, QPageLayout::Unit(unit), to) - expected) < 1e-4);
    }
};

ZO_TEST_MAIN(TstZoPDFPrintPageLayout)

#include "tst_zopdfprintpagelayout.moc"
