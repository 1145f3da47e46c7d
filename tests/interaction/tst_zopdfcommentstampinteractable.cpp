// Stamps under the hand tool: the private prefix read and written, moves, turns and resizes of
// a stamp that has it, and of one that has not; what is saved is read back after reopening,
// with mutool and qpdf, and drawn with pdftoppm.
#include "app/zotextutils.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "interaction/zopdfcommentstampinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/interaction/linkstesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfinteractionfactory.h"

#include <QDir>
#include <QtTest>

using namespace ZoViewTest;
using namespace ZoLinksTest;

namespace {

// Each value is the position of a stamp in the page's /Annots array, and the helpers that fetch
// annotations, objects and saved entries take it as an index. The order in which stampsPdf()
// appends its references must therefore match this enum.
enum FixtureStamp
{
    // Width 200, Height 100, placed by 1 0 0 1 300 400: Rect x 200..400, y 350..450.
    PrefixedStamp = 0,
    // A stamp from another program: a green 100 x 50 box at x 100..200, y 600..650.
    PlainStamp = 1,
    // The prefix of a stamp of no width.
    EmptyStamp = 2
};

// The drawing is centred on the origin, so the last two numbers of the matrix are the stamp's
// centre: 300 - 100 = 200 gives the left edge, 400 + 50 = 450 the top. The line opens a "q", so
// whatever uses it has to add the closing "Q" after the drawing.
const QByteArray PrefixLine = "/XXZOPDF_StampInfo <</Width 200 /Height 100>> DP q 1 0 0 1 300 400 cm\n";
// Keep this free of a capital Q: one test counts that letter in the whole appearance and expects
// just the final one. The line break inside is harmless, since drawingOf() cuts only at the first
// one.
const QByteArray Drawing = "0 0 1 rg -100 -50 200 100 re f\n1 0 0 RG 2 w -90 -40 m 90 40 l S";
const QByteArray PlainDrawing = "0 1 0 rg 0 0 100 50 re f";

// Builds one page with the three stamps. None of them has a modification date, so a date found
// later can only come from an edit made by the test.
QByteArray stampsPdf()
{
    ZoTestPdfBuilder builder;
    // The BBox equals the annotation's Rect, so the form is shown unscaled and the page
    // coordinates in its matrix are the real ones.
    const int prefixed =
        builder.addStream("/Type /XObject /Subtype /Form /BBox [200 350 400 450]", PrefixLine + Drawing + "\nQ");
    // Here the BBox starts at the origin while the Rect lies elsewhere. Placement comes from the
    // Rect alone, which is why moving this stamp needs no change to its stream.
    const int plain = builder.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 50]", PlainDrawing);
    // Width 0 makes the stamp's own frame a line, although its BBox and Rect are 1 point wide. The
    // prefix is otherwise well formed, so the case is about the empty frame and not about parsing.
    const int empty = builder.addStream("/Type /XObject /Subtype /Form /BBox [450 600 451 700]",
                                        "/XXZOPDF_StampInfo <</Width 0 /Height 100>> DP q 1 0 0 1 450 650 cm\n"
                                        "0 0 0 RG 0 -50 m 0 50 l S\nQ");
    QByteArray refs;
    refs += ZoTestPdfBuilder::ref(builder.addObject(
                "<< /Type /Annot /Subtype /Stamp /Rect [200 350 400 450] /F 4 /ZOPDF_HasGeneratedAP true /AP << /N " +
                ZoTestPdfBuilder::ref(prefixed) + " >> >>")) +
            ' ';
    refs += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /Subtype /Stamp /Rect [100 600 200 650] /F 4 "
                                                    "/Name /Approved /AP << /N " +
                                                    ZoTestPdfBuilder::ref(plain) + " >> >>")) +
            ' ';
    refs += ZoTestPdfBuilder::ref(builder.addObject(
        "<< /Type /Annot /Subtype /Stamp /Rect [450 600 451 700] /F 4 /ZOPDF_HasGeneratedAP true /AP << /N " +
        ZoTestPdfBuilder::ref(empty) + " >> >>"));
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + ']');
    return builder.build();
}

