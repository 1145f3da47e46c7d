// Pages and rendering: image sizes for scale and rotation (single-precision rounding
// included), clips, colours and where the page lands, the render options (annotations,
// printing, grey, form fields), suspension with and without the option that ignores it,
// page statuses, and the page-to-view transform agreeing with what render draws.
#include "engine/fpdf_formfill.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfrendersuspender.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestcompare.h"

#include <QColor>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using ZoTest::near;

const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);

// Makes the failure text for a colour check, so that a failed comparison shows what was drawn:
// opaque blue gives "0,0,255,255".
QByteArray colourText(const QColor &p_colour)
{
    return QByteArray::number(p_colour.red()) + "," + QByteArray::number(p_colour.green()) + "," +
           QByteArray::number(p_colour.blue()) + "," + QByteArray::number(p_colour.alpha());
}

} // namespace

// Each test writes a small document to the temporary folder, loads it, renders a page and looks at
// single pixels or at the image size. The engine is started once for all the tests and stopped
// after the last, so every test has to destroy its documents before it returns, which their local
// owners do. Page space has its origin at the bottom left with y upwards while images count y
// downwards, so a point at height y on an upright letter page at scale 1 is looked up at 792 - y.
class TstZoPDFPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int fileNumber = 0;

    // A document of the bytes, kept by the caller.
    std::unique_ptr<ZoPDFDocument> open(const QByteArray &p_bytes)
    {
        // The number goes up with each call, giving page1.pdf, page2.pdf and so on, so a new
        // document never overwrites a file that an earlier one may still have open.
        const QString path = dir.filePath(QStringLiteral("page%1.pdf").arg(++fileNumber));
        if (!ZoTest::writeFile(path, p_bytes))
            return nullptr;
        auto document = std::make_unique<ZoPDFDocument>(path, QString(), nullptr);
        // The move has to be written out: inside a conditional expression the local is not moved
        // by itself, and a unique_ptr cannot be copied. Both a failed write and a failed load give
        // null, so callers check the pointer before they use it.
        return document->loadStatus() == 0 ? std::move(document) : nullptr;
    }

    // A letter page with a blue 50 x 50 square at (10, 10) and the extra page entries.
    std::unique_ptr<ZoPDFDocument> letterPage(const QByteArray &p_extraEntries = QByteArray())
    {
        return open(ZoPdfTest::pagesPdf({"/MediaBox [0 0 612 792] " + p_extraEntries}));
    }

    // Renders as a screen would: annotations on, no printing, no grey, no form pass, and not
    // exempt from a suspension. Scale, quarter turns and clip are the only things that vary. The
    // image is null when nothing could be rendered.
    static QImage renderPlain(const QSharedPointer<ZoPDFPage> &p_page, double p_scale = 1.0, int p_rotation = 0,
                              const QRectF *p_clip = nullptr)
    {
        return p_page->render(p_scale, p_rotation, p_clip, true, false, false, nullptr, false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Nothing below can load a page without the engine, and a failure here makes the test
        // library skip all the tests.
        QVERIFY(ZoPDFLibrary::instance()->initialize());
    }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    // The expected size is the page's size times the scale, rounded up on each side, with the
    // sides swapped by an odd number of quarter turns. A letter page at 1.5 gives 612 x 1.5 = 918
    // by 792 x 1.5 = 1188.
    void imageSize_data()
    {
        QTest::addColumn<QByteArray>("mediaBox");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QSize>("size");
        QTest::newRow("letter at 1.5") << QByteArray("0 0 612 792") << QByteArray() << 1.5 << 0 << QSize(918, 1188);
        QTest::newRow("a quarter turn swaps") << QByteArray("0 0 612 792") << QByteArray() << 1.5 << 1
                                              << QSize(1188, 918);
        QTest::newRow("half turn") << QByteArray("0 0 612 792") << QByteArray() << 1.5 << 2 << QSize(918, 1188);
        QTest::newRow("three quarters") << QByteArray("0 0 612 792") << QByteArray() << 1.5 << 3 << QSize(1188, 918);
        QTest::newRow("fractions round up") << QByteArray("0 0 100.2 50.01") << QByteArray() << 1.0 << 0
                                            << QSize(101, 51);
        // 100 x 1.000000001 is 100.0000001 in double but 100 in single precision.
        QTest::newRow("single precision before rounding up")
            << QByteArray("0 0 100 100") << QByteArray() << 1.000000001 << 0 << QSize(100, 100);
        QTest::newRow("the page's own turn is in its size")
            << QByteArray("0 0 612 792") << QByteArray("/Rotate 90") << 1.0 << 0 << QSize(792, 612);
        // The crop box is 200 x 100 and the scale 2, so the image is 400 x 200; the larger media
        // box no longer counts.
        QTest::newRow("the crop box decides") << QByteArray("0 0 612 792") << QByteArray("/CropBox [100 100 300 200]")
                                              << 2.0 << 0 << QSize(400, 200);
    }

    void imageSize()
    {
        QFETCH(QByteArray, mediaBox);
        QFETCH(QByteArray, extra);
        QFETCH(double, scale);
        QFETCH(int, rotation);
        QFETCH(QSize, size);
        const auto document = open(ZoPdfTest::pagesPdf({"/MediaBox [" + mediaBox + "] " + extra}));
        QVERIFY(document);
        // The document hands out weak references. Holding a strong one keeps the page alive while
        // it is rendered.
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        const QImage image = renderPlain(page, scale, rotation);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    // A quarter turn clockwise takes the upright pixel (x, y) to (792 - y, x), so (35, 757)
    // becomes (35, 35). The outside points lie in other corners, some of them where a wrong turn
    // or a missing y flip would put the square: (35, 35) on the upright page is such a place.
    void colourAndPlacement_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QPoint>("inSquare");
        QTest::addColumn<QPoint>("outside");
        // The square's centre (35, 35) in page space is (35, 757) on the upright letter page.
        QTest::newRow("upright") << 0 << QPoint(35, 757) << QPoint(35, 35);
        QTest::newRow("turned clockwise") << 1 << QPoint(35, 35) << QPoint(757, 35);
        QTest::newRow("upside down") << 2 << QPoint(612 - 35, 35) << QPoint(35, 757);
        QTest::newRow("turned anticlockwise") << 3 << QPoint(792 - 35, 612 - 35) << QPoint(35, 35);
    }

    void colourAndPlacement()
    {
        QFETCH(int, rotation);
        QFETCH(QPoint, inSquare);
        QFETCH(QPoint, outside);
        const auto document = letterPage();
        QVERIFY(document);
        const QImage image = renderPlain(document->getPage(0, true).toStrongRef(), 1.0, rotation);
        QVERIFY2(near(image.pixelColor(inSquare), Blue, 8, ZoTest::Channels::Rgba),
                 colourText(image.pixelColor(inSquare)));
        QVERIFY2(near(image.pixelColor(outside), White, 8, ZoTest::Channels::Rgba),
                 colourText(image.pixelColor(outside)));
    }

    // The clip is given in pixels of the scaled and turned image, not in page space. Fractional
    // edges grow outwards to whole pixels: 100.5 to 300.5 becomes 100 to 301, which is 201 wide,
    // and 50.2 to 150.2 becomes 50 to 151, which is 101 high.
    void clip_data()
    {
        QTest::addColumn<QRectF>("clip");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRect>("area");
        QTest::newRow("fractional clip") << QRectF(100.5, 50.2, 200, 100) << 0 << QRect(100, 50, 201, 101);
        QTest::newRow("around the square") << QRectF(0, 700, 100, 92) << 0 << QRect(0, 700, 100, 92);
        // After the clockwise turn the square is near the top left, so this clip holds it only if
        // the turn is applied before the clip.
        QTest::newRow("on a turned page") << QRectF(0, 0, 80, 80) << 1 << QRect(0, 0, 80, 80);
        QTest::newRow("reaching past the page") << QRectF(580, 760, 100, 100) << 0 << QRect(580, 760, 100, 100);
    }

    // Renders the page once whole and once clipped and compares the two pixel by pixel, so a clip
    // that is shifted or scaled shows up.
    void clip()
    {
        QFETCH(QRectF, clip);
        QFETCH(int, rotation);
        QFETCH(QRect, area);
        const auto document = letterPage();
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        const QImage whole = renderPlain(page, 1.0, rotation);
        const QImage part = renderPlain(page, 1.0, rotation, &clip);
        QCOMPARE(part.size(), area.size());
        // Pixel (0, 0) is the clip's corner; outside the page the image stays white.
        const QImage expected = whole.copy(area);
        // Counting the differences instead of stopping at the first shows in the failure whether a
        // few edge pixels or the whole image is off.
        int differing = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                // QImage::copy() fills the part beyond its source with zero pixels, which are not
                // white, so those pixels are compared with White instead. In the last row only the
                // first 32 columns and 32 rows lie on the page, from 612 - 580 and 792 - 760.
                const QColor wanted =
                    whole.rect().contains(area.topLeft() + QPoint(x, y)) ? expected.pixelColor(x, y) : White;
                if (!near(part.pixelColor(x, y), wanted, 2, ZoTest::Channels::Rgba))
                    ++differing;
            }
        }
        QCOMPARE(differing, 0);

        // A default QRectF has no width or height and is therefore not valid. Such a clip counts
        // as no clip and gives the whole page, not an empty image.
        const QRectF invalid;
        QCOMPARE(renderPlain(page, 1.0, rotation, &invalid).size(), whole.size());
    }

    void suspension()
    {
        const auto document = letterPage();
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        // Shows that the page renders at all, so that the null images below can only come from the
        // suspension.
        QVERIFY(!renderPlain(page).isNull());
        {
            ZoPDFRenderSuspender outer;
            QVERIFY(renderPlain(page).isNull());
            {
                ZoPDFRenderSuspender inner;
                QVERIFY(renderPlain(page).isNull());
            }
            // The outer guard still holds.
            QVERIFY(renderPlain(page).isNull());
            // Printing renders through the suspension.
            const QImage printed = page->render(1.0, 0, nullptr, true, true, false, nullptr, true);
            QCOMPARE(printed.size(), QSize(612, 792));
            QVERIFY(near(printed.pixelColor(35, 757), Blue, 8, ZoTest::Channels::Rgba));
        }
        QVERIFY(!renderPlain(page).isNull());
    }

    void renderOptions_data()
    {
        QTest::addColumn<int>("annotationFlags");
        QTest::addColumn<bool>("annotations");
        QTest::addColumn<bool>("printing");
        QTest::addColumn<bool>("annotationDrawn");
        QTest::newRow("annotations on screen") << 0 << true << false << true;
        QTest::newRow("annotations off") << 0 << false << false << false;
        // The annotation flags are a bit field in which 4 is the print bit of the PDF format. With
        // 0 the annotation shows on screen but is left out when printing; with 4 it is printed
        // too.
        QTest::newRow("printing leaves out what does not print") << 0 << true << true << false;
        QTest::newRow("printing keeps what prints") << 4 << true << true << true;
    }

    void renderOptions()
    {
        QFETCH(int, annotationFlags);
        QFETCH(bool, annotations);
        QFETCH(bool, printing);
        QFETCH(bool, annotationDrawn);
        ZoTestPdfBuilder builder;
        // A red 40 x 40 appearance, the same size as the annotation's rectangle, so it is drawn
        // unscaled. Each object refers to an earlier one by number, which fixes the order:
        // appearance, annotation, page.
        const int appearance = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]",
                                                 "1 0 0 rg 0 0 40 40 re f");
        const int annotation = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [300 300 340 340] /F " +
                                                 QByteArray::number(annotationFlags) + " /AP << /N " +
                                                 ZoTestPdfBuilder::ref(appearance) + " >> >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(annotation) + "]",
                        "0 0 1 rg 10 10 50 50 re f");
        const auto document = open(builder.build());
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        const QImage image = page->render(1.0, 0, nullptr, annotations, printing, false, nullptr, false);
        // The centre of the annotation, (320, 320) in page space, is pixel (320, 472).
        const QColor atAnnotation = image.pixelColor(320, 792 - 320);
        QVERIFY2(near(atAnnotation, annotationDrawn ? QColor(255, 0, 0) : White, 8, ZoTest::Channels::Rgba),
                 colourText(atAnnotation));
        // The page's own content has to be there in all the rows, whatever happens to the
        // annotation.
        QVERIFY(near(image.pixelColor(35, 757), Blue, 8, ZoTest::Channels::Rgba));
    }

    void grayscale()
    {
        const auto document = letterPage();
        QVERIFY(document);
        const QImage image =
            document->getPage(0, true).toStrongRef()->render(1.0, 0, nullptr, true, false, true, nullptr, false);
        const QColor square = image.pixelColor(35, 757);
        // Equal channels alone would also hold for white, so the limit of 200 makes sure that the
        // square is still drawn, as a darker grey.
        QVERIFY2(square.red() == square.green() && square.green() == square.blue() && square.red() < 200,
                 colourText(square));
        QVERIFY(near(image.pixelColor(300, 300), White, 8, ZoTest::Channels::Rgba));
    }

    // Renders the same page without and with a form handle. Annotations are on in both, yet the
    // field appears only in the second: fields are left to the form pass.
    void formFieldsDrawnOnTop()
    {
        ZoTestPdfBuilder builder;
        const int appearance = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]",
                                                 "0 1 0 rg 0 0 40 40 re f");
        const int widget = builder.addObject("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 "
                                             "/Rect [20 20 60 60] /AP << /N " +
                                             ZoTestPdfBuilder::ref(appearance) + " >> >>");
        builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(widget) + "]",
                        "0 0 1 rg 10 10 50 50 re f");
        // The form dictionary lists the widget as a field of the document.
        builder.setCatalogEntries("/AcroForm << /Fields [" + ZoTestPdfBuilder::ref(widget) + "] >>");
        const auto document = open(builder.build());
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();

        // The engine keeps using this structure until the form environment is closed, so it has to
        // live as long as the handle does.
        FPDF_FORMFILLINFO info = {};
        info.version = 2;
        FPDF_FORMHANDLE form = nullptr;
        {
            // The engine functions called directly here do not take the lock themselves. The lock
            // is held just for the call, so that it is free again when render() needs the engine.
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            form = FPDFDOC_InitFormFillEnvironment(document->engineDocument(), &info);
        }
        QVERIFY(form);
        // The field covers part of the blue square; without the form pass it is not drawn.
        const QPoint inField(40, 792 - 40);
        const QImage withoutForm = page->render(1.0, 0, nullptr, true, false, false, nullptr, false);
        const QImage withForm = page->render(1.0, 0, nullptr, true, false, false, form, false);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // The environment is closed before the pixels are checked, because a failed check
            // returns at once and would leave it open while the document is destroyed. The images
            // no longer need it.
            FPDFDOC_ExitFormFillEnvironment(form);
        }
        QVERIFY2(near(withoutForm.pixelColor(inField), Blue, 8, ZoTest::Channels::Rgba),
                 colourText(withoutForm.pixelColor(inField)));
        QVERIFY2(near(withForm.pixelColor(inField), QColor(0, 255, 0), 8, ZoTest::Channels::Rgba),
                 colourText(withForm.pixelColor(inField)));
    }

    // The document has one page, at index 0. Loading index 5 gives 1 for a page that is not there,
    // while a negative index or a size that is not positive gives 2. Creating at index 1 adds a
    // page at the end. The -1 sizes only fill the columns for rows that load.
    void pageStatuses_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("status");
        QTest::newRow("load") << 0 << -1.0 << -1.0 << false << 0;
        QTest::newRow("load past the end") << 5 << -1.0 << -1.0 << false << 1;
        QTest::newRow("negative index") << -1 << -1.0 << -1.0 << false << 2;
        QTest::newRow("create") << 1 << 200.0 << 100.0 << true << 0;
        QTest::newRow("create with width 0") << 0 << 0.0 << 100.0 << true << 2;
        QTest::newRow("create with negative height") << 0 << 100.0 << -5.0 << true << 2;
    }

    void pageStatuses()
    {
        QFETCH(int, index);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, create);
        QFETCH(int, status);
        const auto document = letterPage();
        QVERIFY(document);
        // The page is made directly and not through getPage(), so that its status can be read even
        // when it failed. It is declared after the document and so is destroyed before it.
        ZoPDFPage page(document.get(), index, width, height, create);
        QCOMPARE(page.status(), status);
        if (status != 0) {
            QVERIFY(!page.enginePage());
            // The page lives on the stack, so the shared pointer gets a deleter that does nothing;
            // the default one would delete it a second time. A failed page has to render to a null
            // image.
            QVERIFY(renderPlain(QSharedPointer<ZoPDFPage>(&page, [](ZoPDFPage *) {})).isNull());
            QCOMPARE(page.width(), 0.0);
        } else {
            // A created page takes the width asked for, 200, and a loaded one the width from the
            // file, 612.
            QCOMPARE(page.width(), create ? width : 612.0);
        }
        // No document at all.
        ZoPDFPage orphan(nullptr, 0, -1, -1, false);
        QCOMPARE(orphan.status(), 2);
    }

    void diagonal()
    {
        const auto document = open(ZoPdfTest::pagesPdf({"/MediaBox [0 0 300 400]"}));
        QVERIFY(document);
        // The sides 300 and 400 give exactly 500, so no rounding enters the comparison.
        QCOMPARE(document->getPage(0, true).toStrongRef()->diagonal(), 500.0);
    }

    // All 16 pairs of the page's own turn and the view's turn are tested, because the two add up
    // and a mistake in one can be hidden by the other. Odd view turns use scale 1.5 and even ones
    // 0.75.
    void transformMatchesRender_data()
    {
        QTest::addColumn<int>("pageRotation");
        QTest::addColumn<int>("viewRotation");
        QTest::addColumn<double>("scale");
        for (int pageRotation = 0; pageRotation < 4; ++pageRotation) {
            for (int viewRotation = 0; viewRotation < 4; ++viewRotation) {
                QTest::addRow("page %d view %d", pageRotation, viewRotation)
                    << pageRotation << viewRotation << (viewRotation % 2 ? 1.5 : 0.75);
            }
        }
    }

    void transformMatchesRender()
    {
        QFETCH(int, pageRotation);
        QFETCH(int, viewRotation);
        QFETCH(double, scale);
        // A box away from the origin, and a square near one corner of it.
        const QByteArray content = "0 0 1 rg 110 210 50 50 re f";
        ZoTestPdfBuilder builder;
        // The box starts at (100, 200) and is 612 x 792, so a transform that forgets to subtract
        // the origin misses the square. The page keeps its turn in degrees, while rotation()
        // counts quarter turns: 270 is read back as 3.
        builder.addPage("/MediaBox [100 200 712 992] /Rotate " + QByteArray::number(pageRotation * 90), content);
        const auto document = open(builder.build());
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        QCOMPARE(page->rotation(), pageRotation);
        QCOMPARE(page->box(), QRectF(100, 200, 612, 792));

        // The transform includes the place of the page in the view, but the image starts at (0,
        // 0), so the offset is taken off again before a pixel is looked up.
        const QPointF offset(7, 11);
        const QTransform transform = page->pageToViewTransform(offset, scale, viewRotation, false);
        const QImage image = renderPlain(page, scale, viewRotation);
        // With no turns and scale 0.75 the centre (135, 235) is 35 right of the box's left edge
        // and 757 below its top, so it maps to (26.25, 567.75) and is read at pixel (26, 568). The
        // square is then 37.5 pixels wide, so rounding cannot leave it.
        const QPoint inSquare = (transform.map(QPointF(135, 235)) - offset).toPoint();
        const QPoint outside = (transform.map(QPointF(135 + 300, 235 + 300)) - offset).toPoint();
        QVERIFY2(image.rect().contains(inSquare), QByteArray::number(inSquare.x()) + "," +
                                                      QByteArray::number(inSquare.y()));
        QVERIFY2(near(image.pixelColor(inSquare), Blue, 8, ZoTest::Channels::Rgba),
                 colourText(image.pixelColor(inSquare)));
        QVERIFY2(near(image.pixelColor(outside), White, 8, ZoTest::Channels::Rgba),
                 colourText(image.pixelColor(outside)));
        // The page's corners land on the image's corners.
        const QRectF mapped = transform.mapRect(page->box()).translated(-offset);
        // The image size is rounded up to whole pixels while the mapped box is not, so the two may
        // differ by less than one pixel.
        QVERIFY(qAbs(mapped.width() - image.width()) < 1.0);
        QVERIFY(qAbs(mapped.height() - image.height()) < 1.0);
        QVERIFY(qAbs(mapped.left()) < 1e-6 && qAbs(mapped.top()) < 1e-6);
    }

    // Render threads and the GUI thread share the one engine; every call holds its lock.
    void rendersOnSeveralThreads()
    {
        const auto document = open(ZoPdfTest::letterPagesPdf(12));
        QVERIFY(document);
        // The threads only count, and the test compares the totals after they have ended. The
        // counters are atomic because four threads add to them at once.
        QAtomicInt failures;
        QAtomicInt rendered;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop variable changes while the
            // thread runs. The rest is captured by reference and has to outlive the threads.
            threads.emplace_back(QThread::create([&, t] {
                for (int round = 0; round < 3; ++round) {
                    // Steps of 2 make threads 0 and 2 share the even pages and 1 and 3 the odd
                    // ones, so the same page is also asked for by two threads at a time.
                    for (int i = t; i < 12; i += 2) {
                        const QSharedPointer<ZoPDFPage> page = document->getPage(i, true).toStrongRef();
                        const QImage image =
                            page ? page->render(0.5, round % 4, nullptr, true, false, false, nullptr, false) : QImage();
                        if (image.isNull() || !near(image.pixelColor(image.width() / 2, image.height() / 2), White, 8,
                                                    ZoTest::Channels::Rgba))
                            failures.fetchAndAddOrdered(1);
                        else
                            rendered.fetchAndAddOrdered(1);
                    }
                }
            }));
            threads.back()->start();
        }
        // Meanwhile the GUI thread adds pages at the end and reads the geometry.
        for (int i = 0; i < 5; ++i) {
            // Adding at the end leaves indexes 0 to 11 as they are, so the threads keep asking for
            // the pages they expect.
            QVERIFY(document->insertNewPage(document->pageCount(), 100, 100));
            QVERIFY(document->pageGeometries().size() >= 12);
        }
        // Nothing below may be read before all the threads are done. The wait has a limit, so a
        // deadlock fails the test instead of hanging it.
        for (const auto &thread : threads)
            QVERIFY(thread->wait(60000));
        QCOMPARE(failures.loadAcquire(), 0);
        // Threads 0 and 1 render six pages a round, threads 2 and 3 five.
        QCOMPARE(rendered.loadAcquire(), 3 * (6 + 6 + 5 + 5));
        // The 12 pages of the file and the 5 that were added.
        QCOMPARE(document->pageCount(), 17);
        // Pages loaded on other threads belong to the document's thread.
        QCOMPARE(document->getPage(1, false).toStrongRef()->thread(), document->thread());
    }

    void flippedTransform()
    {
        const auto document = letterPage();
        QVERIFY(document);
        const QSharedPointer<ZoPDFPage> page = document->getPage(0, true).toStrongRef();
        // Flipped, page space is taken as y down: its origin is the top-left corner.
        const QTransform flipped = page->pageToViewTransform(QPointF(), 1.0, 0, true);
        // With scale 1, no turn and no offset, the flipped transform leaves points where they are.
        // The plain one below sends the page's origin to the bottom left of the view, (0, 792).
        QCOMPARE(flipped.map(QPointF(0, 0)), QPointF(0, 0));
        QCOMPARE(flipped.map(QPointF(612, 792)), QPointF(612, 792));
        const QTransform upright = page->pageToViewTransform(QPointF(), 1.0, 0, false);
        QCOMPARE(upright.map(QPointF(0, 0)), QPointF(0, 792));
    }
};

// QImage and QColor work without a GUI application, so the rendering tests need no display.
QTEST_GUILESS_MAIN(TstZoPDFPage)

#include "tst_zopdfpage.moc"
