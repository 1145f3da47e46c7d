// Rendering in two steps from the pages' display lists: bands drawn over several threads
// give the pixels of one thread, opaque bitmaps drawn without alpha (three-byte pixels in
// their own rows) give the pixels drawn with it and those of a three-byte bitmap, a render
// outlives its page, edits of comments show in the next render, and the lists of all pages
// stay within their budget.
#include "engine/fpdf_view.h"
#include "engine/testing/render_testing.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zorender.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestdrawings.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QImage>
#include <QtTest>

#include <cstring>
#include <vector>

using namespace ZoEngineTest;

namespace {

struct BitmapDestroyer
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapDestroyer>;

// What a render starts from.
enum Background
{
    White,
    Transparent,
    Noise,
};

int engineFormat(QImage::Format p_format)
{
    switch (p_format) {
    case QImage::Format_Grayscale8:
        return FPDFBitmap_Gray;
    case QImage::Format_BGR888:
        return FPDFBitmap_BGR;
    case QImage::Format_RGB32:
        return FPDFBitmap_BGRx;
    case QImage::Format_ARGB32_Premultiplied:
        return FPDFBitmap_BGRA_Premul;
    default:
        return FPDFBitmap_BGRA;
    }
}

QImage startImage(QSize p_size, QImage::Format p_format, int p_background)
{
    QImage image(p_size, p_format);
    if (p_background == White) {
        image.fill(Qt::white);
    } else if (p_background == Transparent) {
        image.fill(Qt::transparent);
    } else {
        for (int y = 0; y < image.height(); ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < image.bytesPerLine(); ++x)
                line[x] = static_cast<uchar>((x * 7 + y * 13) % 251);
        }
    }
    return image;
}

struct Placement
{
    QSize bitmap;
    QRect page;
    int rotate;
    int flags;
};

QImage drawPrepared(FPDF_PAGE p_page, FPDF_FORMHANDLE p_form, const Placement &p_placement, QImage p_image,
                    int p_bands, int p_zoFlags = 0)
{
    BitmapPtr bitmap(FPDFBitmap_CreateEx(p_image.width(), p_image.height(), engineFormat(p_image.format()),
                                         p_image.bits(), p_image.bytesPerLine()));
    FPDF_ZORENDER render = FPDF_ZoPrepareRender(bitmap.get(), p_page, p_form, p_placement.page.x(),
                                                p_placement.page.y(), p_placement.page.width(),
                                                p_placement.page.height(), p_placement.rotate, p_placement.flags,
                                                p_zoFlags);
    if (!render)
        return QImage();
    FPDF_ZoDrawPreparedRender(render, p_bands);
    FPDF_ZoClosePreparedRender(render);
    return p_image;
}

// The bytes of every row that hold pixels (the padding at the end of a row excluded).
bool sameBytes(const QImage &p_a, const QImage &p_b)
{
    if (p_a.size() != p_b.size() || p_a.format() != p_b.format() || p_a.isNull())
        return false;
    const int used = p_a.width() * p_a.depth() / 8;
    for (int y = 0; y < p_a.height(); ++y) {
        if (std::memcmp(p_a.constScanLine(y), p_b.constScanLine(y), static_cast<size_t>(used)) != 0)
            return false;
    }
    return true;
}