QString appearanceOf(FPDF_ZOANNOTATION p_annotation)
{
    return ZoPDFAnnotationHelper::appearanceStream(p_annotation, FPDFZOANNOT_APPEARANCEMODE_NORMAL);
}

// The drawing between the prefix line and the final "Q"; empty when the text is not built so.
QString drawingOf(const QString &p_appearance)
{
    // The first line break ends the prefix line, so a second prefix left behind by an edit would
    // show up at the start of the result.
    const int lineEnd = p_appearance.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0 || !p_appearance.endsWith(QLatin1String("\nQ")))
        return QString();
    // The length leaves out the prefix with its line break (lineEnd + 1 characters) and the two
    // characters of "\nQ". For "ab\nX\nQ" the size is 6 and lineEnd is 2, so one character is
    // taken from position 3: "X".
    return p_appearance.mid(lineEnd + 1, p_appearance.size() - lineEnd - 3);
}

// Compares the six numbers a PDF matrix has, with an absolute tolerance. The prefix holds six
// decimals, so 0.70710678 comes back as 0.707107, off by about 2e-7 and still equal here.
bool sameTransform(const QTransform &p_a, const QTransform &p_b)
{
    const double a[6] = {p_a.m11(), p_a.m12(), p_a.m21(), p_a.m22(), p_a.dx(), p_a.dy()};
    const double b[6] = {p_b.m11(), p_b.m12(), p_b.m21(), p_b.m22(), p_b.dx(), p_b.dy()};
    for (int i = 0; i < 6; ++i) {
        // Written as a negated "less than" so that NaN, for which every comparison is false,
        // counts as a difference.
        if (!(std::abs(a[i] - b[i]) < 1e-6))
            return false;
    }
    return true;
}

// Gives the numbers in the order of the "cm" operands. The same text serves as the expected value
// in prefixIsRead() and as the message when a transform check fails.
QString transformText(const QTransform &p_t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(p_t.m11())
        .arg(p_t.m12())
        .arg(p_t.m21())
        .arg(p_t.m22())
        .arg(p_t.dx())
        .arg(p_t.dy());
}

// Takes a Rect as four numbers, two opposite corners. It is normalised first, so either corner may
// come first; the expected rectangle has to be given from its smallest to its largest coordinates.
bool nearRect(const QVector<double> &p_rect, const QRectF &p_expected)
{
    // An entry whose Rect could not be read as four numbers fails the check instead of being
    // indexed out of range.
    if (p_rect.size() != 4)
        return false;
    const QRectF rect = QRectF(QPointF(p_rect[0], p_rect[1]), QPointF(p_rect[2], p_rect[3])).normalized();
    return std::abs(rect.left() - p_expected.left()) < 0.01 && std::abs(rect.right() - p_expected.right()) < 0.01 &&
           std::abs(rect.top() - p_expected.top()) < 0.01 && std::abs(rect.bottom() - p_expected.bottom()) < 0.01;
}

} // namespace

