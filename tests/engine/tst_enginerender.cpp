// Rendering through the engine layer: where a page lands in the bitmap for every rotation,
// page rotation, crop box and clip (the original engine's placement, not MuPDF's), the
// bitmap formats and alpha, the annotation, printing and greyscale flags, form fields
// drawn by the form-fill environment, and annotations added after a page was loaded.
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"
#include "engine/testing/engine_testing.h"
#include "engine/testing/render_testing.h"
#include "tests/engine/enginetesthelpers.h"
#include "tests/support/zotestimage.h"
#include "tests/support/zotestpdfbuilder.h"

#include <QImage>
#include <QtTest>

#include <climits>

using namespace ZoEngineTest;

namespace {

struct BitmapDestroyer
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapDestroyer>;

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
        // ARGB32, and RGBA8888 with FPDF_REVERSE_BYTE_ORDER.
        return FPDFBitmap_BGRA;
    }
}

// A bitmap over the image's own memory.
BitmapPtr wrap(QImage &p_image)
{
    return BitmapPtr(FPDFBitmap_CreateEx(p_image.width(), p_image.height(), engineFormat(p_image.format()),
                                         p_image.bits(), p_image.bytesPerLine()));
}

// The page rendered alone into a white image of the render size.
QImage render(FPDF_PAGE p_page, QSize p_size, int p_rotate, int p_flags = 0)
{
    QImage image(p_size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    BitmapPtr bitmap = wrap(image);
    FPDF_RenderPageBitmap(bitmap.get(), p_page, 0, 0, p_size.width(), p_size.height(), p_rotate, p_flags);
    return image;
}

bool near(QRgb p_pixel, QColor p_colour)
{
    return qAbs(qRed(p_pixel) - p_colour.red()) < 40 && qAbs(qGreen(p_pixel) - p_colour.green()) < 40 &&
           qAbs(qBlue(p_pixel) - p_colour.blue()) < 40 && qAlpha(p_pixel) > 200;
}

// The smallest rectangle holding every pixel of the colour; empty when there is none.
QRect areaOf(const QImage &p_image, QColor p_colour)
{
    return ZoTest::pixelBounds(p_image, [p_colour](QRgb p_pixel) { return near(p_pixel, p_colour); });
}

// A 200 x 100 page (unless the entries say otherwise) with a red 20 x 20 square in the
// top-left corner of the visible box, drawn by the given content.
QByteArray markedPage(const QByteArray &p_entries, const QByteArray &p_content)
{
    ZoTestPdfBuilder builder;
    builder.addPage(p_entries, p_content);
    return builder.build();
}

// An annotation dictionary whose normal appearance fills its 20 x 20 rectangle at x.
QByteArray paintedAnnotation(ZoTestPdfBuilder &p_builder, const QByteArray &p_entries, int p_x, const QByteArray &p_rgb)
{
    const int appearance = p_builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                               p_rgb + " rg 0 0 20 20 re f");
    const int annotation = p_builder.addObject("<< /Type /Annot " + p_entries + " /Rect [" + QByteArray::number(p_x) +
                                               " 40 " + QByteArray::number(p_x + 20) + " 60] /AP << /N " +
                                               ZoTestPdfBuilder::ref(appearance) + " >> >>");
    return ZoTestPdfBuilder::ref(annotation);
}

int g_releaseCalls = 0;

void countRelease(FPDF_FORMFILLINFO *)
{
    ++g_releaseCalls;
}

} // namespace

class TstEngineRender : public QObject
{
    Q_OBJECT

private:
    // One page whose annotations each paint a square in their own colour: a square with
    // the print flag (red), one without flags (green), one with print and no-view flags
    // (blue), a hidden one (yellow), a form field with the print flag (magenta) and a
    // pop-up (cyan).
    static QByteArray annotatedPage()
    {
        ZoTestPdfBuilder builder;
        QByteArray annots;
        annots += paintedAnnotation(builder, "/Subtype /Square /F 4", 0, "1 0 0") + " ";
        annots += paintedAnnotation(builder, "/Subtype /Square", 30, "0 1 0") + " ";
        annots += paintedAnnotation(builder, "/Subtype /Square /F 36", 60, "0 0 1") + " ";
        annots += paintedAnnotation(builder, "/Subtype /Square /F 6", 90, "1 1 0") + " ";
        annots += paintedAnnotation(builder, "/Subtype /Widget /FT /Btn /T (box) /F 4", 120, "1 0 1") + " ";
        annots += paintedAnnotation(builder, "/Subtype /Popup /F 4", 150, "0 1 1");
        builder.addPage("/MediaBox [0 0 200 100] /Annots [" + annots + "]");
        builder.setCatalogEntries("/AcroForm << /Fields [] >>");
        return builder.build();
    }

