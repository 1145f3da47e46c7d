// Comments under the hand tool: the formatting the ribbon reads and writes, and the pop-up a
// double click opens and closes; what is saved is read back with mutool and checked with qpdf.
#include "engine_ext/fpdf_zoannotap.h"
#include "interaction/zopdfcommentinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/interaction/linkstesthelpers.h"
#include "tests/support/zotestmain.h"
#include "view/zopdfinteractionfactory.h"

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
    refs += ZoTestPdfBuilder::ref(
        builder.addObject("<< /Type /Annot /Subtype /Text /Rect [400 700 420 720] /IRT " + ZoTestPdfBuilder::ref(objects.at(Note))
                          + " /State (Accepted) /StateModel (Review) /F 30 >>"));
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
    return FPDFZoAnnot_HasKey(p_annotation, ZOPDF_HAS_GENERATED_AP_KEY)
           && FPDFZoAnnot_HasGeneratedAP(p_fixture.view->pdfDocument()->engineDocument(), p_annotation);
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
            << "stroke #ff0000 of 7, fill #0000ff of 5, opacity 0.498039, width 3, dashes [4 2], ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("line with endings")
            << int(Line) << "stroke #0000ff of 6, fill type 1 of 5, opacity 1, width 2, dashes [], ends 2 4, icon 9 (n/a)";
        QTest::newRow("polygon: its LE is no line ending")
            << int(Polygon)
            << "stroke #00ff00 of 7, fill type 1 of 5, opacity 1, width 1, dashes [], ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("note") << int(Note)
                              << "stroke #ffff00 of 6, fill type 1 of 0, opacity 1, width 0 (n/a), dashes [] (n/a), "
                                 "ends 0 0 (n/a), icon "
                                     + QString::number(ZoPDFAnnotationHelper::noteIconIndex(QStringLiteral("Key")));
        QTest::newRow("highlight") << int(Highlight)
                                   << "stroke #ffff00 of 6, fill type 1 of 0, opacity 1, width 0 (n/a), dashes [] "
                                      "(n/a), ends 0 0 (n/a), icon 9 (n/a)";
        QTest::newRow("ink without border: no stroke")
            << int(BorderlessInk)
            << "stroke type 1 of 6, fill type 1 of 0, opacity 1, width 0, dashes [] (n/a), ends 0 0 (n/a), icon 9 (n/a)";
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
            const bool ok = recorder->reports.size() == 1
                            && recorder->reports.first().kind == ZoPDFChangeReport::Modified
                            && recorder->reports.first().aspects == ZoAnnotationReportExtraInfos::AppearanceChanged
                            && recorder->reports.first().annotations
                                   == QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(p_object->annotation(), 0)}
                            && !ZoPDFAnnotationHelper::modificationDate(p_object->annotation()).isEmpty()
                            && hasOurAppearance(fixture, p_object->annotation());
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
        QCOMPARE(square->strokeColor(), ZoPDFTypedColor(ZoPDFColorTypeGiven, ZoPDFAnnotationHelper::defaultColor(FPDF_ANNOT_SQUARE)));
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
        QCOMPARE(recorder->reports.at(1).annotations,
                 (QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(popup, 0)}));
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
