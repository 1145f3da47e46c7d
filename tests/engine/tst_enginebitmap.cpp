// Bitmaps of the engine layer: which sizes, formats and strides are taken, that the
// caller's memory is used as it is, and what filling writes in each byte layout.
#include "engine/fpdf_view.h"

#include <QByteArray>
#include <QImage>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Exercises the bitmap functions of the engine's C interface with memory the engine allocates and
// with memory the test supplies. Most handles sit in a BitmapPtr, which destroys them when a test
// ends or a failed check returns early. Pixels are read back through bytesAt, through the supplied
// byte array or through the QImage whose memory was lent. Lent memory has to outlive its bitmap,
// so it is declared first and thereby destroyed last.
struct BitmapDestroyer
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapDestroyer>;

// Copies one pixel out of the buffer. p_count is also the factor for p_x, so it must be the
// format's bytes per pixel: with 4 bytes and a stride of 16, pixel (3, 1) starts at 16 + 12 = 28.
// Coordinates are not checked against the bitmap's size.
QByteArray bytesAt(FPDF_BITMAP p_bitmap, int p_x, int p_y, int p_count)
{
    const auto *buffer = static_cast<const char *>(FPDFBitmap_GetBuffer(p_bitmap));
    return QByteArray(buffer + p_y * FPDFBitmap_GetStride(p_bitmap) + p_x * p_count, p_count);
}

} // namespace

class TstEngineBitmap : public QObject
{
    Q_OBJECT

private slots:
    void creation_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("stride");
        // -1 marks a row whose bitmap must be refused. A stride of 0 asks the engine to work out
        // the tight line length itself.
        QTest::addColumn<int>("expectedStride");

