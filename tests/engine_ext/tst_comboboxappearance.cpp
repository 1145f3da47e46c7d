// Combo boxes drawn by the engine: the drop button in its two looks, the text of the
// selected option, rotation, redrawing after a value change, and what another reader shows
// of the written file.
#include "engine/fpdf_formfill.h"
#include "engine/fpdf_save.h"
#include "engine/fpdf_view.h"
#include "engine_ext/fpdf_zoannot.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "engine_ext/fpdf_zoform.h"
#include "tests/engine/enginewriter.h"
#include "tests/engine_ext/annottesthelpers.h"
#include "tests/engine_ext/formhost.h"
#include "tests/support/zotestcompare.h"
#include "tests/support/zotestimage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ZoEngineTest;
using namespace ZoAnnotTest;
using namespace ZoFormTest;

namespace {

using ZoTest::near;

constexpr int Scale = 4;
const QSize PageSize(200 * Scale, 100 * Scale);

struct BitmapDestroyer
{
    void operator()(FPDF_BITMAP p_bitmap) const { FPDFBitmap_Destroy(p_bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<FPDF_BITMAP>, BitmapDestroyer>;

// A 200 x 100 page with one combo box whose entries are added to these: a solid border 2
// wide, black automatic-size Helvetica, options a/Apple and b/Banana with a selected, b the
// default. p_mk: by default a red background and a blue border. p_appearance, when given,
// becomes the file's own `AP` with the same empty stream for `N`, `D` and `R`.
QByteArray comboPage(const QByteArray &p_entries, const QByteArray &p_mk = "/BG [1 0 0] /BC [0 0 1]",
                     bool p_appearance = false)
{
    ZoTestPdfBuilder builder;
    QByteArray appearance;
    if (p_appearance) {
        const QByteArray stream = ZoTestPdfBuilder::ref(
            builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 160 40]", QByteArray()));
        appearance = "/AP << /N " + stream + " /D " + stream + " /R " + stream + " >> ";
    }
    const int widget = builder.addObject(
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (fruit) /F 4 /BS << /W 2 /S /S >> /MK << " + p_mk
        + " >> /DA (/Helv 0 Tf 0 g) /Opt [[(a) (Apple)] [(b) (Banana)]] /V (a) /DV (b) " + appearance + p_entries
        + " >>");
    builder.setCatalogEntries("/AcroForm << /Fields [" + ZoTestPdfBuilder::ref(widget) + "] >>");
    builder.addPage("/MediaBox [0 0 200 100] /Annots [" + ZoTestPdfBuilder::ref(widget) + "]");
    return builder.build();
}

QImage draw(FPDF_FORMHANDLE p_form, FPDF_PAGE p_page)
{
    QImage image(PageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    BitmapPtr bitmap(FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRx, image.bits(),
                                         image.bytesPerLine()));
    FPDF_FFLDraw(p_form, bitmap.get(), p_page, 0, 0, PageSize.width(), PageSize.height(), 0, 0);
    return image;
}

// The pixel at a point given in page units.
QColor at(const QImage &p_image, QPointF p_point)
{
    return p_image.pixelColor(int(p_point.x() * Scale), int((100 - p_point.y()) * Scale));
}

QByteArray normalAppearance(FPDF_ZOANNOTATION p_annot, int p_mode = FPDFZOANNOT_APPEARANCEMODE_NORMAL)
{
    const unsigned long needed = FPDFZoAnnot_GetAP(p_annot, p_mode, nullptr, 0);
    if (needed < 2)
        return QByteArray();
    QByteArray buffer(static_cast<int>(needed), '\0');
    FPDFZoAnnot_GetAP(p_annot, p_mode, buffer.data(), needed);
    QByteArray bytes;
    for (int index = 0; index + 3 < buffer.size(); index += 2)
        bytes.append(buffer[index]);
    return bytes;
}

using Samples = QList<QPair<QPointF, QColor>>;

const QColor Face(216, 224, 231);
const QColor Dark(108, 112, 115);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

} // namespace

class TstComboBoxAppearance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FPDF_InitLibrary();
        FPDF_ZoInstallAppearanceGeneration();
    }
    void cleanupTestCase() { FPDF_DestroyLibrary(); }

    void dropButton_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QByteArray>("mk");
        QTest::addColumn<Samples>("samples");
        const QByteArray mk = "/BG [1 0 0] /BC [0 0 1]";

