// Comments under the hand tool: the formatting the ribbon reads and writes, and the pop-up a
// double click opens and closes; what is saved is read back with mutool and checked with qpdf.
#include "engine_ext/fpdf_zoannotap.h"
#include "interaction/zopdfcommentinteractable.h"
#include "interaction/zopdfcommentlineinteractable.h"
#include "interaction/zopdfcommentsquareellipseinteractable.h"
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

// Page 0 (612 x 792), in Annots order.
enum FormattedComment
{
    DashedSquare = 0,
    Line = 1,
    Polygon = 2,
    Note = 3,
    Highlight = 4,
    BorderlessInk = 5,
    PolyLine = 6,
    BareCircle = 7,
    StateNote = 8
};

QByteArray formattedPdf()
{
    ZoTestPdfBuilder builder;
    QList<QByteArray> annotations{
        "/Subtype /Square /Rect [100 500 300 600] /C [1 0 0] /IC [0 0 1] /CA 0.5 /BS << /W 3 /S /D /D [4 2] >>",
        "/Subtype /Line /Rect [90 390 210 410] /L [100 400 200 400] /C [0 0 1] /LE [/Circle /OpenArrow] "
        "/BS << /W 2 >>",
        "/Subtype /Polygon /Rect [90 290 210 360] /Vertices [100 300 200 300 150 350] /C [0 1 0] "
        "/LE [/Square /Square] /BS << /W 1 >>",
        "/Subtype /Text /Rect [400 700 420 720] /Name /Key /C [1 1 0]",
        "/Subtype /Highlight /Rect [100 200 200 220] /QuadPoints [100 220 200 220 100 200 200 200] /C [1 1 0]",
        "/Subtype /Ink /Rect [300 300 400 400] /InkList [[310 310 350 380 390 320]] /C [0 0 0] /BS << /W 0 >>",
        "/Subtype /PolyLine /Rect [290 190 410 260] /Vertices [300 200 350 250 400 200] /C [1 0 1] "
        "/LE [/None /ClosedArrow] /BS << /W 1 >>",
        "/Subtype /Circle /Rect [450 500 550 560]",
    };
    QByteArray refs;
    QList<int> objects;
    for (const QByteArray &annotation : annotations) {
        objects << builder.addObject("<< /Type /Annot " + annotation + " /F 4 >>");
        refs += ZoTestPdfBuilder::ref(objects.last()) + ' ';
    }
    // A review-state note on the note: never an interactable of its own.
    refs += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot /Subtype /Text /Rect [400 700 420 720] /IRT " +
                                                    ZoTestPdfBuilder::ref(objects.at(Note)) +
                                                    " /State (Accepted) /StateModel (Review) /F 30 >>"));
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + refs + ']');
    return builder.build();
}

QString colorText(const ZoPDFTypedColor &p_color)
{
    return p_color.type == ZoPDFColorTypeGiven ? p_color.color.name() : QStringLiteral("type %1").arg(p_color.type);
}

// What the ribbon would show for the comment, on one line.
QString formatting(const ZoPDFCommentInteractable &p_comment)
{
    QStringList dashes;
    for (float dash : p_comment.dashPattern())
        dashes << QString::number(dash);
    return QStringLiteral("stroke %1 of %2, fill %3 of %4, opacity %5, width %6%7, dashes [%8]%9, ends %10 %11%12, "
                          "icon %13%14")
        .arg(colorText(p_comment.strokeColor()))
        .arg(p_comment.strokeColorPossibleTypes())
        .arg(colorText(p_comment.fillColor()))
        .arg(p_comment.fillColorPossibleTypes())
        .arg(p_comment.opacity())
        .arg(p_comment.strokeWidth())
        .arg(p_comment.isStrokeWidthAvailable() ? "" : " (n/a)")
        .arg(dashes.join(' '))
        .arg(p_comment.isDashPatternAvailable() ? "" : " (n/a)")
        .arg(p_comment.lineStartStyle())
        .arg(p_comment.lineEndStyle())
        .arg(p_comment.hasLineEndings() ? "" : " (n/a)")
        .arg(p_comment.icon())
        .arg(p_comment.isIconAvailable() ? "" : " (n/a)");
}

