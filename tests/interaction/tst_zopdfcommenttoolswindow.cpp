// The comment drawing tools on a shown view, driven by mouse and key events: what each makes
// in the document (read back by mutool and qpdf from the saved file), that every point stays
// on the page, the eraser's cuts, and the hand-over to the hand tool with the new comment
// announced and selected.
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/tools/zopdfcommentinktool.h"
#include "interaction/tools/zopdfcommentlinetool.h"
#include "interaction/tools/zopdfcommentpolytool.h"
#include "interaction/tools/zopdfcommentsquareellipsetool.h"
#include "interaction/tools/zopdfcommenttextnotetool.h"
#include "interaction/tools/zopdfcommenttoolformatting.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdflibrary.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestpdfbuilder.h"
#include "tests/support/zotestsupport.h"
#include "tests/view/viewtesthelpers.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfinteractionfactory.h"
#include "view/zopdftoolmanager.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtTest>

using namespace ZoViewTest;

namespace {

// The real interaction manager, with every report it hears written down: "kind tool-id
// change-kind".
class ListeningManager : public ZoPDFInteractionManager
{
public:
    using ZoPDFInteractionManager::ZoPDFInteractionManager;

    // Each report is written down before the base class handles it, so the list keeps the order of
    // arrival even if that handling raises further reports.
    void onChangeReport(const ZoPDFChangeReport &p_report) override
    {
        reports << QStringLiteral("%1 %2 %3")
                       .arg(p_report.source().kind())
                       .arg(p_report.source().id())
                       .arg(p_report.changeKind());
        ZoPDFInteractionManager::onChangeReport(p_report);
    }

    // The list grows over the whole life of the fixture. A test that looks at only part of its
    // events has to clear it first, as the eraser test does.
    QStringList reports;
};

// A page of 300 by 400 units that is shown turned by a quarter, so 400 wide and 300 high.
// Annotation coordinates still use the unturned 300 by 400 box.
QByteArray rotatedPagePdf()
{
    ZoTestPdfBuilder builder;
    builder.addPage("/MediaBox [0 0 300 400] /Rotate 90", "0 0 1 rg 20 20 40 40 re f");
    return builder.build();
}

struct ToolFixture
{
    // When the document does not load, the constructor stops early and leaves manager and
    // formatting null. Each test therefore checks view.isLoaded() before it uses anything else.
    explicit ToolFixture(const QByteArray &p_pdf = markedPagesPdf(1)) : view(p_pdf, QSize(500, 500))
    {
        if (!view.isLoaded())
            return;
        view.view->setViewMode(1);
        manager = new ListeningManager(view.documentView.get());
        view.documentView->setInteractionManager(manager);
        // The cast gives null if the tool manager keeps another type of formatting under this key.
        // Only the test of the turned page reads the pointer.
        formatting =
            dynamic_cast<ZoPDFCommentToolFormatting *>(tools()->toolFormatting(ZoPDFToolManager::CommentFormattingKey));
    }

    ZoPDFToolManager *tools() const { return view.documentView->toolManager(); }
    FPDF_DOCUMENT document() const { return view.view->pdfDocument()->engineDocument(); }

    // View pixels of a page point.
    QPointF at(double p_x, double p_y, int p_page = 0) const
    {
        // The tools' own mapping is used, so tests can speak in page units whatever the zoom,
        // margins or rotation. Points outside the page are mapped too, which the clamping tests
        // rely on.
        return ZoPDFCommentTool::viewPoint(view.view, p_page, QPointF(p_x, p_y));
    }