// The prefix tests call the static writer and parser on plain text and need no document. The
// gesture tests each open a fresh copy of stampsPdf(), select or fetch a stamp, drag it, and then
// compare its reports, matrix, handles and stream text. As no document is shared, an edit in one
// test cannot reach another; what they do share is the engine scope and the installed interaction
// creator.
class TstZoPDFCommentStampInteractable : public QObject
{
    Q_OBJECT

private:
    // A member, so the engine scope is built before the first slot runs and lasts until the test
    // object is destroyed.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        // Has to come before a fixture is opened, since the gesture tests cast the view's objects
        // to the stamp class and fail when the cast gives null.
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    void prefixIsWritten_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QString>("expected");
        QTest::newRow("placed unturned") << 200 << 100 << QTransform(1, 0, 0, 1, 300, 400)
                                         << "/XXZOPDF_StampInfo <</Width 200 /Height 100>> DP q 1 0 0 1 300 400 cm\n";
        // Whole numbers without decimals, negative zero as -0, any other value with all six.
        QTest::newRow("halves, whole numbers, negative zero")
            << -3 << 0 << QTransform(0.5, 2, -0.0, 0.70710678, 12.5, -3)
            << "/XXZOPDF_StampInfo <</Width -3 /Height 0>> DP q 0.500000 2 -0 0.707107 12.500000 -3 cm\n";
    }

    // Checks the writer against fixed text, then feeds its output to the parser, so the two cannot
    // drift apart in number format or spacing.
    void prefixIsWritten()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QTransform, transform);
        QFETCH(QString, expected);
        const QString prefix = ZoPDFCommentStampInteractable::stampPrefix(width, height, transform);
        QCOMPARE(prefix, expected);
        // And read back as it was written.
        ZoPDFStampInfo info;
        // A short drawing is added behind the prefix, so the parser has to stop by itself at the
        // end of the "cm" and not at the end of the text.
        QVERIFY(ZoPDFCommentStampInteractable::parseStampInfo(prefix + QStringLiteral("0 g\nQ"), info));
        QCOMPARE(info.width, width);
        QCOMPARE(info.height, height);
        QVERIFY(sameTransform(info.transform, transform));
        // The prefix ends in a line break and contentStart points at that break, directly behind
        // "cm", hence the minus one.
        QCOMPARE(info.contentStart, prefix.size() - 1);
    }

    // Rows that are expected to be read must all state a width of 200 and a height of 100, because
    // prefixIsRead() compares with those fixed numbers.
    void prefixIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("transform");
        QTest::newRow("as written") << QString::fromLatin1(PrefixLine + Drawing) << true << "1 0 0 1 300 400";
        // Width 200.9 is expected as 200: the fraction is cut off, not rounded. Numbers such as
        // "-.5", "5." and "+7" are valid PDF and must be taken, as must ">>DP" without a blank
        // between.
        QTest::newRow("blanks and line breaks between tokens, short numbers")
            << "  /XXZOPDF_StampInfo\n<<  /Width 200.9 /Height +100>>DP\nq -.5 5. 0 1 -0 +7 cm 0 g" << true
            << "-0.5 5 0 1 0 7";
        QTest::newRow("the tag is case-sensitive")
            << "/xxzopdf_stampinfo <</Width 200 /Height 100>> DP q 1 0 0 1 0 0 cm\n"
            << false << QString();
        QTest::newRow("a sign alone is no number")
            << "/XXZOPDF_StampInfo <</Width + /Height 100>> DP q 1 0 0 1 0 0 cm\n"
            << false << QString();
        // PDF numbers have no exponent form, so "1e3" must make the whole prefix unreadable
        // instead of being read as 1 or 1000.
        QTest::newRow("no exponents") << "/XXZOPDF_StampInfo <</Width 2 /Height 1>> DP q 1e3 0 0 1 0 0 cm\n"
                                      << false << QString();
        QTest::newRow("five numbers") << "/XXZOPDF_StampInfo <</Width 2 /Height 1>> DP q 1 0 0 1 0 cm\n"
                                      << false << QString();
        // The operator has to end after "cm". With "/F" stuck to it the text is not the prefix the
        // writer produces, and the row expects a refusal.
        QTest::newRow("cm glued to more")
            << "/XXZOPDF_StampInfo <</Width 2 /Height 1>> DP q 1 0 0 1 0 0 cm/F" << false << QString();
        QTest::newRow("a drawing without the prefix") << QString::fromLatin1(PlainDrawing) << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }

    void prefixIsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, transform);
        ZoPDFStampInfo info;
        QCOMPARE(ZoPDFCommentStampInteractable::parseStampInfo(text, info), read);
        // When the text is refused only the return value is checked; nothing is assumed about what
        // info then holds.
        if (read) {
            QCOMPARE(transformText(info.transform), transform);
            QCOMPARE(info.width, 200);
            QCOMPARE(info.height, 100);
            // contentStart has to lie right behind the operator, whatever blanks came before, so
            // the two characters in front of it must be "cm".
            QVERIFY(text.mid(info.contentStart - 2, 2) == QLatin1String("cm"));
        }
    }

    void moveByTenAndMinusFive()
    {
        ViewFixture fixture(stampsPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const FPDF_ZOANNOTATION annotation = annotationAt(fixture, PrefixedStamp);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, PrefixedStamp)));
        const auto stamp = managerOf(fixture)->current().dynamicCast<ZoPDFCommentStampInteractable>();
        QVERIFY(stamp);
        QCOMPARE(stamp->handles().size(), int(ZoPDFInteractable::GripCount));
        // The rotate grip stands above the middle of the top edge: x is the centre, 300, and y is
        // the edge at 450 plus 10.
        QCOMPARE(stamp->handles().at(ZoPDFInteractable::RotateGrip).pos, QPointF(300, 460));
        // Drops whatever selecting the stamp may have reported, so the counts below belong to the
        // drags alone.
        recorder->reports.clear();

        // The drag starts inside the box but away from its grips, so it moves the stamp. Positions
        // are page points with y upwards: the centre goes from 300, 400 to 310, 395.
        dragBy(fixture.view, QPointF(250, 380), QPointF(10, -5));
        QCOMPARE(recorder->reports.size(), 1);
        QCOMPARE(recorder->reports.first().kind, int(ZoPDFChangeReport::Modified));
        QCOMPARE(recorder->reports.first().aspects, int(ZoAnnotationReportExtraInfos::AppearanceChanged));
        QVERIFY(!ZoPDFAnnotationHelper::modificationDate(annotation).isEmpty());
        ZoPDFStampInfo info;
        QVERIFY(stamp->readStampInfo(info));
        QVERIFY2(sameTransform(info.transform, QTransform(1, 0, 0, 1, 310, 395)),
                 qPrintable(transformText(info.transform)));
        // Only the two translation numbers may differ from the original text. The drawing keeps
        // its own coordinates, which are relative to the centre.
        QCOMPARE(appearanceOf(annotation),
                 QString::fromLatin1("/XXZOPDF_StampInfo <</Width 200 /Height 100>> DP q 1 0 0 1 310 395 cm\n" +
                                     Drawing + "\nQ"));
        // The grips are on the new place.
        QCOMPARE(stamp->handles().at(0).pos, QPointF(210, 445));

        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const SavedAnnotation saved = savedAnnotations(path).at(PrefixedStamp);
        // The saved Rect must have followed the matrix: 200..400 by 350..450, moved by 10 and -5,
        // is 210..410 by 345..445. Other programs place the stamp by this entry.
        QVERIFY2(nearRect(saved.rect, QRectF(QPointF(210, 345), QPointF(410, 445))), saved.text.constData());
    }

    void turnedWithShiftThenEditedAgain()
    {
        ViewFixture fixture(stampsPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const FPDF_ZOANNOTATION annotation = annotationAt(fixture, PrefixedStamp);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, PrefixedStamp)));
        const auto stamp = managerOf(fixture)->current().dynamicCast<ZoPDFCommentStampInteractable>();
        QVERIFY(stamp);
        recorder->reports.clear();

        // Shift on the rotate grip, to the left of the centre: a quarter turn counter-clockwise
        // about the centre.
        dragBy(fixture.view, QPointF(300, 460), QPointF(-150, -55), Qt::ShiftModifier);
        // The grip was dropped at 150, 405, which seen from the centre is 178.1 degrees, while it
        // started at 90. The free turn would be 88.1 degrees, and Shift brings it to exactly 90.
        QCOMPARE(recorder->reports.size(), 1);
        ZoPDFStampInfo info;
        QVERIFY(stamp->readStampInfo(info));
        // A quarter turn sends the stamp's x axis to the page's y axis, hence 0 1 -1 0. The
        // translation stays at 300 400 because the centre is the pivot.
        QVERIFY2(sameTransform(info.transform, QTransform(0, 1, -1, 0, 300, 400)),
                 qPrintable(transformText(info.transform)));

        // Ctrl on a corner of the turned stamp keeps its ratio in its own axes: width and
        // height grow alike.
        const QPointF corner = stamp->handles().at(4).pos;
        // The drag is uneven on purpose: 30 one way and 10 the other would stretch the two sides
        // by different factors if the ratio were not kept.
        dragBy(fixture.view, corner, QPointF(30, 10), Qt::ControlModifier);
        QCOMPARE(recorder->reports.size(), 2);
        QVERIFY(stamp->readStampInfo(info));
        // The length of a matrix row is the scale along one of the stamp's own axes. On a turned
        // stamp m11 and m22 are near 0 and say nothing about its size.
        const double widthScale = std::hypot(info.transform.m11(), info.transform.m12());
        const double heightScale = std::hypot(info.transform.m21(), info.transform.m22());
        // The lower bound of 1.01 makes sure the stamp really grew; two unchanged scales would be
        // equal as well.
        QVERIFY2(widthScale > 1.01 && std::abs(widthScale - heightScale) < 1e-4,
                 qPrintable(transformText(info.transform)));

        // A third edit; the drawing is still the very same bytes, after one prefix line and
        // before one final "Q".
        dragBy(fixture.view, QPointF(300, 400), QPointF(-20, 15));
        QCOMPARE(recorder->reports.size(), 3);
        const QString text = appearanceOf(annotation);
        QCOMPARE(drawingOf(text), QString::fromLatin1(Drawing));
        // An edit has to replace the prefix, not wrap the old text in another one. Wrapping would
        // add a second closing "Q"; the lower-case "q" is not counted.
        QCOMPARE(text.count(QLatin1Char('Q')), 1);

        // Saved and opened again, it is read the same.
        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ViewFixture reopened(file.readAll(), QSize(700, 900));
        QVERIFY(reopened.isLoaded());
        const auto again = objectOf(reopened, PrefixedStamp).dynamicCast<ZoPDFCommentStampInteractable>();
        QVERIFY(again);
        ZoPDFStampInfo reread;
        QVERIFY(again->readStampInfo(reread));
        // info was last read before the third drag, so that move is added here. With QTransform
        // the left factor is applied first, which makes the translation a shift in page points and
        // not along the turned axes.
        QVERIFY(sameTransform(reread.transform, info.transform * QTransform::fromTranslate(-20, 15)));
        QCOMPARE(drawingOf(appearanceOf(annotationAt(reopened, PrefixedStamp))), QString::fromLatin1(Drawing));
    }

    // Without the prefix there is no matrix to change, so moves and resizes act on the
    // annotation's Rect and a turn has nothing to be stored in.
    void stampWithoutThePrefix()
    {
        ViewFixture fixture(stampsPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const FPDF_ZOANNOTATION annotation = annotationAt(fixture, PlainStamp);
        const QString drawing = appearanceOf(annotation);
        QCOMPARE(drawing, QString::fromLatin1(PlainDrawing));
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, PlainStamp)));
        const auto stamp = managerOf(fixture)->current().dynamicCast<ZoPDFCommentStampInteractable>();
        QVERIFY(stamp);
        // Starts as true so that the check below can pass only if stampCorners() sets it to false.
        bool hasInfo = true;
        // With no stamp info the corners fall back to the annotation's Rect.
        QCOMPARE(stamp->stampCorners(&hasInfo).boundingRect(), QRectF(QPointF(100, 600), QPointF(200, 650)));
        QVERIFY(!hasInfo);
        recorder->reports.clear();

        // Moved: its Rect follows.
        dragBy(fixture.view, QPointF(150, 625), QPointF(10, -5));
        QCOMPARE(recorder->reports.size(), 1);
        QCOMPARE(stamp->boundingRect(), QRectF(QPointF(110, 595), QPointF(210, 645)));
        // The rotate grip springs back; the Rect stays, dated and reported.
        const QPointF rotateGrip = stamp->handles().at(ZoPDFInteractable::RotateGrip).pos;
        dragBy(fixture.view, rotateGrip, QPointF(-80, -60), Qt::ShiftModifier);
        QCOMPARE(recorder->reports.size(), 2);
        QCOMPARE(stamp->boundingRect(), QRectF(QPointF(110, 595), QPointF(210, 645)));
        // The handles are asked for anew after the drag, so this compares the grip's present place
        // with the one it had before.
        QCOMPARE(stamp->handles().at(ZoPDFInteractable::RotateGrip).pos, rotateGrip);
        // Resized by a corner.
        dragBy(fixture.view, stamp->handles().at(4).pos, QPointF(40, -10));
        QCOMPARE(recorder->reports.size(), 3);
        // Handle 4 is the lower right corner: the right edge goes from 210 to 250 and the bottom
        // from 595 to 585, while the left and top edges stay put.
        QCOMPARE(stamp->boundingRect(), QRectF(QPointF(110, 585), QPointF(250, 645)));
        // Its drawing is never touched.
        QCOMPARE(appearanceOf(annotation), drawing);

        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ViewFixture reopened(file.readAll(), QSize(700, 900));
        QVERIFY(reopened.isLoaded());
        QCOMPARE(appearanceOf(annotationAt(reopened, PlainStamp)), drawing);
        QCOMPARE(objectOf(reopened, PlainStamp)->boundingRect(), QRectF(QPointF(110, 585), QPointF(250, 645)));
        // Drawn green where it now is (144 dpi), no longer where it was.
        const QString prefix = fixture.dir.filePath(QStringLiteral("drawn"));
        // With -singlefile the output name is the prefix plus ".png", without a page number, which
        // is the name opened below.
        QVERIFY(ZoTest::runProgram(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", path, prefix}) ==
                0);
        const QImage image(prefix + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const auto pixelAt = [&](double p_x, double p_y) {
            // At 144 dpi a point is two pixels, and image rows count downwards from the top of the
            // 792 point page. The page point 240, 600 becomes pixel 480, 384.
            return image.pixel(qRound(p_x * 2.0), qRound((792.0 - p_y) * 2.0));
        };
        // x 240 lies right of the old box, which ended at 200, and inside the new one.
        QCOMPARE(pixelAt(240, 600), qRgb(0, 255, 0));
        // 105, 640 was inside the old box but lies left of the new left edge at 110, so the white
        // page must show.
        QCOMPARE(pixelAt(105, 640), qRgb(255, 255, 255));
    }

    void stampOfNoWidthIsNotWritten()
    {
        ViewFixture fixture(stampsPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const FPDF_ZOANNOTATION annotation = annotationAt(fixture, EmptyStamp);
        const QString before = appearanceOf(annotation);
        const auto stamp = objectOf(fixture, EmptyStamp).dynamicCast<ZoPDFCommentStampInteractable>();
        QVERIFY(stamp);
        QVERIFY(managerOf(fixture)->select(stamp));
        recorder->reports.clear();
        // No transform maps the empty frame onto anything: nothing is written, so nothing is
        // dated or reported.
        stamp->prepareMove(fixture.view, QPointF(450, 650));
        // The move is driven through the stamp's own methods, in the order prepare, start, update,
        // finish, so the case does not depend on a mouse press finding a stamp without width.
        stamp->startMove(fixture.view, QPointF(450, 650));
        stamp->updateMove(fixture.view, QPointF(460, 645), QPointF(450, 650));
        stamp->finishMove(fixture.view, QPointF(460, 645), QPointF(450, 650));
        QVERIFY(recorder->reports.isEmpty());
        // The fixture gives this stamp no date, so an empty one here shows that finishMove() did
        // not touch the annotation.
        QVERIFY(ZoPDFAnnotationHelper::modificationDate(annotation).isEmpty());
        QCOMPARE(appearanceOf(annotation), before);
    }
};

ZO_TEST_MAIN(TstZoPDFCommentStampInteractable)
#include "tst_zopdfcommentstampinteractable.moc"