bool hasOurAppearance(const ViewFixture &p_fixture, FPDF_ZOANNOTATION p_annotation)
{
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    return FPDFZoAnnot_HasKey(p_annotation, ZOPDF_HAS_GENERATED_AP_KEY) &&
           FPDFZoAnnot_HasGeneratedAP(p_fixture.view->pdfDocument()->engineDocument(), p_annotation);
}

// Page 0 (612 x 792) of comments to move and reshape, in Annots order; red strokes, blue fills.
enum ShapedComment
{
    MovedNote = 0,
    MovedLine = 1,
    FilledSquare = 2,
    FilledCircle = 3,
    FilledPolygon = 4,
    OpenPolyLine = 5,
    InkStroke = 6,
    MarkedText = 7,
    FlatSquare = 8
};

QByteArray shapesPdf(const QByteArray &p_mediaBox = "[0 0 612 792]")
{
    ZoTestPdfBuilder builder;
    const QList<QByteArray> annotations{
        "/Subtype /Text /Rect [400 700 420 720] /C [1 0 0]",
        "/Subtype /Line /Rect [90 390 210 410] /L [100 400 200 400] /C [1 0 0] /BS << /W 2 >>",
        "/Subtype /Square /Rect [100 500 300 600] /C [1 0 0] /IC [0 0 1] /BS << /W 2 >>",
        "/Subtype /Circle /Rect [350 500 450 560] /C [1 0 0] /IC [0 0 1] /BS << /W 2 >>",
        "/Subtype /Polygon /Rect [90 290 210 360] /Vertices [100 300 200 300 150 350] /C [1 0 0] /IC [0 0 1] "
        "/BS << /W 2 >>",
        "/Subtype /PolyLine /Rect [290 190 410 260] /Vertices [300 200 350 250 400 200] /C [1 0 0] /BS << /W 2 >>",
        "/Subtype /Ink /Rect [300 300 400 400] /InkList [[310 310 350 380 390 320]] /C [1 0 0] /BS << /W 2 >>",
        "/Subtype /Highlight /Rect [100 200 200 220] /QuadPoints [100 220 200 220 100 200 200 200] /C [1 1 0]",
        "/Subtype /Square /Rect [450 650 550 650] /C [1 0 0] /BS << /W 2 >>",
    };
    QByteArray refs;
    for (const QByteArray &annotation : annotations)
        refs += ZoTestPdfBuilder::ref(builder.addObject("<< /Type /Annot " + annotation + " /F 4 >>")) + ' ';
    builder.addPage("/MediaBox " + p_mediaBox + " /Annots [" + refs + ']');
    return builder.build();
}