    void mouse(QEvent::Type p_type, const QPointF &p_at, Qt::MouseButton p_button, Qt::MouseButtons p_held,
               Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        // p_button is the button that changed and p_held the state after the change: a press
        // includes its button in p_held, a release leaves it out, and a move passes NoButton. The
        // local position keeps its fractions; only the global one is rounded.
        QMouseEvent event(p_type, p_at, view.view->mapToGlobal(p_at.toPoint()), p_button, p_held, p_modifiers);
        // sendEvent delivers at once and returns after the view has handled the event, so a test
        // can check the result on its next line.
        QApplication::sendEvent(view.view, &event);
    }
    // A left-button drag through the points, one move per point.
    void drag(const QVector<QPointF> &p_points, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier)
    {
        // The list must hold at least one point, since first() and last() are read without a
        // check. The release repeats the last point, so two equal points give a press, a move of
        // no distance and a release.
        mouse(QEvent::MouseButtonPress, p_points.first(), Qt::LeftButton, Qt::LeftButton, p_modifiers);
        for (const QPointF &point : p_points.mid(1))
            mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, p_modifiers);
        mouse(QEvent::MouseButtonRelease, p_points.last(), Qt::LeftButton, Qt::NoButton, p_modifiers);
    }
    void click(const QPointF &p_at, Qt::MouseButton p_button = Qt::LeftButton)
    {
        // There is no move between press and release. Tests that need the tool to follow the mouse
        // send their own moves between clicks.
        mouse(QEvent::MouseButtonPress, p_at, p_button, p_button);
        mouse(QEvent::MouseButtonRelease, p_at, p_button, Qt::NoButton);
    }

    // Gives the handles of one subtype in the order of the page's annotation list. Tests compare
    // handles for identity, so an edited annotation must come back as the same handle and not as a
    // replacement.
    QList<FPDF_ZOANNOTATION> annotations(int p_subtype, int p_page = 0) const
    {
        // The engine is called under its mutex. The lock lasts until the function returns, so a
        // test that holds the mutex itself closes that scope before it calls this again.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QList<FPDF_ZOANNOTATION> found;
        for (int i = 0; i < FPDFZoAnnot_Count(document(), p_page); ++i) {
            FPDF_ZOANNOTATION each = FPDFZoAnnot_Get(document(), p_page, i);
            if (FPDFZoAnnot_GetSubtype(each) == p_subtype)
                found << each;
        }
        return found;
    }

    QVector<QVector<QPointF>> strokes(FPDF_ZOANNOTATION p_ink) const
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QVector<QVector<QPointF>> result;
        for (int s = 0; s < FPDFZoAnnot_CountInkStrokes(p_ink); ++s) {
            // The buffer must have its full size before the next call, because that call gets only
            // a pointer and no length.
            QVector<FS_POINTF> points(FPDFZoAnnot_CountInkStrokePoints(p_ink, s));
            FPDFZoAnnot_GetInkStrokePoints(p_ink, s, points.data());
            QVector<QPointF> stroke;
            for (const FS_POINTF &point : points)
                stroke << QPointF(point.x, point.y);
            result << stroke;
        }
        return result;
    }

    // The selection is exactly the annotation.
    bool selects(FPDF_ZOANNOTATION p_annotation) const
    {
        // An empty selection and one of several items both give false. So does a single item of
        // another interactable type, for which the cast yields null.
        if (manager->selection().size() != 1)
            return false;
        auto *selected = dynamic_cast<ZoPDFAnnotationInteractable *>(manager->selection().first().data());
        return selected && selected->annotation() == p_annotation;
    }

    QString save() const
    {
        // The file goes into the view's own directory under a fixed name, so a second save in one
        // test would replace the first. A non-zero result of saveAs becomes an empty string, which
        // the callers check.
        const QString path = view.dir.filePath(QStringLiteral("saved.pdf"));
        return view.view->pdfDocument()->saveAs(path, 0, nullptr, true) == 0 ? path : QString();
    }

    ViewFixture view;
    ListeningManager *manager = nullptr;
    ZoPDFCommentToolFormatting *formatting = nullptr;
};

