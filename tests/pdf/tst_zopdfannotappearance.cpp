// Comments without an appearance, opened through the document model: the engine started by
// the library draws the program's own appearance before the page is shown, and the saved
// file carries it for other readers.
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "tests/pdf/pdftesthelpers.h"
#include "tests/support/zotestimage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Opens a PDF whose red square has no appearance stream, renders the page and measures the red
// pixels, then saves the document and lets mutool and qpdf read the result. The engine has to be
// initialised before the document is opened and is shut down after the last test. Pixels count as
// red within wide margins, so blended edges do not decide the outcome.
bool isRed(QRgb p_pixel)
{
    return qRed(p_pixel) > 200 && qGreen(p_pixel) < 60 && qBlue(p_pixel) < 60;
}

QString describe(const QRect &p_rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(p_rect.x()).arg(p_rect.y()).arg(p_rect.width()).arg(p_rect.height());
}

} // namespace

class TstZoPDFAnnotAppearance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(ZoPDFLibrary::instance()->initialize());
    }

    void cleanupTestCase() { ZoPDFLibrary::instance()->shutdown(); }

    void squareDrawnBeforeItsPageIsShown()
    {
        ZoTestPdfBuilder builder;
        const int square = builder.addObject("<< /Type /Annot /Subtype /Square /Rect [50 100 150 150] /IC [1 0 0] "
                                             "/BS << /W 4 >> >>");
        builder.addPage("/MediaBox [0 0 200 200] /Annots [" + ZoTestPdfBuilder::ref(square) + "]");
        const QString path = dir.filePath(QStringLiteral("square.pdf"));
        QVERIFY(ZoTest::writeFile(path, builder.build()));

        ZoPDFDocument document(path, QString(), nullptr);
        QCOMPARE(document.loadStatus(), 0);
        // getPage gives a weak reference; the strong one keeps the page alive while it is
        // rendered.
        const QSharedPointer<ZoPDFPage> page = document.getPage(0, true).toStrongRef();
        QVERIFY(page);
        const QImage image = page->render(1.0, 0, nullptr, true, false, false, nullptr, false);
        // At this scale a point is a pixel. The border takes 4 of the square's 50..150 by 50..100,
        // leaving red in about 54..146 by 54..96, between the two limits below.
        const QRect red = ZoTest::pixelBounds(image, isRed);
        // Page y 100..150 is image rows 50..100; the 4-point black border is inside the
        // rectangle.
        QVERIFY2(red.contains(QRect(55, 55, 90, 40)) && QRect(48, 48, 104, 54).contains(red), qPrintable(describe(red)));

        const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
        QCOMPARE(document.saveAs(saved, 0, nullptr, true), static_cast<int>(ZoPDFDocument::SaveOk));
        QByteArray shown;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("mutool"),
                                    {QStringLiteral("show"), saved, QStringLiteral("pages/1/Annots/1")}, &shown),
                 0);
        // simplified() joins line breaks and runs of spaces, so mutool's layout cannot separate
        // the key from its value.
        QVERIFY2(shown.simplified().contains("/ZOPDF_HasGeneratedAP true"), shown.constData());
        QVERIFY2(shown.contains("/AP"), shown.constData());
        // qpdf also exits non-zero for mere warnings.
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), saved}), 0);
    }
};

QTEST_GUILESS_MAIN(TstZoPDFAnnotAppearance)
#include "tst_zopdfannotappearance.moc"