// The page as pdftoppm draws it at 144 dpi, for pixel checks at page points.
QImage drawnPage(const QString &p_path, const QString &p_dir)
{
    const QString prefix = QDir(p_dir).filePath(QStringLiteral("drawn"));
    if (ZoTest::runProgram(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", p_path, prefix}) != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// Whether anything is drawn within a pixel of the page point (page height 792).
bool drawnAt(const QImage &p_image, const QPointF &p_point)
{
    const QPoint centre(qRound(p_point.x() * 2.0), qRound((792.0 - p_point.y()) * 2.0));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            if (p_image.valid(at) && p_image.pixel(at) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

QVector<double> shifted(QVector<double> p_numbers, const QPointF &p_by)
{
    for (int i = 0; i < p_numbers.size(); ++i)
        p_numbers[i] += i % 2 ? p_by.y() : p_by.x();
    return p_numbers;
}

bool near(const QVector<double> &p_a, const QVector<double> &p_b)
{
    if (p_a.size() != p_b.size())
        return false;
    for (int i = 0; i < p_a.size(); ++i) {
        if (!(std::abs(p_a[i] - p_b[i]) < 0.01))
            return false;
    }
    return true;
}

QString numbersText(const QVector<double> &p_numbers)
{
    QStringList parts;
    for (double number : p_numbers)
        parts << QString::number(number);
    return parts.join(' ');
}

} // namespace

class TstZoPDFCommentInteractable : public QObject
{
    Q_OBJECT

private:
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.started);
        ZoPDFInteractionCreator::install();
    }

    void cleanupTestCase() { ZoPDFInteractionFactory::setCreator({}); }

    void formattingIsRead_data()
    {
        QTest::addColumn<int>("comment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dashed, filled, translucent square")
            << int(DashedSquare)
            << "stroke #ff0000 of 7, fill #0000ff of 5, opacity 0.498039, width 3, dashes [4 2], ends 0 0 (n/a), icon "
               "9 (n/a)";
        QTest::newRow("line with endings")
            << int(Line)
            << "stroke #0000ff of 6, fill type 1 of 5, opacity 1, width 2, dashes [], ends 2 4, icon 9 (n/a)";
        QTest::newRow("polygon: its LE is no line ending")
            << int(Polygon)
            << "stroke #00ff00 of 7, fill type 1 of 5, opacity 1, width 1, dashes [], ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("note") << int(Note)
                              << "stroke #ffff00 of 6, fill type 1 of 0, opacity 1, width 0 (n/a), dashes [] (n/a), "
                                 "ends 0 0 (n/a), icon " +
                                     QString::number(ZoPDFAnnotationHelper::noteIconIndex(QStringLiteral("Key")));
        QTest::newRow("highlight") << int(Highlight)
                                   << "stroke #ffff00 of 6, fill type 1 of 0, opacity 1, width 0 (n/a), dashes [] "
                                      "(n/a), ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("ink without border: no stroke") << int(BorderlessInk)
                                                       << "stroke type 1 of 6, fill type 1 of 0, opacity 1, width 0, "
                                                          "dashes [] (n/a), ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("polyline") << int(PolyLine)
                                  << "stroke #ff00ff of 6, fill type 1 of 5, opacity 1, width 1, dashes [], ends 0 5, "
                                     "icon 9 (n/a)";
        QTest::newRow("circle without colour or border")
            << int(BareCircle)
            << "stroke type 1 of 7, fill type 1 of 5, opacity 1, width 0, dashes [], ends 0 0 (n/a), icon 9 (n/a)";
    }

    void formattingIsRead()
    {
        QFETCH(int, comment);
        QFETCH(QString, expected);
        ViewFixture fixture(formattedPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        const auto object = objectOf(fixture, comment).dynamicCast<ZoPDFCommentInteractable>();
        QVERIFY(object);
        QCOMPARE(formatting(*object), expected);
        QVERIFY(object->isSelectable() && object->isMultiSelectable() && !object->isActivatable(false));
    }

    void reviewStateNoteHasNoInteractable()
    {
        ViewFixture fixture(formattedPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        QVERIFY(annotationAt(fixture, StateNote));
        QVERIFY(!objectOf(fixture, StateNote));
    }

    void formattingIsWritten()
    {
        ViewFixture fixture(formattedPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const auto square = objectOf(fixture, DashedSquare).dynamicCast<ZoPDFCommentInteractable>();
        const auto line = objectOf(fixture, Line).dynamicCast<ZoPDFCommentInteractable>();
        const auto polyLine = objectOf(fixture, PolyLine).dynamicCast<ZoPDFCommentInteractable>();
        const auto note = objectOf(fixture, Note).dynamicCast<ZoPDFCommentInteractable>();
        const auto highlight = objectOf(fixture, Highlight).dynamicCast<ZoPDFCommentInteractable>();
        QVERIFY(square && line && polyLine && note && highlight);

        // Every change is dated, drawn by us and reported once as an appearance change.
        const auto changed = [&](const QSharedPointer<ZoPDFCommentInteractable> &p_object) {
            const bool ok = recorder->reports.size() == 1 &&
                            recorder->reports.first().kind == ZoPDFChangeReport::Modified &&
                            recorder->reports.first().aspects == ZoAnnotationReportExtraInfos::AppearanceChanged &&
                            recorder->reports.first().annotations ==
                                QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(p_object->annotation(), 0)} &&
                            !ZoPDFAnnotationHelper::modificationDate(p_object->annotation()).isEmpty() &&
                            hasOurAppearance(fixture, p_object->annotation());
            recorder->reports.clear();
            return ok;
        };

        // No stroke colour is no border; a colour again gives a border of 2.
        square->setStrokeColor(ZoPDFColorTypeNone, Qt::black, false);
        QVERIFY(changed(square));
        QCOMPARE(square->strokeWidth(), 0.0);
        QCOMPARE(square->strokeColor(), ZoPDFTypedColor());
        QCOMPARE(square->effectiveStrokeColor().alpha(), 0);
        square->setStrokeColor(ZoPDFColorTypeAutomatic, Qt::red, true);
        QVERIFY(changed(square));
        QCOMPARE(square->strokeWidth(), 2.0);
        QCOMPARE(square->strokeColor(),
                 ZoPDFTypedColor(ZoPDFColorTypeGiven, ZoPDFAnnotationHelper::defaultColor(FPDF_ANNOT_SQUARE)));
        // One opacity serves stroke and fill; out-of-range values are clamped.
        square->setOpacity(0.25);
        QVERIFY(changed(square));
        QCOMPARE(square->effectiveStrokeColor().alpha(), 63);
        QCOMPARE(square->effectiveFillColor().alpha(), 63);
        square->setOpacity(7.0);
        QVERIFY(changed(square));
        QCOMPARE(square->opacity(), 1.0);
        // A dash pattern of one entry is a solid border.
        square->setDashPattern({5.0f});
        QVERIFY(changed(square));
        QVERIFY(square->dashPattern().isEmpty());
        square->setDashPattern({6.0f, 3.0f});
        QVERIFY(changed(square));
        QCOMPARE(square->dashPattern(), QVector<float>({6.0f, 3.0f}));
        square->setFillColor(ZoPDFColorTypeNone, Qt::black, false);
        QVERIFY(changed(square));
        QCOMPARE(square->fillColor().type, int(ZoPDFColorTypeNone));
        square->setFillColor(ZoPDFColorTypeAutomatic, Qt::black, true);
        QVERIFY(changed(square));
        QCOMPARE(square->fillColor(), ZoPDFTypedColor(ZoPDFColorTypeGiven, QColor(Qt::white)));
        square->setStrokeWidth(-4.0);
        QVERIFY(changed(square));
        QCOMPARE(square->strokeWidth(), 0.0);
        // Types outside None, Automatic and Color change nothing.
        square->setStrokeColor(8, Qt::green, false);
        square->setFillColor(0, Qt::green, false);
        QVERIFY(recorder->reports.isEmpty());

        line->setLineEndStyle(FPDFZOANNOT_LE_SLASH);
        QVERIFY(changed(line));
        QCOMPARE(line->lineStartStyle(), FPDFZOANNOT_LE_CIRCLE);
        QCOMPARE(line->lineEndStyle(), FPDFZOANNOT_LE_SLASH);
        polyLine->setLineStartStyle(FPDFZOANNOT_LE_DIAMOND);
        QVERIFY(changed(polyLine));
        QCOMPARE(polyLine->lineStartStyle(), FPDFZOANNOT_LE_DIAMOND);
        QCOMPARE(polyLine->lineEndStyle(), FPDFZOANNOT_LE_CLOSEDARROW);
        note->setIcon(ZoPDFAnnotationHelper::noteIconIndex(QStringLiteral("Help")));
        QVERIFY(changed(note));
        QCOMPARE(note->icon(), ZoPDFAnnotationHelper::noteIconIndex(QStringLiteral("Help")));
        // Kinds without line endings or icons are left alone.
        highlight->setLineEndStyle(FPDFZOANNOT_LE_SLASH);
        highlight->setIcon(2);
        QVERIFY(recorder->reports.isEmpty());
        highlight->setStrokeColor(ZoPDFColorTypeGiven, QColor(0, 255, 0), false);
        QVERIFY(changed(highlight));

        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const QList<SavedAnnotation> saved = savedAnnotations(path);
        QCOMPARE(saved.size(), 9);
        const QByteArray &savedSquare = saved.at(DashedSquare).text;
        QVERIFY2(savedSquare.contains("/D[6 3]") && savedSquare.contains("/W 0") && !savedSquare.contains("/IC[0 0 1]"),
                 savedSquare.constData());
        QVERIFY2(saved.at(Line).text.contains("/LE[/Circle/Slash]"), saved.at(Line).text.constData());
        QVERIFY2(saved.at(Note).text.contains("/Name/Help"), saved.at(Note).text.constData());
    }

    void moveEveryKind_data()
    {
        // The comment, where it is pressed, the key whose numbers move, a point drawn only
        // after the move and one drawn only before it (page space).
        QTest::addColumn<int>("comment");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QPointF>("drawnAfter");
        QTest::addColumn<QPointF>("drawnBefore");
        QTest::newRow("note") << int(MovedNote) << QPointF(410, 710) << QByteArray("Rect") << QPointF(425, 705)
                              << QPointF(405, 712);
        QTest::newRow("line") << int(MovedLine) << QPointF(130, 400) << QByteArray("L") << QPointF(208, 395)
                              << QPointF(104, 400);
        QTest::newRow("rectangle") << int(FilledSquare) << QPointF(150, 540) << QByteArray("Rect") << QPointF(306, 520)
                                   << QPointF(104, 597);
        QTest::newRow("ellipse") << int(FilledCircle) << QPointF(400, 530) << QByteArray("Rect") << QPointF(459, 525)
                                 << QPointF(352, 530);
        QTest::newRow("polygon") << int(FilledPolygon) << QPointF(150, 315) << QByteArray("Vertices")
                                 << QPointF(208, 296) << QPointF(104, 302);
        QTest::newRow("polyline") << int(OpenPolyLine) << QPointF(325, 225) << QByteArray("Vertices")
                                  << QPointF(405, 200) << QPointF(303, 203);
        QTest::newRow("ink") << int(InkStroke) << QPointF(330, 345) << QByteArray("InkList") << QPointF(396, 321)
                             << QPointF(312, 313);
    }

    void moveEveryKind()
    {
        QFETCH(int, comment);
        QFETCH(QPointF, press);
        QFETCH(QByteArray, key);
        QFETCH(QPointF, drawnAfter);
        QFETCH(QPointF, drawnBefore);
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        const QString before = fixture.dir.filePath(QStringLiteral("before.pdf"));
        QVERIFY(saveChecked(fixture, before));
        const QVector<double> old = numbersAfter(savedAnnotations(before).at(comment).text, key);
        QVERIFY(!old.isEmpty());
        const FPDF_ZOANNOTATION annotation = annotationAt(fixture, comment);
        QVERIFY(ZoPDFAnnotationHelper::modificationDate(annotation).isEmpty());
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, comment)));
        recorder->reports.clear();

        const QPointF by(10, -5);
        dragBy(fixture.view, press, by);
        QCOMPARE(recorder->reports.size(), 1);
        QCOMPARE(recorder->reports.first().kind, int(ZoPDFChangeReport::Modified));
        QCOMPARE(recorder->reports.first().aspects, int(ZoAnnotationReportExtraInfos::AppearanceChanged));
        QCOMPARE(recorder->reports.first().annotations,
                 (QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(annotation, 0)}));
        QVERIFY(!ZoPDFAnnotationHelper::modificationDate(annotation).isEmpty());
        QVERIFY(hasOurAppearance(fixture, annotation));

        const QString after = fixture.dir.filePath(QStringLiteral("after.pdf"));
        QVERIFY(saveChecked(fixture, after));
        const SavedAnnotation saved = savedAnnotations(after).at(comment);
        const QVector<double> moved = numbersAfter(saved.text, key);
        QVERIFY2(near(moved, shifted(old, by)), qPrintable(numbersText(old) + " -> " + numbersText(moved)));
        QVERIFY2(saved.text.contains("/M("), saved.text.constData());
        const QImage image = drawnPage(after, fixture.dir.path());
        QVERIFY(!image.isNull());
        QVERIFY(drawnAt(image, drawnAfter));
        QVERIFY(!drawnAt(image, drawnBefore));
        const QImage earlier = drawnPage(before, fixture.dir.path());
        QVERIFY(!drawnAt(earlier, drawnAfter));
        QVERIFY(drawnAt(earlier, drawnBefore));
    }

    void inkPreviewFollowsTheMove()
    {
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, InkStroke)));
        // Pressed on the stroke and held 40 units to the right: the strokes show dotted black
        // there, while the document still has them where they were.
        const QPointF from = toView(fixture.view, QPointF(330, 345)).toPoint();
        const QPointF to = from + QPointF(40, 0);
        send(fixture.view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(fixture.view, QEvent::MouseMove, from + QPointF(20, 0), Qt::NoButton, Qt::NoModifier, Qt::LeftButton);
        send(fixture.view, QEvent::MouseMove, to, Qt::NoButton, Qt::NoModifier, Qt::LeftButton);
        QVERIFY(managerOf(fixture)->current()->isMoving());
        const QImage image = fixture.grab();
        // The middle of the shifted first segment, (370, 345), is nowhere near the red stroke.
        int black = 0;
        const QPoint centre = toView(fixture.view, QPointF(370, 345)).toPoint();
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const QColor color = image.pixelColor(centre + QPoint(dx, dy));
                // Dark and grey: the dotted pen, smoothed along the slope.
                black += color.red() < 170 && std::abs(color.red() - color.green()) < 30 &&
                         std::abs(color.red() - color.blue()) < 30;
            }
        }
        QVERIFY(black > 0);
        const QRectF before = objectOf(fixture, InkStroke)->boundingRect();
        send(fixture.view, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        const QRectF moved = objectOf(fixture, InkStroke)->boundingRect();
        QVERIFY2(std::abs(moved.left() - before.left() - 40.0) < 0.01, qPrintable(QString::number(moved.left())));
    }

    void textMarkupStaysOnItsText()
    {
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, MarkedText)));
        QVERIFY(!managerOf(fixture)->current()->isMovable());
        recorder->reports.clear();
        dragBy(fixture.view, QPointF(150, 210), QPointF(30, -30));
        QVERIFY(recorder->reports.isEmpty());
        QCOMPARE(objectOf(fixture, MarkedText)->boundingRect(), QRectF(QPointF(100, 200), QPointF(200, 220)));
    }

    void resizeRectangle_data()
    {
        // The grip dragged (0 lower left ... 4 upper right, counter-clockwise), by how much,
        // with which keys, and the Rect expected (left, bottom, right, top).
        QTest::addColumn<int>("grip");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRectF>("expected");
        const QRectF old(QPointF(100, 500), QPointF(300, 600));
        QTest::newRow("free corner") << 4 << QPointF(60, 20) << int(Qt::NoModifier)
                                     << QRectF(QPointF(100, 500), QPointF(360, 620));
        QTest::newRow("Ctrl on a corner keeps 2:1")
            << 4 << QPointF(60, 20) << int(Qt::ControlModifier) << QRectF(QPointF(100, 500), QPointF(340, 620));
        QTest::newRow("Shift alone makes a square")
            << 4 << QPointF(60, 20) << int(Qt::ShiftModifier) << QRectF(QPointF(100, 500), QPointF(220, 620));
        QTest::newRow("Ctrl and Shift keep the ratio")
            << 4 << QPointF(60, 20) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << QRectF(QPointF(100, 500), QPointF(340, 620));
        QTest::newRow("free edge moves only that edge")
            << 3 << QPointF(40, 30) << int(Qt::NoModifier) << QRectF(QPointF(100, 500), QPointF(340, 600));
        // The other axis follows, centred on the middle of the edge as it was.
        QTest::newRow("Shift on an edge")
            << 3 << QPointF(40, 30) << int(Qt::ShiftModifier) << QRectF(QPointF(100, 430), QPointF(340, 670));
        QTest::newRow("Ctrl on the upper edge")
            << 5 << QPointF(-20, 50) << int(Qt::ControlModifier) << QRectF(QPointF(50, 500), QPointF(350, 650));
    }

    void resizeRectangle()
    {
        QFETCH(int, grip);
        QFETCH(QPointF, by);
        QFETCH(int, modifiers);
        QFETCH(QRectF, expected);
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, FilledSquare)));
        const auto square = managerOf(fixture)->current().dynamicCast<ZoPDFCommentSquareEllipseInteractable>();
        QVERIFY(square);
        QCOMPARE(square->handles().size(), 8);
        recorder->reports.clear();
        dragBy(fixture.view, square->handles().at(grip).pos, by, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(recorder->reports.size(), 1);
        QCOMPARE(recorder->reports.first().kind, int(ZoPDFChangeReport::Modified));
        const QRectF rect = square->boundingRect();
        QVERIFY2(
            near({rect.left(), rect.top(), rect.right(), rect.bottom()},
                 {expected.left(), expected.top(), expected.right(), expected.bottom()}),
            qPrintable(
                QStringLiteral("%1 %2 %3 %4").arg(rect.left()).arg(rect.top()).arg(rect.right()).arg(rect.bottom())));
        // The grips follow the new Rect.
        QCOMPARE(square->handles().at(4).pos, rect.bottomRight());
    }

    void flatRectangleResizedWithCtrl_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<int>("modifiers");
        // Of the grips that share a place the first is taken: 0 and 2 are corners, 1 an edge.
        QTest::newRow("corner, Ctrl") << 2 << int(Qt::ControlModifier);
        QTest::newRow("corner, Ctrl and Shift") << 0 << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("edge, Ctrl") << 1 << int(Qt::ControlModifier);
        QTest::newRow("edge, Ctrl and Shift") << 1 << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void flatRectangleResizedWithCtrl()
    {
        QFETCH(int, grip);
        QFETCH(int, modifiers);
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, FlatSquare)));
        const auto square = managerOf(fixture)->current().dynamicCast<ZoPDFCommentSquareEllipseInteractable>();
        QVERIFY(square);
        dragBy(fixture.view, square->handles().at(grip).pos, QPointF(30, 40), Qt::KeyboardModifiers(modifiers));
        // No ratio to keep: the comment keeps its shape rather than taking infinite numbers.
        QCOMPARE(square->boundingRect(), QRectF(QPointF(450, 650), QPointF(550, 650)));
        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const SavedAnnotation saved = savedAnnotations(path).at(FlatSquare);
        QCOMPARE(saved.rect.size(), 4);
        for (const QByteArray &token : saved.text.split(' ')) {
            QVERIFY2(!token.contains("nan") && !token.contains("inf"), saved.text.constData());
        }
        for (double number : saved.rect)
            QVERIFY(std::isfinite(number));
    }

    void lineSnapsWithShift_data()
    {
        // The angle of the dragged end about the fixed one, in degrees, and where it snaps.
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("snapped");
        QTest::newRow("30 gives 45") << 30.0 << 45.0;
        QTest::newRow("22.5 gives 45: a half goes up") << 22.5 << 45.0;
        QTest::newRow("20 gives 0") << 20.0 << 0.0;
        QTest::newRow("100 gives 90") << 100.0 << 90.0;
        QTest::newRow("-160 gives -180") << -160.0 << -180.0;
        QTest::newRow("-112.5 gives -90") << -112.5 << -90.0;
    }

    void lineSnapsWithShift()
    {
        QFETCH(double, angle);
        QFETCH(double, snapped);
        const QPointF fixed(100, 400);
        const double length = 50.0;
        const QPointF end =
            fixed + length * QPointF(std::cos(qDegreesToRadians(angle)), std::sin(qDegreesToRadians(angle)));
        const QPointF result = ZoPDFCommentLineInteractable::snapped(fixed, end);
        const QPointF v = result - fixed;
        QVERIFY(std::abs(std::hypot(v.x(), v.y()) - length) < 1e-9);
        const double got = qRadiansToDegrees(std::atan2(v.y(), v.x()));
        QVERIFY2(std::abs(std::remainder(got - snapped, 360.0)) < 1e-9, qPrintable(QString::number(got)));
    }

    void lineEndDraggedWithShift()
    {
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, MovedLine)));
        const auto line = managerOf(fixture)->current().dynamicCast<ZoPDFCommentLineInteractable>();
        QVERIFY(line);
        QCOMPARE(line->handles().size(), 2);
        recorder->reports.clear();
        // The end (200, 400) dragged to (187, 458), 34 degrees from the start (100, 400):
        // Shift makes it 45, as far from the start as the mouse.
        dragBy(fixture.view, QPointF(200, 400), QPointF(-13, 58), Qt::ShiftModifier);
        QCOMPARE(recorder->reports.size(), 1);
        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const QVector<double> l = numbersAfter(savedAnnotations(path).at(MovedLine).text, "L");
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0], 100.0);
        QCOMPARE(l[1], 400.0);
        const double length = std::hypot(87.0, 58.0);
        QVERIFY2(std::abs(l[2] - 100.0 - length / std::sqrt(2.0)) < 0.01 &&
                     std::abs(l[3] - 400.0 - length / std::sqrt(2.0)) < 0.01,
                 qPrintable(numbersText(l)));
    }

    void polygonVertexDragged()
    {
        ViewFixture fixture(shapesPdf(), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        QVERIFY(managerOf(fixture)->select(objectOf(fixture, FilledPolygon)));
        QCOMPARE(managerOf(fixture)->current()->handles().size(), 3);
        recorder->reports.clear();
        dragBy(fixture.view, QPointF(150, 350), QPointF(20, 30));
        QCOMPARE(recorder->reports.size(), 1);
        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const SavedAnnotation saved = savedAnnotations(path).at(FilledPolygon);
        QVERIFY(near(numbersAfter(saved.text, "Vertices"), {100, 300, 200, 300, 170, 380}));
        // The Rect grows with the shape.
        QVERIFY(saved.rect.size() == 4 && saved.rect[3] >= 380.0);
    }

    void noteStopsAtThePageEdgeInkFollows()
    {
        // A page whose box starts at (100, 100); its top edge is y = 892.
        ViewFixture fixture(shapesPdf("[100 100 712 892]"), QSize(700, 900));
        QVERIFY(fixture.isLoaded());
        QVERIFY(pixelPerPoint(fixture));
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager->select(objectOf(fixture, MovedNote)));
        QVERIFY(manager->select(objectOf(fixture, InkStroke)));
        QCOMPARE(manager->selection().size(), 2);
        const QRectF note = objectOf(fixture, MovedNote)->boundingRect();
        const QRectF ink = objectOf(fixture, InkStroke)->boundingRect();
        // Up by 200: the note's top may rise by 172 only.
        dragBy(fixture.view, QPointF(330, 345), QPointF(0, 200));
        const QRectF movedNote = objectOf(fixture, MovedNote)->boundingRect();
        const QRectF movedInk = objectOf(fixture, InkStroke)->boundingRect();
        QVERIFY2(std::abs(movedNote.bottom() - 892.0) < 0.01, qPrintable(QString::number(movedNote.bottom())));
        QCOMPARE(movedNote.left(), note.left());
        QVERIFY2(std::abs(movedInk.top() - (ink.top() + 200.0)) < 0.01, qPrintable(QString::number(movedInk.top())));
    }

    void doubleClickOpensAndClosesThePopup()
    {
        ViewFixture fixture(formattedPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        FPDF_DOCUMENT document = fixture.view->pdfDocument()->engineDocument();
        const FPDF_ZOANNOTATION square = annotationAt(fixture, DashedSquare);
        QVERIFY(!ZoPDFAnnotationHelper::popupOfAnnotation(document, 0, square));
        QVERIFY(manager->select(objectOf(fixture, DashedSquare)));
        fixture.view->pdfDocument()->setModified(false);
        recorder->reports.clear();

        const QPointF at = toView(fixture.view, QPointF(200, 550));
        send(fixture.view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        const FPDF_ZOANNOTATION popup = ZoPDFAnnotationHelper::popupOfAnnotation(document, 0, square);
        QVERIFY(popup);
        // The comment changed (its pop-up link), then the pop-up was created.
        QCOMPARE(recorder->reports.size(), 2);
        QCOMPARE(recorder->reports.at(0).kind, int(ZoPDFChangeReport::Modified));
        QCOMPARE(recorder->reports.at(0).annotations.first().first, square);
        QCOMPARE(recorder->reports.at(1).kind, int(ZoPDFChangeReport::Created));
        QCOMPARE(recorder->reports.at(1).annotations, (QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(popup, 0)}));
        QVERIFY(fixture.view->pdfDocument()->isModified());
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(FPDFZoAnnot_GetOpen(popup), 1);
        }

        // The second double click closes it, with no report, and marks the document again.
        fixture.view->pdfDocument()->setModified(false);
        recorder->reports.clear();
        send(fixture.view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        QVERIFY(recorder->reports.isEmpty());
        QVERIFY(fixture.view->pdfDocument()->isModified());
        QCOMPARE(ZoPDFAnnotationHelper::popupOfAnnotation(document, 0, square), popup);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QCOMPARE(FPDFZoAnnot_GetOpen(popup), 0);
        }

        // Only the current comment, only the left button.
        send(fixture.view, QEvent::MouseButtonDblClick, at, Qt::RightButton);
        manager->deselectAll();
        send(fixture.view, QEvent::MouseButtonDblClick, toView(fixture.view, QPointF(40, 40)), Qt::LeftButton);
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFZoAnnot_GetOpen(popup), 0);
    }
};

ZO_TEST_MAIN(TstZoPDFCommentInteractable)
#include "tst_zopdfcommentinteractable.moc"