// The numbers of every array of mutool's output of an object, in order.
QList<double> numbersOf(const QByteArray &p_shown)
{
    // Brackets and other text are skipped and nesting is lost: "[[10 -2.5][3 4]]" gives 10, -2.5,
    // 3, 4. Callers therefore check the count before they index into the list.
    QList<double> numbers;
    const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    auto matches = number.globalMatch(QString::fromLatin1(p_shown));
    while (matches.hasNext())
        numbers << matches.next().captured(0).toDouble();
    return numbers;
}

// A failed run gives an empty array, so numbersOf() returns no numbers and the caller's size check
// fails before any index is used. Array positions in mutool paths start at 1: Kids/1/Annots/1 is
// the first annotation of the first page.
QByteArray mutoolShow(const QString &p_file, const QString &p_path)
{
    QByteArray shown;
    if (ZoTest::runProgram(QStringLiteral("mutool"), {QStringLiteral("show"), p_file, p_path}, &shown) != 0)
        return QByteArray();
    return shown;
}

// Every dictionary of qpdf's JSON whose Subtype is the name.
void findSubtype(const QJsonValue &p_value, const QString &p_subtype, QList<QJsonObject> &p_found)
{
    if (p_value.isObject()) {
        const QJsonObject object = p_value.toObject();
        // qpdf writes PDF names with their slash, so callers pass "/Square" and not "Square". A
        // match is still searched further down, because a dictionary may hold others.
        if (object.value(QStringLiteral("/Subtype")).toString() == p_subtype)
            p_found << object;
        // Iterating over a QJsonObject yields its values without the keys, which is enough for the
        // search.
        for (const QJsonValue &each : object)
            findSubtype(each, p_subtype, p_found);
    } else if (p_value.isArray()) {
        for (const QJsonValue &each : p_value.toArray())
            findSubtype(each, p_subtype, p_found);
    }
}

// Patterns for what ListeningManager writes down, with the tool id still to be filled in by arg().
// With tool id 7, for example, Created becomes "1 7 1" and Selected "1 7 3".
const QString Created = QStringLiteral("1 %1 1");
const QString Selected = QStringLiteral("1 %1 3");

} // namespace

class TstZoPDFCommentToolsWindow : public QObject
{
    Q_OBJECT

private:
    // A member of the test object, so the engine stays up for all tests and outlives every
    // fixture, each of which is local to one test function.
    ZoPdfTest::EngineScope engine;

private slots:
    void initTestCase()
    {
        // When initTestCase fails, QtTest runs none of the test functions, so they need not check
        // the engine again.
        QVERIFY(engine.started);
        // The creator and the author source are set once for the whole program, not for each view.
        // cleanupTestCase() takes both back.
        ZoPDFInteractionCreator::install();
        ZoPDFAnnotationHelper::setAuthorNameSource([] { return QStringLiteral("Tester"); });
    }

    void cleanupTestCase()
    {
        ZoPDFInteractionFactory::setCreator({});
        ZoPDFAnnotationHelper::setAuthorNameSource({});
    }