        // Rect [20 30 180 70]: the button is the right 20 points, [160 30 180 70]; its arrow
        // sits around (170, 50).
        const QByteArray flat = "/Rect [20 30 180 70]";
        const Samples common = {{{179, 50}, Red}, {{170, 60}, Face}, {{170, 51}, Black}, {{21, 50}, QColor(0, 0, 255)}};
        // The default look: a rim in the background colour, then a bevel lit from the upper
        // left.
        const Samples beveled = common + Samples{{{170, 67}, White}, {{170, 33}, Dark}, {{163, 50}, White}};
        // The alternative look: a thin rim in the background colour, then white all round.
        const Samples alternative = common + Samples{{{170, 67}, White}, {{170, 33}, White}, {{177, 50}, White}};
        QTest::newRow("beveled") << flat << mk << beveled;
        QTest::newRow("alternative") << flat + " /ZOPDF_UIStyle 1" << mk << alternative;
        QTest::newRow("real 1.0 counts as absent") << flat + " /ZOPDF_UIStyle 1.0" << mk << beveled;
        QTest::newRow("other integer counts as absent") << flat + " /ZOPDF_UIStyle 2" << mk << beveled;
        QTest::newRow("inherited from the parent") << flat + " /Parent << /ZOPDF_UIStyle 1 >>" << mk << alternative;
        // Turned a quarter: the box's right end is the rectangle's top, [80 70 120 90].
        QTest::newRow("rotated") << QByteArray("/Rect [80 10 120 90]") << QByteArray("/R 90 /BG [1 0 0]")
                                 << Samples{{{90, 80}, Face}, {{117, 80}, Dark}, {{83, 80}, White}, {{100, 81}, Black},
                                            {{118, 40}, Red}};
    }

    // A combo box without an appearance is drawn before the page loads, with its button.
    void dropButton()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QByteArray, mk);
        QFETCH(Samples, samples);
        MemoryDocument document = loadMemory(comboPage(entries, mk));
        RecordingHost host;
        Environment environment(document.get(), &host);
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        const QImage image = draw(environment.handle, page.get());
        image.save(dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".png"));
        for (const auto &sample : samples) {
            const QColor found = at(image, sample.first);
            QVERIFY2(near(found, sample.second, 23), qPrintable(QStringLiteral("(%1, %2): %3, wanted %4")
                                                                    .arg(sample.first.x())
                                                                    .arg(sample.first.y())
                                                                    .arg(found.name(), sample.second.name())));
        }
    }

    // The selected option's label is the text, in the text area left of the button, marked
    // as field content.
    void textOfTheSelectedOption()
    {
        MemoryDocument document = loadMemory(comboPage("/Rect [20 30 180 70]"));
        RecordingHost host;
        Environment environment(document.get(), &host);
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        const QByteArray content = normalAppearance(FPDFZoAnnot_Get(document.get(), 0, 0));
        QVERIFY2(content.contains("/Tx BMC") && content.contains("(Apple) Tj") && content.contains("EMC"),
                 content.constData());
        const QImage image = draw(environment.handle, page.get());
        const QRect text = ZoTest::pixelBounds(image, [](QRgb p_pixel) { return qGray(p_pixel) < 80; },
                                               QRect(22 * Scale, 32 * Scale, 136 * Scale, 36 * Scale));
        QVERIFY(!text.isEmpty());
        QVERIFY(text.right() < 159 * Scale);
    }

    // A value change redraws the combo box at the page's next load: the new label shows and
    // the down and rollover appearances the file had are gone.
    void redrawnAfterAReset()
    {
        MemoryDocument document = loadMemory(comboPage("/Rect [20 30 180 70]", "/BG [1 0 0] /BC [0 0 1]", true));
        QVERIFY(document.get());
        RecordingHost host;
        Environment environment(document.get(), &host);
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        FPDF_ZOANNOTATION widget = FPDFZoAnnot_Get(document.get(), 0, 0);
        // A foreign appearance is left as it is.
        QCOMPARE(normalAppearance(widget), QByteArray());
        QVERIFY(FORM_ResetForm(environment.handle));
        const QImage image = draw(environment.handle, page.get());
        const QByteArray content = normalAppearance(widget);
        QVERIFY2(content.contains("(Banana) Tj"), content.constData());
        QCOMPARE(normalAppearance(widget, FPDFZOANNOT_APPEARANCEMODE_DOWN), QByteArray());
        QCOMPARE(normalAppearance(widget, FPDFZOANNOT_APPEARANCEMODE_ROLLOVER), QByteArray());
        QVERIFY(near(at(image, {170, 60}), Face, 23));
    }

    // Another reader draws the written appearance the same way.
    void otherReadersShowTheButton()
    {
        MemoryDocument document = loadMemory(comboPage("/Rect [20 30 180 70]"));
        PagePtr page(FPDF_LoadPage(document.get(), 0));
        QVERIFY(page);
        MemoryWriter writer;
        QVERIFY(FPDF_SaveAsCopy(document.get(), &writer, 0));
        const QString path = dir.filePath(QStringLiteral("combo.pdf"));
        QVERIFY(ZoTest::writeFile(path, writer.bytes));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QString::number(72 * Scale), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("poppler"))}),
                 0);
        const QImage image(dir.filePath(QStringLiteral("poppler.png")));
        QCOMPARE(image.size(), PageSize);
        for (const auto &sample : Samples{{{170, 60}, Face}, {{170, 33}, Dark}, {{170, 51}, Black}, {{179, 50}, Red}})
            QVERIFY2(near(at(image, sample.first), sample.second, 23), qPrintable(at(image, sample.first).name()));
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}), 0);
    }
};

QTEST_GUILESS_MAIN(TstComboBoxAppearance)
#include "tst_comboboxappearance.moc"