QRect colourBounds(const QImage &p_image, QRgb p_colour)
{
    QRect bounds;
    for (int y = 0; y < p_image.height(); ++y) {
        for (int x = 0; x < p_image.width(); ++x) {
            const QRgb pixel = p_image.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(p_colour)) < 8 && qAbs(qGreen(pixel) - qGreen(p_colour)) < 8 &&
                qAbs(qBlue(pixel) - qBlue(p_colour)) < 8)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TstPreparedRender : public QObject
{
    Q_OBJECT

private:
    MemoryDocument heavy;

    FPDF_PAGE heavyPage(int p_index) { return FPDF_LoadPage(heavy.get(), p_index); }

private slots:
    void initTestCase()
    {
        FPDF_InitLibrary();
        // Page 0 plain, page 1 turned by its own /Rotate and cropped, page 2 with a
        // painted annotation (added below).
        heavy = loadMemory(ZoTestDrawings::heavyDocument(3, 12000));
        QVERIFY(heavy.get());
        QVERIFY(ZoEngineTesting_AppendPaintedAnnotation(heavy.get(), 2, "Square", 4, 100, 100, 300, 250, 0x00C000));
    }

    void cleanupTestCase()
    {
        heavy = MemoryDocument();
        FPDF_DestroyLibrary();
    }

    void threadsGiveThePixelsOfOneThread_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("bitmap");
        QTest::addColumn<QRect>("placement");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("zoFlags");

        const int annot = FPDF_ANNOT;
        QTest::newRow("RGB32 at 150 dpi") << 0 << QSize(1275, 1650) << QRect(0, 0, 1275, 1650) << 0 << annot
                                          << int(QImage::Format_RGB32) << int(White) << 0;
        QTest::newRow("ARGB32 opaque, turned once") << 0 << QSize(1650, 1275) << QRect(0, 0, 1650, 1275) << 1 << annot
                                                    << int(QImage::Format_ARGB32) << int(White) << 0;
        QTest::newRow("ARGB32 transparent, turned twice")
            << 2 << QSize(1275, 1650) << QRect(0, 0, 1275, 1650) << 2 << annot << int(QImage::Format_ARGB32)
            << int(Transparent) << 0;
        QTest::newRow("premultiplied transparent at 200 dpi")
            << 2 << QSize(1700, 2200) << QRect(0, 0, 1700, 2200) << 0 << annot
            << int(QImage::Format_ARGB32_Premultiplied) << int(Transparent) << 0;
        QTest::newRow("three bytes, turned three times") << 0 << QSize(1650, 1275) << QRect(0, 0, 1650, 1275) << 3
                                                         << annot << int(QImage::Format_BGR888) << int(White) << 0;
        QTest::newRow("grey bitmap") << 0 << QSize(1275, 1650) << QRect(0, 0, 1275, 1650) << 0 << annot
                                     << int(QImage::Format_Grayscale8) << int(White) << 0;
        QTest::newRow("greyscale flag on RGB32") << 2 << QSize(1275, 1650) << QRect(0, 0, 1275, 1650) << 0
                                                 << (annot | FPDF_GRAYSCALE) << int(QImage::Format_RGB32) << int(White)
                                                 << 0;
        QTest::newRow("clip of a 400 dpi page") << 0 << QSize(1500, 1100) << QRect(-900, -1300, 3400, 4400) << 0
                                                << annot << int(QImage::Format_RGB32) << int(White) << 0;
        QTest::newRow("clip past the page's corner, filled white")
            << 2 << QSize(1400, 1200) << QRect(-400, -900, 1275, 1650) << 1 << annot << int(QImage::Format_RGB32)
            << int(Noise) << int(FPDF_ZORENDER_FILL_WHITE);
        QTest::newRow("page's own turn and crop box, reversed bytes")
            << 1 << QSize(1650, 1275) << QRect(0, 0, 1650, 1275) << 0 << (annot | FPDF_REVERSE_BYTE_ORDER)
            << int(QImage::Format_RGBA8888) << int(White) << 0;
        QTest::newRow("printing, filled white over noise")
            << 2 << QSize(1275, 1650) << QRect(0, 0, 1275, 1650) << 0 << (annot | FPDF_PRINTING)
            << int(QImage::Format_RGB32) << int(Noise) << int(FPDF_ZORENDER_FILL_WHITE);
    }

    void threadsGiveThePixelsOfOneThread()
    {
        QFETCH(int, page);
        QFETCH(QSize, bitmap);
        QFETCH(QRect, placement);
        QFETCH(int, rotate);
        QFETCH(int, flags);
        QFETCH(int, format);
        QFETCH(int, background);
        QFETCH(int, zoFlags);
        PagePtr loaded(heavyPage(page));
        QVERIFY(loaded);
        const Placement where = {bitmap, placement, rotate, flags};
        const auto imageFormat = static_cast<QImage::Format>(format);
        const QImage onePiece =
            drawPrepared(loaded.get(), nullptr, where, startImage(bitmap, imageFormat, background), 1, zoFlags);
        QVERIFY(!onePiece.isNull());
        // The page shows: not every pixel is what the render started from.
        QVERIFY(!sameBytes(onePiece, startImage(bitmap, imageFormat, background)));
        for (int round = 0; round < 3; ++round) {
            const QImage banded =
                drawPrepared(loaded.get(), nullptr, where, startImage(bitmap, imageFormat, background), 0, zoFlags);
            QVERIFY2(sameBytes(onePiece, banded), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // A bitmap that is opaque is drawn without an alpha channel; one pixel that is not makes
    // the same page go the way with alpha. Both give the same pixels.
    void opaqueDrawingMatchesDrawingWithAlpha_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("format");
        QTest::newRow("ARGB32") << 0 << 0 << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32, cropped and turned page") << 1 << 1 << int(QImage::Format_ARGB32);
        QTest::newRow("premultiplied, annotation") << 2 << 0 << int(QImage::Format_ARGB32_Premultiplied);
    }

    void opaqueDrawingMatchesDrawingWithAlpha()
    {
        QFETCH(int, page);
        QFETCH(int, rotate);
        QFETCH(int, format);
        PagePtr loaded(heavyPage(page));
        const QSize size = rotate % 2 ? QSize(1100, 850) : QSize(850, 1100);
        const Placement where = {size, QRect(QPoint(0, 0), size), rotate, FPDF_ANNOT};
        const auto imageFormat = static_cast<QImage::Format>(format);
        const QImage opaque = drawPrepared(loaded.get(), nullptr, where, startImage(size, imageFormat, White), 1);
        QImage almost = startImage(size, imageFormat, White);
        // Premultiplied white at alpha 254 is 254 in every byte.
        almost.setPixel(0, 0, format == QImage::Format_ARGB32 ? qRgba(255, 255, 255, 254) : qRgba(254, 254, 254, 254));
        const QImage withAlpha = drawPrepared(loaded.get(), nullptr, where, almost, 1);
        int differing = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if ((x > 1 || y > 1) && opaque.pixel(x, y) != withAlpha.pixel(x, y))
                    ++differing;
            }
        }
        QCOMPARE(differing, 0);
    }

    // The bitmap's old content is neither read nor kept: the page on white, the parts the
    // page does not reach white too.
    void fillingWhiteIgnoresTheOldContent_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("flags");
        QTest::newRow("RGB32") << int(QImage::Format_RGB32) << 0;
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << 0;
        QTest::newRow("three bytes") << int(QImage::Format_BGR888) << 0;
        QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 0;
        QTest::newRow("greyscale flag") << int(QImage::Format_RGB32) << int(FPDF_GRAYSCALE);
    }

    void fillingWhiteIgnoresTheOldContent()
    {
        QFETCH(int, format);
        QFETCH(int, flags);
        PagePtr loaded(heavyPage(0));
        const QSize size(400, 500);
        // The page covers only the middle of the bitmap.
        const Placement where = {size, QRect(50, 60, 306, 396), 0, flags};
        const auto imageFormat = static_cast<QImage::Format>(format);
        const QImage expected = drawPrepared(loaded.get(), nullptr, where, startImage(size, imageFormat, White), 0);
        const QImage filled = drawPrepared(loaded.get(), nullptr, where, startImage(size, imageFormat, Noise), 0,
                                           FPDF_ZORENDER_FILL_WHITE);
        QVERIFY(sameBytes(expected, filled));
        QCOMPARE(filled.pixelColor(10, 10), QColor(Qt::white));
        QCOMPARE(filled.pixelColor(390, 490), QColor(Qt::white));
    }

    // An opaque four-byte bitmap of a heavy page is drawn as three-byte pixels (in its own
    // rows when the bands are drawn one after another) and widened: the pixels are those of a
    // three-byte bitmap with an opaque fourth byte, and nothing outside the page's place
    // changes, the padding at the rows' ends included.
    void drawingInTheBitmapsOwnRowsMatchesThreeBytes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("bitmap");
        QTest::addColumn<QRect>("placement");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("zoFlags");

        QTest::newRow("whole page") << 0 << QSize(612, 792) << QRect(0, 0, 612, 792) << 0 << 0 << 1 << 0;
        QTest::newRow("page inside the bitmap over old pixels, odd widths")
            << 2 << QSize(701, 803) << QRect(37, 41, 613, 791) << 0 << 12 << 1 << 0;
        QTest::newRow("page inside the bitmap, filled white")
            << 2 << QSize(701, 803) << QRect(37, 41, 613, 791) << 0 << 12 << 1 << int(FPDF_ZORENDER_FILL_WHITE);
        QTest::newRow("clip from the page's middle, banded on threads")
            << 0 << QSize(1203, 1001) << QRect(-500, -700, 2550, 3300) << 0 << 20 << 0 << 0;
        QTest::newRow("cropped page turned three times, bands one after another")
            << 1 << QSize(1650, 1275) << QRect(0, 0, 1650, 1275) << 3 << 4 << 1 << int(FPDF_ZORENDER_FILL_WHITE);
        QTest::newRow("three pixels wide") << 0 << QSize(3, 300) << QRect(0, 0, 230, 300) << 0 << 0 << 1 << 0;
    }

    void drawingInTheBitmapsOwnRowsMatchesThreeBytes()
    {
        QFETCH(int, page);
        QFETCH(QSize, bitmap);
        QFETCH(QRect, placement);
        QFETCH(int, rotate);
        QFETCH(int, padding);
        QFETCH(int, bands);
        QFETCH(int, zoFlags);
        PagePtr loaded(heavyPage(page));
        QVERIFY(loaded);
        const int width = bitmap.width();
        const int height = bitmap.height();
        const int stride4 = width * 4 + padding;
        const int stride3 = width * 3;
        // Old pixels with an opaque fourth byte, and the same colours three bytes each.
        std::vector<unsigned char> start4(static_cast<size_t>(stride4) * height);
        std::vector<unsigned char> start3(static_cast<size_t>(stride3) * height);
        for (int y = 0; y < height; ++y) {
            for (int i = 0; i < stride4; ++i)
                start4[y * stride4 + i] =
                    static_cast<unsigned char>(i % 4 == 3 && i < width * 4 ? 0xFF : (i * 7 + y * 13) % 251);
            for (int x = 0; x < width; ++x)
                std::memcpy(&start3[y * stride3 + x * 3], &start4[y * stride4 + x * 4], 3);
        }
        const auto draw = [&](std::vector<unsigned char> *p_pixels, int p_format, int p_stride) {
            BitmapPtr target(FPDFBitmap_CreateEx(width, height, p_format, p_pixels->data(), p_stride));
            FPDF_ZORENDER render =
                FPDF_ZoPrepareRender(target.get(), loaded.get(), nullptr, placement.x(), placement.y(),
                                     placement.width(), placement.height(), rotate, FPDF_ANNOT, zoFlags);
            QVERIFY(render);
            FPDF_ZoDrawPreparedRender(render, bands);
            FPDF_ZoClosePreparedRender(render);
        };
        std::vector<unsigned char> four = start4;
        std::vector<unsigned char> three = start3;
        draw(&four, FPDFBitmap_BGRx, stride4);
        draw(&three, FPDFBitmap_BGR, stride3);
        QVERIFY(three != start3);

        const QRect area = placement & QRect(QPoint(0, 0), bitmap);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char *got = &four[y * stride4 + x * 4];
                unsigned char expected[4] = {three[y * stride3 + x * 3], three[y * stride3 + x * 3 + 1],
                                             three[y * stride3 + x * 3 + 2], 0xFF};
                if (!area.contains(x, y) && !(zoFlags & FPDF_ZORENDER_FILL_WHITE))
                    std::memcpy(expected, &start4[y * stride4 + x * 4], 4);
                if (std::memcmp(got, expected, 4) != 0)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
            QVERIFY(std::memcmp(&four[y * stride4 + width * 4], &start4[y * stride4 + width * 4],
                                static_cast<size_t>(padding)) == 0);
        }
    }

    // The prepared render holds what it draws: the page and its document may close first.
    void renderOutlivesPageAndDocument()
    {
        const QByteArray bytes = ZoTestDrawings::heavyDocument(1, 3000);
        const Placement where = {QSize(612, 792), QRect(0, 0, 612, 792), 0, FPDF_ANNOT};
        QImage expected;
        {
            MemoryDocument document = loadMemory(bytes);
            PagePtr page(FPDF_LoadPage(document.get(), 0));
            expected = drawPrepared(page.get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 1);
        }
        MemoryDocument document = loadMemory(bytes);
        FPDF_PAGE page = FPDF_LoadPage(document.get(), 0);
        QImage image = startImage(where.bitmap, QImage::Format_RGB32, White);
        BitmapPtr bitmap(FPDFBitmap_CreateEx(612, 792, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine()));
        FPDF_ZORENDER render = FPDF_ZoPrepareRender(bitmap.get(), page, nullptr, 0, 0, 612, 792, 0, FPDF_ANNOT, 0);
        QVERIFY(render);
        FPDF_ClosePage(page);
        document = MemoryDocument();
        QVERIFY(FPDF_ZoDrawPreparedRender(render, 0));
        FPDF_ZoClosePreparedRender(render);
        QVERIFY(sameBytes(expected, image));
    }

    // A page's lists are kept between renders; an edit of a comment makes the next render
    // show it.
    void editedCommentsShowInTheNextRender()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", "0 0 1 rg 10 10 30 30 re f");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        const Placement where = {QSize(200, 200), QRect(0, 0, 200, 200), 0, FPDF_ANNOT};
        const auto render = [&] {
            return drawPrepared(page.get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 0,
                                FPDF_ZORENDER_FILL_WHITE);
        };
        const QRgb green = qRgb(0, 0xC0, 0);
        QVERIFY(colourBounds(render(), green).isEmpty());
        QVERIFY(ZoEngineTesting_AppendPaintedAnnotation(document.get(), 0, "Square", 4, 100, 100, 150, 150, green));
        QCOMPARE(colourBounds(render(), green), QRect(100, 50, 50, 50));

        FPDF_ZOANNOTATION annotation = FPDFZoAnnot_Get(document.get(), 0, 0);
        QVERIFY(annotation);
        const FS_RECTF moved = {20.0f, 190.0f, 70.0f, 140.0f};
        QVERIFY(FPDFZoAnnot_SetRect(annotation, &moved));
        QCOMPARE(colourBounds(render(), green), QRect(20, 10, 50, 50));

        QVERIFY(FPDFZoAnnot_SetFlags(annotation, 2));
        QVERIFY(colourBounds(render(), green).isEmpty());
        // The page's own content stayed where it was through all of it.
        QCOMPARE(colourBounds(render(), qRgb(0, 0, 255)), QRect(10, 160, 30, 30));
    }

    // A pop-up moves at every step of a drag. The page never draws it (the viewer paints it
    // over the page), so a move changes no pixel of the page and leaves its lists as they
    // were recorded.
    void movedPopupLeavesThePageAsDrawn()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 200]", "0 0 1 rg 10 10 30 30 re f");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        const Placement where = {QSize(200, 200), QRect(0, 0, 200, 200), 0, FPDF_ANNOT};
        const auto render = [&] {
            return drawPrepared(page.get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 0,
                                FPDF_ZORENDER_FILL_WHITE);
        };
        const QRgb green = qRgb(0, 0xC0, 0);
        QVERIFY(ZoEngineTesting_AppendPaintedAnnotation(document.get(), 0, "Popup", 4, 100, 100, 150, 150, green));
        const QImage before = render();
        QVERIFY(colourBounds(before, green).isEmpty());
        const size_t recorded = FPDF_ZoGetDisplayListBytes();

        FPDF_ZOANNOTATION popup = FPDFZoAnnot_Get(document.get(), 0, 0);
        const FS_RECTF moved = {20.0f, 190.0f, 70.0f, 140.0f};
        QVERIFY(FPDFZoAnnot_SetRect(popup, &moved));
        QVERIFY(sameBytes(render(), before));
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), recorded);
    }

    // However many pages are drawn, the lists of all of them stay within the budget; only
    // the page being drawn keeps its lists when they alone are over it.
    void listsStayWithinTheirBudget()
    {
        MemoryDocument document = loadMemory(ZoTestDrawings::heavyDocument(24, 1500));
        std::vector<PagePtr> pages;
        for (int i = 0; i < 24; ++i)
            pages.emplace_back(FPDF_LoadPage(document.get(), i));
        const Placement where = {QSize(61, 79), QRect(0, 0, 61, 79), 0, FPDF_ANNOT};
        FPDF_ZoSetDisplayListBudget(0);
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), size_t(0));
        drawPrepared(pages[0].get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 1);
        const size_t onePage = FPDF_ZoGetDisplayListBytes();
        QVERIFY(onePage > 0);

        const size_t budget = onePage * 5;
        FPDF_ZoSetDisplayListBudget(budget);
        for (const PagePtr &page : pages) {
            drawPrepared(page.get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 1);
            QVERIFY(FPDF_ZoGetDisplayListBytes() <= budget + onePage * 2);
        }
        QVERIFY(FPDF_ZoGetDisplayListBytes() > onePage * 3);

        pages.clear();
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), size_t(0));
        FPDF_ZoSetDisplayListBudget(96u << 20);
    }

    // Dropped lists give their bytes back, the other pages keep theirs, and the next draw
    // records them again with the same pixels.
    void droppedListsAreRecordedAgain()
    {
        MemoryDocument document = loadMemory(ZoTestDrawings::heavyDocument(2, 300));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        PagePtr other(FPDF_LoadPage(document.get(), 1));
        const Placement where = {QSize(61, 79), QRect(0, 0, 61, 79), 0, FPDF_ANNOT};
        const auto draw = [&where](FPDF_PAGE p_page) {
            return drawPrepared(p_page, nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 1);
        };
        draw(other.get());
        const size_t otherBytes = FPDF_ZoGetDisplayListBytes();
        const QImage first = draw(page.get());
        QVERIFY(FPDF_ZoGetDisplayListBytes() > otherBytes);
        FPDF_ZoDropDisplayLists(page.get());
        FPDF_ZoDropDisplayLists(nullptr);
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), otherBytes);
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 1);
        QVERIFY(sameBytes(draw(page.get()), first));
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 2);
    }

    // Within the byte budget, only the most recently drawn pages keep lists: drawing a page
    // that kept them records nothing and moves no other page's lists out, drawing one that
    // lost them pushes the least recently drawn out.
    void listsStayWithinTheirPageLimit()
    {
        MemoryDocument document = loadMemory(ZoTestDrawings::heavyDocument(10, 300));
        std::vector<PagePtr> pages;
        for (int i = 0; i < 10; ++i)
            pages.emplace_back(FPDF_LoadPage(document.get(), i));
        const Placement where = {QSize(61, 79), QRect(0, 0, 61, 79), 0, FPDF_ANNOT};
        const auto draw = [&](int p_page) {
            drawPrepared(pages[p_page].get(), nullptr, where, startImage(where.bitmap, QImage::Format_RGB32, White), 1);
        };
        FPDF_ZoSetDisplayListPageLimit(3);
        for (int i = 0; i < 10; ++i) {
            draw(i);
            QCOMPARE(FPDF_ZoGetDisplayListPages(), std::min(i + 1, 3));
        }
        // Drawn again newest first: 8, then 9, then 7; 8 is now the least recently drawn.
        const size_t kept = FPDF_ZoGetDisplayListBytes();
        for (int i : {8, 9, 7})
            draw(i);
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), kept);
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 3);

        // Page 0 takes the place of 8; 9 and 7 keep theirs.
        draw(0);
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 3);
        const size_t afterZero = FPDF_ZoGetDisplayListBytes();
        draw(9);
        draw(7);
        draw(0);
        QCOMPARE(FPDF_ZoGetDisplayListBytes(), afterZero);

        // A lower limit takes effect at once; no limit below one page.
        FPDF_ZoSetDisplayListPageLimit(0);
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 1);
        draw(5);
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 1);
        FPDF_ZoSetDisplayListPageLimit(64);
        pages.clear();
        QCOMPARE(FPDF_ZoGetDisplayListPages(), 0);
    }
};

QTEST_GUILESS_MAIN(TstPreparedRender)
#include "tst_preparedrender.moc"