        QTest::newRow("grey, tight") << 5 << 3 << int(FPDFBitmap_Gray) << 0 << 5;
        // 5 pixels of 3 bytes give 15: a tight line is not rounded up to a multiple of four.
        QTest::newRow("BGR, tight") << 5 << 3 << int(FPDFBitmap_BGR) << 0 << 15;
        QTest::newRow("BGRx, tight") << 5 << 3 << int(FPDFBitmap_BGRx) << 0 << 20;
        QTest::newRow("BGRA, padded") << 5 << 3 << int(FPDFBitmap_BGRA) << 32 << 32;
        QTest::newRow("premultiplied, exact") << 5 << 3 << int(FPDFBitmap_BGRA_Premul) << 20 << 20;
        // A line needs 5 * 4 = 20 bytes, so 19 is one too few.
        QTest::newRow("stride shorter than a line") << 5 << 3 << int(FPDFBitmap_BGRA) << 19 << -1;
        QTest::newRow("negative stride") << 5 << 3 << int(FPDFBitmap_BGRA) << -20 << -1;
        QTest::newRow("unknown format") << 5 << 3 << int(FPDFBitmap_Unknown) << 0 << -1;
        QTest::newRow("format out of range") << 5 << 3 << 9 << 0 << -1;
        QTest::newRow("zero width") << 0 << 3 << int(FPDFBitmap_BGRA) << 0 << -1;
        QTest::newRow("negative height") << 5 << -3 << int(FPDFBitmap_BGRA) << 0 << -1;
        // 1073741823 pixels of 4 bytes make 4294967292 bytes, about twice what an int holds.
        QTest::newRow("line too long for an int") << INT_MAX / 2 << 1 << int(FPDFBitmap_BGRA) << 0 << -1;
        // Here one line of 200000 bytes fits an int, but 50000 such lines make 10000000000 bytes,
        // so the total has to be checked as well as the line.
        QTest::newRow("more bytes than an int counts") << 50000 << 50000 << int(FPDFBitmap_BGRA) << 0 << -1;
    }

    // Engine-owned and caller-owned bitmaps take the same sizes; refused ones give null.
    void creation()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, format);
        QFETCH(int, stride);
        QFETCH(int, expectedStride);

        BitmapPtr owned(FPDFBitmap_CreateEx(width, height, format, nullptr, stride));
        // Enough for each accepted row, the largest being 3 lines of 32 bytes. The far larger rows
        // expect a refusal.
        QByteArray memory(1024, '\0');
        BitmapPtr borrowed(FPDFBitmap_CreateEx(width, height, format, memory.data(), stride));
        // Both kinds must be refused, and the return keeps null handles away from the getters
        // below.
        if (expectedStride < 0) {
            QVERIFY(!owned);
            QVERIFY(!borrowed);
            return;
        }
        QVERIFY(owned);
        QVERIFY(borrowed);
        for (FPDF_BITMAP bitmap : {owned.get(), borrowed.get()}) {
            QCOMPARE(FPDFBitmap_GetWidth(bitmap), width);
            QCOMPARE(FPDFBitmap_GetHeight(bitmap), height);
            QCOMPARE(FPDFBitmap_GetFormat(bitmap), format);
            QCOMPARE(FPDFBitmap_GetStride(bitmap), expectedStride);
        }
        QCOMPARE(FPDFBitmap_GetBuffer(borrowed.get()), static_cast<void *>(memory.data()));
    }

    // A QImage's pixels are drawn into where they are, whatever its line padding.
    void usesTheImageMemory()
    {
        QImage image(7, 3, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // The image is not shared with another QImage, so bits() does not detach and gives the
        // same pointer again in the comparison below. On a little-endian machine Format_ARGB32
        // lies in memory as blue, green, red, alpha, which is the BGRA layout.
        BitmapPtr bitmap(FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRA, image.bits(),
                                             image.bytesPerLine()));
        QVERIFY(bitmap);
        QCOMPARE(FPDFBitmap_GetBuffer(bitmap.get()), static_cast<void *>(image.bits()));
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 1, 1, 2, 1, 0xFF102030));
        QCOMPARE(image.pixel(1, 1), qRgb(0x10, 0x20, 0x30));
        QCOMPARE(image.pixel(2, 1), qRgb(0x10, 0x20, 0x30));
        QCOMPARE(image.pixel(3, 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(1, 0), qRgb(255, 255, 255));
    }

    void createdZeroed_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QByteArray>("pixel");
        // The length is given explicitly because a zero byte would otherwise end the text at once.
        QTest::newRow("with alpha: transparent") << 1 << QByteArray("\0\0\0\0", 4);
        QTest::newRow("without alpha: opaque black") << 0 << QByteArray("\0\0\0\xFF", 4);
    }

    void createdZeroed()
    {
        QFETCH(int, alpha);
        QFETCH(QByteArray, pixel);
        BitmapPtr bitmap(FPDFBitmap_Create(4, 2, alpha));
        QVERIFY(bitmap);
        QCOMPARE(FPDFBitmap_GetFormat(bitmap.get()), alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGRx);
        // Reads the last pixel of the 4 by 2 bitmap, so the initial value must reach the end of
        // the buffer.
        QCOMPARE(bytesAt(bitmap.get(), 3, 1, 4), pixel);
        QVERIFY(!FPDFBitmap_Create(0, 2, alpha));
    }

    void fill_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QByteArray>("pixel");

        // Pure red with the usual luminance weight of 0.299 gives 0.299 * 255 = 76.2, stored as 76
        // or 0x4C.
        QTest::newRow("grey takes the luminance") << int(FPDFBitmap_Gray) << 0xFFFF0000u << QByteArray("\x4C", 1);
        QTest::newRow("grey of white") << int(FPDFBitmap_Gray) << 0xFFFFFFFFu << QByteArray("\xFF", 1);
        // Colours are passed as 0xAARRGGBB and stored blue first. The half-transparent alpha is
        // dropped, not used to blend with what was there.
        QTest::newRow("BGR") << int(FPDFBitmap_BGR) << 0x80102030u << QByteArray("\x30\x20\x10", 3);
        QTest::newRow("BGRx is opaque") << int(FPDFBitmap_BGRx) << 0x00102030u << QByteArray("\x30\x20\x10\xFF", 4);
        QTest::newRow("BGRA keeps straight colour") << int(FPDFBitmap_BGRA) << 0x80FF8000u
                                                    << QByteArray("\x00\x80\xFF\x80", 4);
        // Alpha 0x80 is 128, so green becomes 128 * 128 / 255 = 64 (0x40) and red 255 * 128 / 255
        // = 128 (0x80).
        QTest::newRow("premultiplied scales colour") << int(FPDFBitmap_BGRA_Premul) << 0x80FF8000u
                                                     << QByteArray("\x00\x40\x80\x80", 4);
    }

    // Filling writes the colour in the format's byte layout, only inside the bitmap, and
    // clips rectangles that reach past its edges.
    void fill()
    {
        QFETCH(int, format);
        QFETCH(uint, colour);
        QFETCH(QByteArray, pixel);
        const int bpp = pixel.size();
        // Three bytes of padding make the stride differ from the tight line, for BGRA 27 instead
        // of 24, so code that ignored the stride would hit the wrong bytes.
        const int stride = 6 * bpp + 3;
        QByteArray memory(stride * 4, '\x11');
        BitmapPtr bitmap(FPDFBitmap_CreateEx(6, 4, format, memory.data(), stride));
        QVERIFY(bitmap);
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 4, -5, 100, 7, colour));
        QCOMPARE(bytesAt(bitmap.get(), 4, 0, bpp), pixel);
        QCOMPARE(bytesAt(bitmap.get(), 5, 1, bpp), pixel);
        QCOMPARE(bytesAt(bitmap.get(), 3, 1, bpp), QByteArray(bpp, '\x11'));
        QCOMPARE(bytesAt(bitmap.get(), 4, 2, bpp), QByteArray(bpp, '\x11'));
        // The padding after each line stays as it was.
        QCOMPARE(memory.mid(6 * bpp, 3), QByteArray(3, '\x11'));
        QCOMPARE(memory.mid(stride + 6 * bpp, 3), QByteArray(3, '\x11'));

        // Rectangles outside the bitmap, empty or far off, write nothing and still succeed.
        const QByteArray before = memory;
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 6, 0, 5, 5, colour));
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 0, 0, 0, 5, colour));
        // Here x + width is beyond the range of an int, so the right edge cannot be computed in
        // plain int arithmetic.
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), INT_MAX, INT_MAX, INT_MAX, INT_MAX, colour));
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, colour));
        QCOMPARE(memory, before);
        // A null bitmap reports failure, unlike an empty rectangle on a real one.
        QVERIFY(!FPDFBitmap_FillRect(nullptr, 0, 0, 1, 1, colour));
    }

    // Bitmaps need no running library and outlive it.
    void independentOfTheLibrary()
    {
        // Held as a bare handle because the test destroys it itself, after the library has been
        // started and shut down around it.
        FPDF_BITMAP bitmap = FPDFBitmap_Create(2, 2, 1);
        QVERIFY(bitmap);
        FPDF_InitLibrary();
        FPDF_DestroyLibrary();
        QVERIFY(FPDFBitmap_FillRect(bitmap, 0, 0, 2, 2, 0xFFFFFFFF));
        FPDFBitmap_Destroy(bitmap);
        FPDFBitmap_Destroy(nullptr);
        // The getters accept a null handle and answer with a neutral value: 0, null or the unknown
        // format.
        QCOMPARE(FPDFBitmap_GetWidth(nullptr), 0);
        QCOMPARE(FPDFBitmap_GetBuffer(nullptr), nullptr);
        QCOMPARE(FPDFBitmap_GetFormat(nullptr), int(FPDFBitmap_Unknown));
    }
};

QTEST_GUILESS_MAIN(TstEngineBitmap)
#include "tst_enginebitmap.moc"