    void aPenStrokeMakesOneInkCommentOnThePage()
    {
        // No report is cleared in this test, so the exact list compared further down also proves
        // that the short wiggle announced nothing.
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentInkTool::PenTool);
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer),
                 ZoCursor(QStringLiteral("commentInkPen")));
        // A click and a short wiggle make nothing.
        fixture.drag({fixture.at(100, 100), fixture.at(101, 100)});
        // One unit of travel is too short to keep, while the four unit stroke in the eraser test
        // is long enough. The minimum lies between the two.
        QVERIFY(fixture.annotations(FPDF_ANNOT_INK).isEmpty());

        // From inside the page to well beyond its right edge and back.
        fixture.drag({fixture.at(150, 200), fixture.at(200, 210), fixture.at(290, 220), fixture.at(400, 230),
                      fixture.at(500, 240), fixture.at(250, 250)});
        const QList<FPDF_ZOANNOTATION> inks = fixture.annotations(FPDF_ANNOT_INK);
        QCOMPARE(inks.size(), 1);
        // One creation followed by one selection, although the drag had five moves: growing the
        // stroke is not announced point by point.
        QCOMPARE(fixture.manager->reports,
                 QStringList({Created.arg(ZoPDFCommentInkTool::PenTool), Selected.arg(ZoPDFCommentInkTool::PenTool)}));
        // The pen stays.
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFCommentInkTool::PenTool);

        const QString saved = fixture.save();
        QVERIFY(!saved.isEmpty());
        // The saved file is read by another program, so the check covers what was written and not
        // only what the engine holds in memory.
        const QByteArray shownInk = mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/1/InkList"));
        const QList<double> points = numbersOf(shownInk);
        // Six points of two numbers each. The two points beyond the edge are kept and moved onto
        // the page; dropping them would leave eight numbers.
        QCOMPARE(points.size(), 12);
        for (int i = 0; i < points.size(); i += 2) {
            QVERIFY2(points[i] >= 0 && points[i] <= PageWidth, qPrintable(QString::number(points[i])));
            QVERIFY(points[i + 1] >= 0 && points[i + 1] <= PageHeight);
        }
        QVERIFY(qAbs(points[0] - 150) < 0.5 && qAbs(points[1] - 200) < 0.5);
        // Index 6 is the x of the fourth point, which was dragged to x = 400 and must now lie
        // exactly on the page's right edge.
        QCOMPARE(points[6], PageWidth);
        // The Rect holds the first point with half the stroke width around it.
        const QList<double> rect =
            numbersOf(mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/1/Rect")));
        QCOMPARE(rect.size(), 4);
        // The first point, (150, 200), is both the leftmost and the lowest of the stroke, so it
        // alone decides the left and bottom edges. One unit of margin gives 149 and 199.
        QVERIFY2(rect[0] <= 149.0 + 1e-3, qPrintable(QString::number(rect[0])));
        QVERIFY(rect[1] <= 199.0 + 1e-3);
    }

    void aGrowingStrokeIsShownAndHitAtOnce()
    {
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentInkTool::PenTool);
        // Grabs the view anew on each call and accepts a match anywhere in the 3 by 3 pixels
        // around the point, so rounding or a smoothed edge does not decide the result. A match is
        // a colour with little red and much green and blue.
        const auto inkShownAt = [&fixture](const QPointF &p_pagePoint) {
            const QImage shown = fixture.view.grab();
            const QPoint centre = fixture.at(p_pagePoint.x(), p_pagePoint.y()).toPoint();
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const QColor pixel = shown.pixelColor(centre + QPoint(dx, dy));
                    if (pixel.red() < 80 && pixel.green() > 180 && pixel.blue() > 180)
                        return true;
                }
            }
            return false;
        };
        // Asks the document which annotation lies under a page point. Together with inkShownAt()
        // this tells whether the picture and the hit testing agree while the button is still down.
        const auto hitAt = [&fixture](const QPointF &p_pagePoint) {
            return ZoPDFAnnotationHelper::annotationAt(fixture.document(), 0, p_pagePoint, 1.0);
        };
        // The press and the moves are sent one by one instead of through drag(), because the
        // checks have to run before the release.
        fixture.mouse(QEvent::MouseButtonPress, fixture.at(60, 100), Qt::LeftButton, Qt::LeftButton);
        fixture.mouse(QEvent::MouseMove, fixture.at(100, 100), Qt::NoButton, Qt::LeftButton);
        const QList<FPDF_ZOANNOTATION> inks = fixture.annotations(FPDF_ANNOT_INK);
        // The comment is already in the document after the first move. Later moves add to this
        // same annotation, which is why its handle is compared again below.
        QCOMPARE(inks.size(), 1);
        QVERIFY(inkShownAt(QPointF(80, 100)));
        QCOMPARE(hitAt(QPointF(80, 100)), inks.first());
        // (100, 130) is the middle of the segment that comes next. Finding nothing there now
        // proves that the later hit at the same point comes from the new move.
        QVERIFY(!inkShownAt(QPointF(100, 130)));
        QVERIFY(!hitAt(QPointF(100, 130)));

        // The next segment is on the screen and under the mouse before the stroke ends.
        fixture.mouse(QEvent::MouseMove, fixture.at(100, 160), Qt::NoButton, Qt::LeftButton);
        QVERIFY(inkShownAt(QPointF(100, 130)));
        QCOMPARE(hitAt(QPointF(100, 130)), inks.first());
        fixture.mouse(QEvent::MouseButtonRelease, fixture.at(100, 160), Qt::LeftButton, Qt::NoButton);
        // The release must not take away or shift what was shown during the drag.
        QVERIFY(inkShownAt(QPointF(100, 130)));
    }

    void theEraserCutsEveryInkCommentItCrosses()
    {
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentInkTool::PenTool);
        // First a short stroke the eraser takes whole, then two long ones 6 units apart
        // above it: the sweep that deletes the first must still cut both after it.
        fixture.drag({fixture.at(149, 200), fixture.at(153, 200)});
        for (double y : {206.0, 212.0}) {
            QVector<QPointF> line;
            // 19 points, 10 units apart, with one exactly at x = 150 where the eraser will pass.
            // Each side keeps enough points to remain a stroke of its own.
            for (double x = 60; x <= 240; x += 10)
                line << fixture.at(x, y);
            fixture.drag(line);
        }
        QList<FPDF_ZOANNOTATION> inks = fixture.annotations(FPDF_ANNOT_INK);
        QCOMPARE(inks.size(), 3);
        // The short stroke was drawn first and stands at index 0, so deleting it moves the two
        // long ones down in the page's list during the sweep.
        const QList<FPDF_ZOANNOTATION> crossed = inks.mid(1);
        const QString oldDate = QStringLiteral("D:20010101000000");
        // An old date is set by hand because an edit within the same second could otherwise leave
        // the date looking unchanged.
        for (FPDF_ZOANNOTATION ink : crossed)
            ZoPDFAnnotationHelper::setModificationDate(ink, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        // Makes sure the old date was really stored in this form; without it the check after the
        // cut could pass for the wrong reason.
        QVERIFY(ZoPDFAnnotationHelper::modificationDate(crossed.first()).startsWith(oldDate));
        // The three pen strokes have filled the list with their own reports, and only the eraser's
        // are compared below.
        fixture.manager->reports.clear();

        // One erasing step across all three.
        fixture.tools()->setActiveTool(ZoPDFCommentInkTool::EraserTool);
        QCOMPARE(fixture.view.view->cursorLayers().cursor(ZoPDFCursorLayers::ToolLayer),
                 ZoCursor(QStringLiteral("commentInkRubber")));
        // The last move runs from y = 220 to y = 180 and so crosses the strokes at 212, 206 and
        // 200 in a single step.
        fixture.drag({fixture.at(150, 240), fixture.at(150, 220), fixture.at(150, 180)});
        inks = fixture.annotations(FPDF_ANNOT_INK);
        // The same two handles in the same order: a cut comment stays one annotation and is not
        // replaced by two new ones.
        QCOMPARE(inks, crossed);
        for (FPDF_ZOANNOTATION ink : qAsConst(inks)) {
            const QVector<QVector<QPointF>> pieces = fixture.strokes(ink);
            // One stroke has become two within the same comment. The left piece ends before x =
            // 150 and the right one starts after it, so the point at 150 itself is gone.
            QCOMPARE(pieces.size(), 2);
            QVERIFY(pieces[0].last().x() < 150 && pieces[1].first().x() > 150);
            // A cut is an edit: a new modification date.
            QVERIFY(!ZoPDFAnnotationHelper::modificationDate(ink).startsWith(oldDate));
        }
        // The deletion is announced before it happens, the cuts after them.
        const int eraser = ZoPDFCommentInkTool::EraserTool;
        QCOMPARE(fixture.manager->reports,
                 QStringList({QStringLiteral("1 %1 4").arg(eraser), QStringLiteral("1 %1 2").arg(eraser),
                              QStringLiteral("1 %1 2").arg(eraser)}));
        QVERIFY(fixture.view.view->pdfDocument()->isModified());
        QCOMPARE(fixture.tools()->activeToolId(), eraser);

        // As an independent reader sees the split comment.
        const QString saved = fixture.save();
        const QByteArray shown = mutoolShow(saved, QStringLiteral("trailer/Root/Pages/Kids/1/Annots/1/InkList"));
        // One bracket opens the outer array and one opens each of the two strokes. Annots/1 is now
        // the first long stroke, since the short one before it was deleted.
        QCOMPARE(shown.count('['), 3);
    }

    void aShiftDragMakesASquare()
    {
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentSquareEllipseTool::RectangleTool);
        // Pressed and released at one point: nothing, the tool stays.
        fixture.drag({fixture.at(100, 100), fixture.at(100, 100)});
        QVERIFY(fixture.annotations(FPDF_ANNOT_SQUARE).isEmpty());
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFCommentSquareEllipseTool::RectangleTool);

        // 80 by 30 units with Shift: a 30 by 30 square on the side of the drag.
        fixture.drag({fixture.at(100, 100), fixture.at(150, 120), fixture.at(180, 70)}, Qt::ShiftModifier);
        const QList<FPDF_ZOANNOTATION> squares = fixture.annotations(FPDF_ANNOT_SQUARE);
        QCOMPARE(squares.size(), 1);
        // Unlike the pen, this tool hands over to the hand tool once it has made a comment, with
        // the new square selected.
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFTool::HandTool);
        QVERIFY(fixture.selects(squares.first()));
        const int tool = ZoPDFCommentSquareEllipseTool::RectangleTool;
        QCOMPARE(fixture.manager->reports, QStringList({Created.arg(tool), Selected.arg(tool)}));

        const QString saved = fixture.save();
        QByteArray json;
        QCOMPARE(ZoTest::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), saved}, &json), 0);
        QList<QJsonObject> found;
        findSubtype(QJsonDocument::fromJson(json).object(), QStringLiteral("/Square"), found);
        QCOMPARE(found.size(), 1);
        const QJsonArray rect = found.first().value(QStringLiteral("/Rect")).toArray();
        QCOMPARE(rect.size(), 4);
        const double width = qAbs(rect[2].toDouble() - rect[0].toDouble());
        const double height = qAbs(rect[3].toDouble() - rect[1].toDouble());
        // The sides must agree with each other to 0.01, while their length may differ from 30 by
        // up to 2.5 units.
        QVERIFY2(qAbs(width - height) < 0.01 && qAbs(width - 30) < 2.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
        // These two checks fix the direction: a square laid to the left of the start would reach
        // down to about x = 70, and one laid upwards would reach about y = 130.
        QVERIFY(qMin(rect[0].toDouble(), rect[2].toDouble()) >= 100 - 2.5);
        QVERIFY(qMax(rect[1].toDouble(), rect[3].toDouble()) <= 100 + 2.5);
    }

    void aPolygonEndedByADoubleClick()
    {
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentPolyTool::PolygonTool);
        fixture.click(fixture.at(50, 50));
        // No button is held between the clicks, so the tool has to follow plain mouse moves while
        // the polygon is open.
        fixture.mouse(QEvent::MouseMove, fixture.at(150, 60), Qt::NoButton, Qt::NoButton);
        fixture.click(fixture.at(150, 60));
        fixture.mouse(QEvent::MouseMove, fixture.at(100, 150), Qt::NoButton, Qt::NoButton);
        fixture.click(fixture.at(100, 150));
        // Sent as Qt delivers a double click: press, release, double click, release, all at one
        // place. The second half must end the polygon without adding a vertex.
        fixture.mouse(QEvent::MouseButtonDblClick, fixture.at(100, 150), Qt::LeftButton, Qt::LeftButton);
        fixture.mouse(QEvent::MouseButtonRelease, fixture.at(100, 150), Qt::LeftButton, Qt::NoButton);
        const QList<FPDF_ZOANNOTATION> polygons = fixture.annotations(FPDF_ANNOT_POLYGON);
        QCOMPARE(polygons.size(), 1);
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            // Three places were clicked, so a fourth vertex would mean that the double click had
            // been counted as a point.
            QCOMPARE(FPDFZoAnnot_CountVertices(polygons.first()), 3);
        }
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFTool::HandTool);
        QVERIFY(fixture.selects(polygons.first()));

        // Escape ends a polyline at the mouse.
        fixture.tools()->setActiveTool(ZoPDFCommentPolyTool::PolylineTool);
        fixture.click(fixture.at(50, 250));
        // Only one point has been clicked. The second vertex comes from this mouse position when
        // Escape is pressed.
        fixture.mouse(QEvent::MouseMove, fixture.at(200, 300), Qt::NoButton, Qt::NoButton);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(fixture.view.view, &escape);
        const QList<FPDF_ZOANNOTATION> polylines = fixture.annotations(FPDF_ANNOT_POLYLINE);
        QCOMPARE(polylines.size(), 1);
        // Held to the end of the test. The locker is declared after the fixture and is therefore
        // destroyed first, so the mutex is free again when the view is torn down.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        QCOMPARE(FPDFZoAnnot_CountVertices(polylines.first()), 2);
    }

    void aShiftedLineEndStaysOnThePage()
    {
        ToolFixture fixture;
        QVERIFY(fixture.view.isLoaded());
        fixture.tools()->setActiveTool(ZoPDFCommentLineTool::ArrowTool);
        // Nearly diagonal towards the top right corner, far beyond it: the snapped 45 degree
        // end would leave the page at its right edge.
        fixture.drag({fixture.at(200, 100), fixture.at(260, 150), fixture.at(420, 330)}, Qt::ShiftModifier);
        const QList<FPDF_ZOANNOTATION> lines = fixture.annotations(FPDF_ANNOT_LINE);
        QCOMPARE(lines.size(), 1);
        FS_POINTF start{}, end{};
        // -1 is the starting value so that a style left unset by the call cannot pass for a real
        // one in the comparisons below.
        int startStyle = -1, endStyle = -1;
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QVERIFY(FPDFZoAnnot_GetLine(lines.first(), &start, &end));
            QVERIFY(FPDFZoAnnot_GetLineEndings(lines.first(), &startStyle, &endStyle));
        }
        QVERIFY2(end.x <= PageWidth + 1e-3 && end.y <= PageHeight + 1e-3,
                 qPrintable(QStringLiteral("%1 %2").arg(end.x).arg(end.y)));
        // Equal distances in x and y show that the end was drawn back along the 45 degree line.
        // Limiting x alone would keep it on the page too, but would bend the line.
        QVERIFY(qAbs((end.x - start.x) - (end.y - start.y)) < 0.01);
        QVERIFY(qAbs(end.x - PageWidth) < 0.01);
        QCOMPARE(startStyle, ZoPDFCommentLineTool::NoEnding);
        QCOMPARE(endStyle, ZoPDFCommentLineTool::OpenArrowEnding);
    }

    void lineSnapping_data()
    {
        // Angles snap to the nearest multiple of 45, so the border between 0 and 45 lies at 22.5:
        // 22 goes down and 23 goes up. -170 is nearest to -180, which is the same direction as
        // 180.
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("snapped");
        QTest::newRow("100 gives 90") << 100.0 << 90.0;
        QTest::newRow("23 gives 45") << 23.0 << 45.0;
        QTest::newRow("22 gives 0") << 22.0 << 0.0;
        QTest::newRow("-170 gives 180") << -170.0 << 180.0;
        QTest::newRow("-100 gives -90") << -100.0 << -90.0;
    }

    void lineSnapping()
    {
        QFETCH(double, degrees);
        QFETCH(double, snapped);
        // The start is the centre of the 1000 by 1000 bounds and the line is only 100 long, so the
        // bounds cannot shorten it and the snapping is tested alone.
        const QPointF start(500, 500);
        const QPointF end =
            start + 100 * QPointF(std::cos(qDegreesToRadians(degrees)), std::sin(qDegreesToRadians(degrees)));
        const QPointF result = ZoPDFCommentLineTool::snappedEnd(start, end, QRectF(0, 0, 1000, 1000));
        const QPointF expected =
            start + 100 * QPointF(std::cos(qDegreesToRadians(snapped)), std::sin(qDegreesToRadians(snapped)));
        // End points are compared instead of angles, so 180 and -180 count as equal. This also
        // checks that snapping keeps the length of 100.
        QVERIFY2(QLineF(result, expected).length() < 1e-6,
                 qPrintable(QStringLiteral("%1 %2").arg(result.x()).arg(result.y())));
    }

    void notesStayOnATurnedPage_data()
    {
        // Corners of the page as shown, with y growing downwards. Because the page is turned, the
        // shown top left is not the top left of the media box.
        QTest::addColumn<QPointF>("normalised");
        QTest::newRow("top left") << QPointF(0, 0);
        QTest::newRow("top right") << QPointF(1, 0);
        QTest::newRow("bottom left") << QPointF(0, 1);
        QTest::newRow("bottom right") << QPointF(1, 1);
    }

    void notesStayOnATurnedPage()
    {
        QFETCH(QPointF, normalised);
        ToolFixture fixture(rotatedPagePdf());
        QVERIFY(fixture.view.isLoaded());
        // A line tool that leaves a stroke width of 0 does not stop notes.
        fixture.tools()->setActiveTool(ZoPDFCommentLineTool::LineTool);
        fixture.formatting->setStrokeWidth(0);
        fixture.tools()->setActiveTool(ZoPDFCommentTextNoteTool::ToolId);

        // A click just inside the shown page's corner.
        int page = 0;
        const QPointF corner =
            fixture.view.view->mapPoint(normalised, ZoPDFDocSingleViewTransformGraph::SpaceNormalisedPage,
                                        ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page);
        // Moves one pixel towards the middle on each axis: the corner (0, 0) is shifted by +1, +1
        // and (1, 1) by -1, -1. A click exactly on the corner might fall outside the page.
        const QPointF inside(corner.x() + (normalised.x() > 0 ? -1 : 1), corner.y() + (normalised.y() > 0 ? -1 : 1));
        fixture.click(inside);
        const QList<FPDF_ZOANNOTATION> notes = fixture.annotations(FPDF_ANNOT_TEXT);
        QCOMPARE(notes.size(), 1);
        FS_RECTF rect{};
        {
            QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
            QVERIFY(FPDFZoAnnot_GetRect(notes.first(), &rect));
        }
        // Inside the media box [0 0 300 400] in the page's own axes.
        const QRectF noteRect = QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)).normalized();
        QVERIFY2(
            QRectF(0, 0, 300, 400).adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(noteRect),
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.left).arg(rect.bottom).arg(rect.right).arg(rect.top)));
        QCOMPARE(fixture.tools()->activeToolId(), ZoPDFTool::HandTool);
        QVERIFY(fixture.selects(notes.first()));
        // A note brings a popup annotation with it, yet the reports below hold just one creation:
        // the popup is not announced separately.
        QCOMPARE(fixture.annotations(FPDF_ANNOT_POPUP).size(), 1);
        const int tool = ZoPDFCommentTextNoteTool::ToolId;
        QCOMPARE(fixture.manager->reports, QStringList({Created.arg(tool), Selected.arg(tool)}));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
ZO_TEST_MAIN(TstZoPDFCommentToolsWindow)
#include "tst_zopdfcommenttoolswindow.moc"