    static FPDF_FORMFILLINFO formInfo(int p_version)
    {
        FPDF_FORMFILLINFO info = {};
        info.version = p_version;
        info.Release = countRelease;
        return info;
    }

private slots:
    void initTestCase() { FPDF_InitLibrary(); }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void markPosition_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QRect>("mark");

        const QByteArray box("/MediaBox [0 0 200 100]");
        const QByteArray corner("1 0 0 rg 0 80 20 20 re f");
        QTest::newRow("rotation 0") << box << corner << QSize(200, 100) << 0 << QRect(0, 0, 20, 20);
        QTest::newRow("rotation 1") << box << corner << QSize(100, 200) << 1 << QRect(80, 0, 20, 20);
        QTest::newRow("rotation 2") << box << corner << QSize(200, 100) << 2 << QRect(180, 80, 20, 20);
        QTest::newRow("rotation 3") << box << corner << QSize(100, 200) << 3 << QRect(0, 180, 20, 20);
        QTest::newRow("rotation 5 is 1") << box << corner << QSize(100, 200) << 5 << QRect(80, 0, 20, 20);
        QTest::newRow("scaled") << box << corner << QSize(400, 200) << 0 << QRect(0, 0, 40, 40);
        QTest::newRow("stretched") << box << corner << QSize(400, 100) << 0 << QRect(0, 0, 40, 20);
        QTest::newRow("stretched, rotation 1") << box << corner << QSize(50, 400) << 1 << QRect(40, 0, 10, 40);
        QTest::newRow("page Rotate 90") << box + " /Rotate 90" << corner << QSize(100, 200) << 0
                                        << QRect(80, 0, 20, 20);
        QTest::newRow("page Rotate 90, rotation 1") << box + " /Rotate 90" << corner << QSize(200, 100) << 1
                                                    << QRect(180, 80, 20, 20);
        QTest::newRow("page Rotate 90, rotation 3") << box + " /Rotate 90" << corner << QSize(200, 100) << 3
                                                    << QRect(0, 0, 20, 20);
        QTest::newRow("page Rotate -90") << box + " /Rotate -90" << corner << QSize(100, 200) << 0
                                         << QRect(0, 180, 20, 20);
        QTest::newRow("page Rotate 450") << box + " /Rotate 450" << corner << QSize(100, 200) << 0
                                         << QRect(80, 0, 20, 20);
        // MuPDF on its own would round 45 up to a quarter turn.
        QTest::newRow("page Rotate 45 is upright") << box + " /Rotate 45" << corner << QSize(200, 100) << 0
                                                   << QRect(0, 0, 20, 20);
        QTest::newRow("page Rotate 135 is a quarter turn")
            << box + " /Rotate 135" << corner << QSize(100, 200) << 0 << QRect(80, 0, 20, 20);
        QTest::newRow("offset crop box") << box + " /CropBox [50 20 150 100]" << QByteArray("1 0 0 rg 50 80 20 20 re f")
                                         << QSize(100, 80) << 0 << QRect(0, 0, 20, 20);
        QTest::newRow("offset crop box, rotation 1")
            << box + " /CropBox [50 20 150 100]" << QByteArray("1 0 0 rg 50 80 20 20 re f") << QSize(80, 100) << 1
            << QRect(60, 0, 20, 20);
        QTest::newRow("offset crop box, page Rotate 90")
            << box + " /CropBox [50 20 150 100] /Rotate 90" << QByteArray("1 0 0 rg 50 80 20 20 re f")
            << QSize(80, 100) << 0 << QRect(60, 0, 20, 20);
        QTest::newRow("crop box larger than media box") << box + " /CropBox [-100 -100 400 400]" << corner
                                                        << QSize(200, 100) << 0 << QRect(0, 0, 20, 20);
        QTest::newRow("media box away from the origin")
            << QByteArray("/MediaBox [100 300 300 400]") << QByteArray("1 0 0 rg 100 380 20 20 re f")
            << QSize(200, 100) << 0 << QRect(0, 0, 20, 20);
        QTest::newRow("user unit is not applied") << box + " /UserUnit 2.0" << corner << QSize(200, 100) << 0
                                                  << QRect(0, 0, 20, 20);
    }

    // The page fills the whole bitmap; the mark is where the original engine puts it.
    void markPosition()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QFETCH(int, rotate);
        QFETCH(QRect, mark);

        MemoryDocument document = loadMemory(markedPage(entries, content));
        QVERIFY(document.get());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        const QImage image = render(page.get(), size, rotate);
        QCOMPARE(areaOf(image, Qt::red), mark);
    }

    // The document model's clipped render: a bitmap of the clip's aligned rectangle, the
    // whole page placed at minus the clip's corner.
    void clippedRender()
    {
        MemoryDocument document = loadMemory(
            markedPage("/MediaBox [0 0 200 100]", "1 0 0 rg 0 80 20 20 re f 0 0 1 rg 180 0 20 20 re f"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        const QRect clip = QRectF(300.5, 150.2, 100, 50).toAlignedRect();
        QCOMPARE(clip.size(), QSize(101, 51));
        QImage image(clip.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        FPDF_RenderPageBitmap(bitmap.get(), page.get(), -clip.x(), -clip.y(), 400, 200, 0, 0);
        QCOMPARE(areaOf(image, Qt::blue), QRect(60, 10, 40, 40));
        QCOMPARE(areaOf(image, Qt::red), QRect());
    }

    // Drawing stays inside the target rectangle and the bitmap, also when the page draws far
    // beyond its box, and never touches the bytes between lines.
    void nothingOutsideTheTarget()
    {
        MemoryDocument document = loadMemory(markedPage("/MediaBox [0 0 200 100]", "0 0 1 rg -5000 -5000 10000 10000 re f"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        const int stride = 300 * 4 + 64;
        QByteArray memory(stride * 200, '\x5A');
        BitmapPtr bitmap(FPDFBitmap_CreateEx(300, 200, FPDFBitmap_BGRA, memory.data(), stride));
        QVERIFY(bitmap);
        QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 0, 0, 300, 200, 0xFF00FF00));
        FPDF_RenderPageBitmap(bitmap.get(), page.get(), 50, 40, 200, 100, 0, 0);
        QImage image(reinterpret_cast<const uchar *>(memory.constData()), 300, 200, stride, QImage::Format_ARGB32);
        QCOMPARE(areaOf(image, Qt::blue), QRect(50, 40, 200, 100));
        QCOMPARE(image.pixel(49, 39), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(250, 140), qRgb(0, 255, 0));
        for (int y = 0; y < 200; ++y)
            QVERIFY(memory.mid(y * stride + 300 * 4, 64) == QByteArray(64, '\x5A'));

        // A target partly outside the bitmap is cut at its edges.
        FPDF_RenderPageBitmap(bitmap.get(), page.get(), -100, -50, 200, 100, 0, 0);
        QCOMPARE(image.pixel(99, 49), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(100, 20), qRgb(0, 255, 0));
    }

    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("flags");
        QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 0;
        QTest::newRow("BGR") << int(QImage::Format_BGR888) << 0;
        QTest::newRow("BGRx") << int(QImage::Format_RGB32) << 0;
        QTest::newRow("BGRA") << int(QImage::Format_ARGB32) << 0;
        QTest::newRow("BGRA premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << 0;
        QTest::newRow("RGBA by reversed byte order") << int(QImage::Format_RGBA8888) << int(FPDF_REVERSE_BYTE_ORDER);
    }

    // Each layout gets the red mark in red (grey: its luminance) over the white it held,
    // and stays opaque.
    void formats()
    {
        QFETCH(int, format);
        QFETCH(int, flags);
        MemoryDocument document = loadMemory(markedPage("/MediaBox [0 0 200 100]", "1 0 0 rg 0 80 20 20 re f"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QImage image(200, 100, QImage::Format(format));
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        QVERIFY(bitmap);
        FPDF_RenderPageBitmap(bitmap.get(), page.get(), 0, 0, 200, 100, 0, flags);
        const QRgb mark = image.pixel(10, 10);
        if (format == QImage::Format_Grayscale8) {
            QVERIFY2(qAbs(qGray(mark) - 77) < 10, qPrintable(QString::number(qGray(mark))));
        } else {
            QCOMPARE(mark, qRgb(255, 0, 0));
        }
        QCOMPARE(image.pixel(100, 50), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(19, 19), mark);
        QCOMPARE(image.pixel(20, 20), qRgb(255, 255, 255));
    }

    // Over a transparent background: straight alpha keeps the colour and lowers alpha,
    // premultiplied alpha lowers both; a half-transparent background survives unchanged
    // where nothing is drawn.
    void alphaKinds()
    {
        ZoTestPdfBuilder builder;
        builder.addPage("/MediaBox [0 0 200 100] /Resources << /ExtGState << /Half << /ca 0.5 >> >> >>",
                        "/Half gs 1 0 0 rg 0 0 100 100 re f");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);

        for (int format : {FPDFBitmap_BGRA, FPDFBitmap_BGRA_Premul}) {
            BitmapPtr bitmap(FPDFBitmap_CreateEx(200, 100, format, nullptr, 0));
            QVERIFY(bitmap);
            QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 0, 0, 200, 100, 0x00000000));
            QVERIFY(FPDFBitmap_FillRect(bitmap.get(), 150, 0, 50, 100, 0x80FFFFFF));
            FPDF_RenderPageBitmap(bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0);
            const auto *bytes = static_cast<const uchar *>(FPDFBitmap_GetBuffer(bitmap.get()));
            const uchar *drawn = bytes + 50 * FPDFBitmap_GetStride(bitmap.get()) + 50 * 4;
            QVERIFY2(qAbs(drawn[3] - 128) <= 2, qPrintable(QString::number(drawn[3])));
            QCOMPARE(drawn[0], uchar(0));
            if (format == FPDFBitmap_BGRA)
                QCOMPARE(drawn[2], uchar(255));
            else
                QVERIFY2(qAbs(drawn[2] - 128) <= 2, qPrintable(QString::number(drawn[2])));
            const uchar *untouched = bytes + 50 * FPDFBitmap_GetStride(bitmap.get()) + 175 * 4;
            const uchar expected = format == FPDFBitmap_BGRA ? 255 : 128;
            QCOMPARE(untouched[0], expected);
            QCOMPARE(untouched[3], uchar(128));
        }
    }

    // Greyscale turns what is drawn grey and leaves what the bitmap held alone.
    void greyscale()
    {
        MemoryDocument document = loadMemory(markedPage("/MediaBox [0 0 200 100]", "1 0 0 rg 0 80 20 20 re f"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_BGR888}) {
            QImage image(200, 100, format);
            image.fill(Qt::yellow);
            BitmapPtr bitmap = wrap(image);
            FPDF_RenderPageBitmap(bitmap.get(), page.get(), 0, 0, 200, 100, 0, FPDF_GRAYSCALE);
            const QRgb mark = image.pixel(10, 10);
            QCOMPARE(qRed(mark), qGreen(mark));
            QCOMPARE(qGreen(mark), qBlue(mark));
            QVERIFY2(qAbs(qRed(mark) - 77) < 10, qPrintable(QString::number(qRed(mark))));
            QCOMPARE(image.pixel(100, 50), qRgb(255, 255, 0));
        }
    }

    void annotationFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("formFields");
        QTest::addColumn<QList<QColor>>("shown");

        const QList<QColor> all{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
        QTest::newRow("page only") << 0 << false << QList<QColor>{};
        QTest::newRow("annotations") << int(FPDF_ANNOT) << false << QList<QColor>{Qt::red, Qt::green};
        QTest::newRow("annotations, printing") << int(FPDF_ANNOT | FPDF_PRINTING) << false
                                               << QList<QColor>{Qt::red, Qt::blue};
        QTest::newRow("form fields") << 0 << true << QList<QColor>{Qt::magenta};
        QTest::newRow("form fields with the annotation flag") << int(FPDF_ANNOT) << true << QList<QColor>{Qt::magenta};
        QTest::newRow("form fields, printing") << int(FPDF_PRINTING) << true << QList<QColor>{Qt::magenta};
    }

    // Which annotations each call draws: FPDF_RenderPageBitmap never draws form fields,
    // FPDF_FFLDraw only those; hidden annotations and pop-ups never show; printing skips
    // annotations without the print flag and ignores the no-view flag.
    void annotationFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, formFields);
        QFETCH(QList<QColor>, shown);

        MemoryDocument document = loadMemory(annotatedPage());
        QVERIFY(document.get());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        if (formFields) {
            FPDF_FORMFILLINFO info = formInfo(2);
            FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document.get(), &info);
            QVERIFY(form);
            FPDF_FFLDraw(form, bitmap.get(), page.get(), 0, 0, 200, 100, 0, flags);
            FPDFDOC_ExitFormFillEnvironment(form);
        } else {
            FPDF_RenderPageBitmap(bitmap.get(), page.get(), 0, 0, 200, 100, 0, flags);
        }
        for (const QColor &colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow),
                                     QColor(Qt::magenta), QColor(Qt::cyan)}) {
            QVERIFY2(areaOf(image, colour).isEmpty() != shown.contains(colour), qPrintable(colour.name()));
        }
    }

    // An annotation added to a loaded page is drawn by the next render of that page handle
    // and of another handle of the same page.
    void annotationAddedAfterLoading()
    {
        MemoryDocument document = loadMemory(markedPage("/MediaBox [0 0 200 100]", QByteArray()));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        PagePtr other(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page && other);
        QCOMPARE(areaOf(render(page.get(), QSize(200, 100), 0, FPDF_ANNOT), Qt::blue), QRect());

        QVERIFY(ZoEngineTesting_AppendPaintedAnnotation(document.get(), 0, "Square", 4, 40, 40, 60, 60, 0x0000FF));
        QCOMPARE(areaOf(render(page.get(), QSize(200, 100), 0, FPDF_ANNOT), Qt::blue), QRect(40, 40, 20, 20));
        QCOMPARE(areaOf(render(other.get(), QSize(200, 100), 0, FPDF_ANNOT), Qt::blue), QRect(40, 40, 20, 20));

        // A form field added the same way reaches the form-fill environment's drawing.
        QVERIFY(ZoEngineTesting_AppendPaintedAnnotation(document.get(), 0, "Widget", 4, 100, 40, 120, 60, 0xFF0000));
        FPDF_FORMFILLINFO info = formInfo(2);
        FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document.get(), &info);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        FPDF_FFLDraw(form, bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0);
        FPDFDOC_ExitFormFillEnvironment(form);
        QCOMPARE(areaOf(image, Qt::red), QRect(100, 40, 20, 20));
    }

    // Drawing annotations and fields without appearances changes nothing in the document:
    // whatever MuPDF shows for them is made outside the document's objects.
    void renderingChangesNothing()
    {
        ZoTestPdfBuilder builder;
        QByteArray annots;
        for (const QByteArray &entries :
             {QByteArray("/Subtype /Square /C [1 0 0]"), QByteArray("/Subtype /Text /Contents (note)"),
              QByteArray("/Subtype /FreeText /DA (/Helv 12 Tf 0 g) /Contents (free)"),
              QByteArray("/Subtype /Widget /FT /Tx /T (name) /V (value) /DA (/Helv 0 Tf 0 g)"),
              QByteArray("/Subtype /Widget /FT /Btn /T (check) /V /Yes /AS /Yes")}) {
            annots += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /F 4 /Rect [0 0 60 60] " + entries + " >>")) +
                      " ";
        }
        builder.addPage("/MediaBox [0 0 200 100] /Annots [" + annots + "]");
        builder.setCatalogEntries("/AcroForm << /Fields [] /NeedAppearances true >>");
        MemoryDocument document = loadMemory(builder.build());
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        FPDF_FORMFILLINFO info = formInfo(2);
        FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document.get(), &info);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        for (int flags : {int(FPDF_ANNOT), int(FPDF_ANNOT | FPDF_PRINTING)}) {
            FPDF_RenderPageBitmap(bitmap.get(), page.get(), 0, 0, 200, 100, 0, flags);
            FPDF_FFLDraw(form, bitmap.get(), page.get(), 0, 0, 200, 100, 0, flags);
        }
        FPDFDOC_ExitFormFillEnvironment(form);
        QCOMPARE(ZoEngineTesting_HasUnsavedChanges(document.get()), 0);
    }

    void formFillEnvironment_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("version 1") << 1 << false;
        QTest::newRow("version 2") << 2 << true;
        QTest::newRow("version 3") << 3 << false;
    }

    // Only version 2 records are taken; the record's Release is called once when the
    // environment ends, also after the document's handle was closed.
    void formFillEnvironment()
    {
        QFETCH(int, version);
        QFETCH(bool, accepted);
        MemoryDocument document = loadMemory(annotatedPage());
        FPDF_FORMFILLINFO info = formInfo(version);
        g_releaseCalls = 0;
        FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(document.get(), &info);
        QCOMPARE(form != nullptr, accepted);
        QVERIFY(!FPDFDOC_InitFormFillEnvironment(nullptr, &info));
        QVERIFY(!FPDFDOC_InitFormFillEnvironment(document.get(), nullptr));
        if (!form)
            return;

        // A page of another document is not this environment's to draw.
        MemoryDocument other = loadMemory(annotatedPage());
        PagePtr foreign(FPDF_LoadPage(other.get(), 0));
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        FPDF_FFLDraw(form, bitmap.get(), foreign.get(), 0, 0, 200, 100, 0, 0);
        QCOMPARE(areaOf(image, Qt::magenta), QRect());

        document.document.reset();
        QCOMPARE(g_releaseCalls, 0);
        FPDFDOC_ExitFormFillEnvironment(form);
        QCOMPARE(g_releaseCalls, 1);
    }

    void badArguments_data()
    {
        QTest::addColumn<int>("startX");
        QTest::addColumn<int>("startY");
        QTest::addColumn<int>("sizeX");
        QTest::addColumn<int>("sizeY");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("empty width") << 0 << 0 << 0 << 100 << 0 << false;
        QTest::newRow("negative height") << 0 << 0 << 200 << -100 << 0 << false;
        QTest::newRow("negative rotation") << 0 << 0 << 200 << 100 << -1 << false;
        QTest::newRow("start beyond the bitmap") << 200 << 0 << 200 << 100 << 0 << false;
        QTest::newRow("start far away") << INT_MAX - 10 << INT_MIN + 10 << 200 << 100 << 0 << false;
        QTest::newRow("huge size") << 0 << 0 << INT_MAX << INT_MAX << 0 << true;
        QTest::newRow("huge size ending before the bitmap") << INT_MIN << INT_MIN << INT_MAX << INT_MAX << 0 << false;
        QTest::newRow("huge size from a negative start") << -1000 << -1000 << INT_MAX << INT_MAX << 1 << true;
    }

    // Odd rectangles and rotations draw nothing or what fits, and never write outside the
    // bitmap.
    void badArguments()
    {
        QFETCH(int, startX);
        QFETCH(int, startY);
        QFETCH(int, sizeX);
        QFETCH(int, sizeY);
        QFETCH(int, rotate);
        QFETCH(bool, drawn);
        MemoryDocument document = loadMemory(markedPage("/MediaBox [0 0 200 100]", "0 0 1 rg -5000 -5000 10000 10000 re f"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        BitmapPtr bitmap = wrap(image);
        FPDF_RenderPageBitmap(bitmap.get(), page.get(), startX, startY, sizeX, sizeY, rotate, 0);
        QCOMPARE(!areaOf(image, Qt::blue).isEmpty(), drawn);
        FPDF_RenderPageBitmap(nullptr, page.get(), 0, 0, 200, 100, 0, 0);
        FPDF_RenderPageBitmap(bitmap.get(), nullptr, 0, 0, 200, 100, 0, 0);
        FPDF_FFLDraw(nullptr, bitmap.get(), page.get(), 0, 0, 200, 100, 0, 0);
    }
};

QTEST_GUILESS_MAIN(TstEngineRender)
#include "tst_enginerender.moc"
