// Links reshaped with the hand tool: moves kept on the page, corner, edge and rotate grips
// with Shift and Ctrl, quadrilaterals of no height, and deletion by key and by menu; what is
// saved is read back with mutool and checked with qpdf.
#include "engine_ext/fpdf_zoannot.h"
#include "interaction/zopdfinteractioncreator.h"
#include "interaction/zopdflinkinteractable.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "tests/interaction/linkstesthelpers.h"
#include "tests/support/zotestmain.h"
#include "tests/support/zotestsupport.h"
#include "view/zopdfinteractionfactory.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace ZoViewTest;
using namespace ZoLinksTest;

namespace {

// Page 0 (612 x 792): a 100 x 50 link without QuadPoints, a link of two quadrilaterals and a
// link of no height, in that order.
const QRectF PlainLinkRect(QPointF(100.0, 600.0), QPointF(200.0, 650.0));
// Page space has y growing upwards, so QRectF's bottom(), the larger y, is the upper edge on the
// page and top() the lower one. The two areas differ in size, 60 x 30 and 80 x 40, so mixing them
// up shows in the results.
const QRectF FirstQuadRect(QPointF(100.0, 500.0), QPointF(160.0, 530.0));
const QRectF SecondQuadRect(QPointF(300.0, 500.0), QPointF(380.0, 540.0));
// Both corners have y 450, so the width is 100 and the height 0; a width to height ratio cannot be
// computed from it.
const QRectF FlatLinkRect(QPointF(100.0, 450.0), QPointF(200.0, 450.0));
// The values are positions in the page's Annots array and must follow the order in which shapesPdf
// lists the links.
enum ShapeLink
{
    PlainLink = 0,
    TwoQuadLink = 1,
    FlatLink = 2
};

// QuadPoints of an unrotated rectangle: upper-left, upper-right, lower-left, lower-right.
QByteArray quadEntry(const QRectF &p_rect)
{
    // Because bottom() is the larger y, it goes into the two upper corners. FirstQuadRect gives
    // 100 530 160 530 100 500 160 500.
    return QStringLiteral("%1 %2 %3 %2 %1 %4 %3 %4")
        .arg(p_rect.left())
        .arg(p_rect.bottom())
        .arg(p_rect.right())
        .arg(p_rect.top())
        .toLatin1();
}

// Each link needs its own object number before the page can refer to it, so the page is added
// last. The order of the references in Annots is what ShapeLink counts on, and the links carry no
// visible border.
QByteArray shapesPdf()
{
    ZoTestPdfBuilder builder;
    const int plain = builder.addObject("<< /Type /Annot /Subtype /Link " + rectEntry(PlainLinkRect)
                                        + " /Border [0 0 0] /Dest [0 /Fit] >>");
    const int twoQuads = builder.addObject("<< /Type /Annot /Subtype /Link "
                                           + rectEntry(FirstQuadRect.united(SecondQuadRect)) + " /QuadPoints ["
                                           + quadEntry(FirstQuadRect) + ' ' + quadEntry(SecondQuadRect)
                                           + "] /Border [0 0 0] /Dest [0 /Fit] >>");
    const int flat = builder.addObject("<< /Type /Annot /Subtype /Link " + rectEntry(FlatLinkRect)
                                       + " /Border [0 0 0] /Dest [0 /Fit] >>");
    builder.addPage("/MediaBox [0 0 612 792] /Annots [" + ZoTestPdfBuilder::ref(plain) + ' '
                    + ZoTestPdfBuilder::ref(twoQuads) + ' ' + ZoTestPdfBuilder::ref(flat) + ']');
    return builder.build();
}

// A page whose box starts at (100, 100), as scanned and cropped pages do, with one link near
// its upper-left corner.
const QRectF OffsetPageBox(QPointF(100.0, 100.0), QPointF(712.0, 892.0));
// The link is 100 x 50 and lies 50 from the left edge of the box and 42 below its upper edge (892
// - 850), so a long drag up or left has to be stopped.
const QRectF OffsetLinkRect(QPointF(150.0, 800.0), QPointF(250.0, 850.0));

// The same kind of link as the plain one above, but on a page whose coordinates do not start at
// zero, so a limit reckoned from 0 instead of from the box would show.
QByteArray offsetPagePdf()
{
    ZoTestPdfBuilder builder;
    const int link = builder.addObject("<< /Type /Annot /Subtype /Link " + rectEntry(OffsetLinkRect)
                                       + " /Border [0 0 0] /Dest [0 /Fit] >>");
    builder.addPage("/MediaBox [100 100 712 892] /Annots [" + ZoTestPdfBuilder::ref(link) + ']');
    return builder.build();
}

// Quadrilateral q of QuadPoints as upper-left, lower-left, lower-right, upper-right.
QPolygonF savedQuad(const SavedAnnotation &p_annotation, int p_q)
{
    // Each quadrilateral takes eight numbers, so number 1 starts at offset 8. The file stores
    // upper-left, upper-right, lower-left, lower-right, and the corners are reordered to go round
    // the shape as quadrilaterals() does. There is no range check, so callers check the number of
    // values first.
    const QVector<double> &v = p_annotation.quadPoints;
    const int o = p_q * 8;
    return QPolygonF({QPointF(v[o], v[o + 1]), QPointF(v[o + 4], v[o + 5]), QPointF(v[o + 6], v[o + 7]),
                      QPointF(v[o + 2], v[o + 3])});
}

} // namespace

// Most tests here select a link, drag with the mouse in page space, save the document and compare
// the numbers in the saved file with the geometry before the drag. That way they cover what is
// written, not just what the object in memory says.
class TstZoPDFLinkInteractable : public QObject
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

    // Grips are numbered through all quadrilaterals: grip k of quadrilateral q has index q *
    // GripCount + k, and the later tests take that index apart again.
    void gripsFollowTheQuadrilaterals()
    {
        ViewFixture fixture(shapesPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        const auto plain = objectOf(fixture, PlainLink).dynamicCast<ZoPDFLinkInteractable>();
        const auto twoQuads = objectOf(fixture, TwoQuadLink).dynamicCast<ZoPDFLinkInteractable>();
        QVERIFY(plain && twoQuads);
        // Without QuadPoints the Rect is the quadrilateral, from its upper-left corner down.
        QCOMPARE(plain->quadrilaterals(),
                 QList<QPolygonF>({QPolygonF({QPointF(100, 650), QPointF(100, 600), QPointF(200, 600),
                                              QPointF(200, 650)})}));
        QCOMPARE(plain->handles().size(), int(ZoPDFInteractable::GripCount));
        QCOMPARE(plain->handles().at(4).pos, QPointF(200, 600));
        // The rotate grip sits 10 units above the middle of the upper edge: x is (100 + 200) / 2 =
        // 150 and y is 650 + 10 = 660.
        QCOMPARE(plain->handles().at(ZoPDFInteractable::RotateGrip).pos, QPointF(150, 660));
        QCOMPARE(twoQuads->handles().size(), 2 * ZoPDFInteractable::GripCount);
        QCOMPARE(twoQuads->quadrilaterals(1).first().at(0), QPointF(300, 540));
        QCOMPARE(twoQuads->handles().at(ZoPDFInteractable::GripCount + 4).pos, QPointF(380, 500));
        QCOMPARE(twoQuads->handles().at(ZoPDFInteractable::GripCount + 4).index, ZoPDFInteractable::GripCount + 4);
        // The link has quadrilaterals 0 and 1, so asking for 2 gives an empty list and no error.
        QVERIFY(twoQuads->quadrilaterals(2).isEmpty());
    }

    void gripDrags_data()
    {
        // The link, the grip pressed, where it is dragged (page space) and the modifiers.
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("grip");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("modifiers");
        // Dragging the lower right corner from (200, 600) to (260, 590) would freely give 160 x
        // 60. Shift has to make the sides equal, and Ctrl in the next row has to keep the ratio of
        // 100 / 50 = 2.
        QTest::newRow("Shift on a corner: square") << int(PlainLink) << 4 << QPointF(260, 590) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl on a corner: ratio kept") << int(PlainLink) << 4 << QPointF(260, 590)
                                                      << int(Qt::ControlModifier);
        QTest::newRow("free corner") << int(PlainLink) << 4 << QPointF(260, 590) << int(Qt::NoModifier);
        // Grip 5 is the right edge: only x counts, so the link becomes 130 x 50 although the mouse
        // also moves down to 610.
        QTest::newRow("free edge") << int(PlainLink) << 5 << QPointF(230, 610) << int(Qt::NoModifier);
        // With Ctrl the height follows the width: 130 / 2 = 65, spread evenly about the old middle
        // at y 625.
        QTest::newRow("Ctrl on an edge: centred") << int(PlainLink) << 5 << QPointF(230, 610)
                                                  << int(Qt::ControlModifier);
        // Seen from the centre (150, 625) the target is 30 to the left and 40 up, about 36.9
        // degrees from straight up. That is no multiple of 22.5, so the result has to come from
        // the snapping.
        QTest::newRow("Shift on the rotate grip: 22.5 degree steps")
            << int(PlainLink) << int(ZoPDFInteractable::RotateGrip) << QPointF(120, 665) << int(Qt::ShiftModifier);
        QTest::newRow("rotate grip straight above: angle 0")
            << int(PlainLink) << int(ZoPDFInteractable::RotateGrip) << QPointF(150, 700) << int(Qt::NoModifier);
        // Index GripCount + 4 is the lower right corner of the second quadrilateral; the first one
        // must come through unchanged.
        QTest::newRow("Shift on a corner of the second quadrilateral")
            << int(TwoQuadLink) << ZoPDFInteractable::GripCount + 4 << QPointF(420, 470) << int(Qt::ShiftModifier);
    }

    void gripDrags()
    {
        QFETCH(int, link);
        QFETCH(int, grip);
        QFETCH(QPointF, to);
        QFETCH(int, modifiers);
        ViewFixture fixture(shapesPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager->select(objectOf(fixture, link)));
        const auto object = manager->current().dynamicCast<ZoPDFLinkInteractable>();
        // A copy of the geometry from before the drag, against which the saved file is compared.
        const QList<QPolygonF> before = object->quadrilaterals();
        const QPointF from = object->handles().at(grip).pos;
        // Takes the index apart: GripCount + 4 gives q = 1 and k = 4. The rules depend on k, and q
        // says which quadrilateral may change.
        const int q = grip / ZoPDFInteractable::GripCount;
        const int k = grip % ZoPDFInteractable::GripCount;

        drag(fixture.view, from, to, Qt::KeyboardModifiers(modifiers));
        // One modification report, sent when the drag ended.
        QCOMPARE(recorder->reports.size(), 1);
        QCOMPARE(recorder->reports.first().kind, int(ZoPDFChangeReport::Modified));

        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const QList<SavedAnnotation> saved = savedAnnotations(path);
        QCOMPARE(saved.size(), 3);
        const SavedAnnotation &annotation = saved.at(link);
        // The plain link starts without QuadPoints, yet eight numbers are expected for it too:
        // reshaping writes them even where there were none.
        QCOMPARE(annotation.quadPoints.size(), before.size() * 8);
        const QPolygonF quad = savedQuad(annotation, q);
        const QPolygonF old = before.at(q);
        // Corners run upper-left, lower-left, lower-right, upper-right, so 0 to 3 is the width and
        // 0 to 1 the height. Measured as distances, both stay right for a rotated shape.
        const double width = distance(quad.at(3), quad.at(0));
        const double height = distance(quad.at(1), quad.at(0));
        const double oldWidth = distance(old.at(3), old.at(0));
        const double oldHeight = distance(old.at(1), old.at(0));
        const QPointF widthVector = quad.at(3) - quad.at(0);
        // The direction of the upper edge, which is 0 degrees for an unrotated link.
        const double angle = qRadiansToDegrees(std::atan2(widthVector.y(), widthVector.x()));
        // The mouse lands on whole view pixels: positions are checked to within one.
        if (k == ZoPDFInteractable::RotateGrip) {
            QCOMPARE(qRound(width), qRound(oldWidth));
            QCOMPARE(qRound(height), qRound(oldHeight));
            // The centre of a rotated rectangle's bounding box is the rectangle's own centre, so
            // this shows that it turned in place.
            QVERIFY(distance(quad.boundingRect().center(), old.boundingRect().center()) < 0.01);
            if (modifiers & Qt::ShiftModifier) {
                // std::remainder gives the signed distance to the nearest multiple, so 44.999
                // yields -0.001. A plain modulo would yield 22.499 and fail.
                QVERIFY2(std::abs(std::remainder(angle, 22.5)) < 0.01, qPrintable(QString::number(angle)));
                // Zero is a multiple of 22.5 as well; this rules out a link that did not turn at
                // all.
                QVERIFY(std::abs(angle) > 1.0);
            }
            else
                QVERIFY(std::abs(angle) < 1.0);
        } else {
            QVERIFY(std::abs(angle) < 0.01);
            // The grip across from the dragged one stays.
            if (k == 4)
                QVERIFY(distance(quad.at(0), old.at(0)) < 0.01);
            // The size is compared with itself and not with the mouse, since under Shift or Ctrl
            // the corner need not end where the mouse does.
            if (modifiers & Qt::ShiftModifier)
                QVERIFY2(std::abs(width - height) < 0.01, qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
            else if (modifiers & Qt::ControlModifier)
                QVERIFY(std::abs(width / height - oldWidth / oldHeight) < 0.01);
            if (k == 4 && modifiers == Qt::NoModifier)
                QVERIFY(distance(quad.at(2), to) <= 1.0);
            if (k == 5) {
                // The right edge follows the mouse; without Ctrl the height stays.
                QVERIFY(std::abs(quad.at(3).x() - to.x()) <= 1.0);
                // The drag also moved the mouse vertically, so an unchanged height shows that an
                // edge grip ignores that direction.
                if (modifiers == Qt::NoModifier) {
                    QCOMPARE(height, oldHeight);
                } else {
                    // Centred on the middle of the dragged edge.
                    QVERIFY(std::abs((quad.at(0).y() + quad.at(1).y()) / 2.0 - (old.at(0).y() + old.at(1).y()) / 2.0)
                            < 0.01);
                }
            }
        }
        // Only the dragged quadrilateral changes; Rect is the union of all of them.
        QRectF union_;
        for (int i = 0; i < before.size(); ++i) {
            const QPolygonF now = savedQuad(annotation, i);
            if (i != q)
                QCOMPARE(now, before.at(i));
            // The first bounding box replaces the empty start value, which must not bring the
            // point (0, 0) into the union.
            union_ = union_.isNull() ? now.boundingRect() : union_.united(now.boundingRect());
        }
        QCOMPARE(annotation.rect.size(), 4);
        // The two corners in Rect may come in either order, so they are normalized before the
        // edges are compared.
        const QRectF rect = QRectF(QPointF(annotation.rect[0], annotation.rect[1]),
                                   QPointF(annotation.rect[2], annotation.rect[3]))
                                .normalized();
        QVERIFY2(std::abs(rect.left() - union_.left()) < 0.01 && std::abs(rect.right() - union_.right()) < 0.01
                     && std::abs(rect.top() - union_.top()) < 0.01 && std::abs(rect.bottom() - union_.bottom()) < 0.01,
                 annotation.text.constData());
    }

    // Shift and both keys together are tried as well, since each of them puts its own demand on
    // the proportions.
    void flatLinkResizedWithCtrl_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl and Shift") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    // A link of no height has no ratio to keep: the drag resizes it freely instead of
    // writing infinite or undefined numbers.
    void flatLinkResizedWithCtrl()
    {
        QFETCH(int, modifiers);
        ViewFixture fixture(shapesPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager->select(objectOf(fixture, FlatLink)));
        // Grip 4, the lower right corner, is the first grip at the right end.
        drag(fixture.view, QPointF(200, 450), QPointF(240, 430), Qt::KeyboardModifiers(modifiers));
        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        // value() gives an empty annotation when the link is absent from the file; the size checks
        // below then fail before savedQuad reads past the end.
        const SavedAnnotation annotation = savedAnnotations(path).value(FlatLink);
        QCOMPARE(annotation.quadPoints.size(), 8);
        QCOMPARE(annotation.rect.size(), 4);
        for (double value : annotation.quadPoints + annotation.rect)
            QVERIFY2(std::isfinite(value), annotation.text.constData());
        // The written text is searched too, because parsing alone might not show how a broken
        // number was written to the file.
        QVERIFY2(!annotation.text.contains("nan") && !annotation.text.contains("inf"), annotation.text.constData());
        const QPolygonF quad = savedQuad(annotation, 0);
        // The upper-left corner stays and the lower right follows the mouse, so the link of no
        // height becomes about 140 x 20.
        QVERIFY(distance(quad.at(0), QPointF(100, 450)) < 0.01);
        QVERIFY(distance(quad.at(2), QPointF(240, 430)) <= 1.0);
    }

    void moveStaysOnAPageBoxNotAtTheOrigin_data()
    {
        // Where the mouse is dragged to (page space), far outside the page box.
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("expectedTopLeft");
        // The box's upper-left corner: upper edge 892, left edge 100.
        QTest::newRow("up and left") << QPointF(0, 1000) << QPointF(100, 892);
        // The mouse goes from x 200 to 40, which would put the left edge at 150 - 160 = -10. It
        // has to stop at 100, while the upper edge stays at 850 because y does not change.
        QTest::newRow("left only") << QPointF(40, 825) << QPointF(100, 850);
    }

    void moveStaysOnAPageBoxNotAtTheOrigin()
    {
        QFETCH(QPointF, to);
        QFETCH(QPointF, expectedTopLeft);
        ViewFixture fixture(offsetPagePdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        QVERIFY(manager->select(objectOf(fixture, 0)));
        // The drag starts at the link's centre, (200, 825). To (0, 1000) that is 200 left and 175
        // up, which would give a left edge of -50 and an upper edge of 1025; the box allows 100
        // and 892.
        const QPointF press = OffsetLinkRect.center();
        drag(fixture.view, press, to);
        // With the mouse released no drag is under way, which the manager shows as page -1.
        QCOMPARE(manager->dragPage(), -1);
        // The object is fetched anew after the drag, so the rectangle is not taken from the
        // reference held before it.
        const QRectF rect = objectOf(fixture, 0)->boundingRect();
        // Whole, the same size, and inside the box: against its upper-left corner.
        QVERIFY2(OffsetPageBox.contains(rect), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                              .arg(rect.left())
                                                              .arg(rect.top())
                                                              .arg(rect.right())
                                                              .arg(rect.bottom())));
        // An unchanged size shows that the link was held back as a whole and not cut off at the
        // edge of the box.
        QVERIFY(std::abs(rect.width() - OffsetLinkRect.width()) < 0.01);
        QVERIFY(std::abs(rect.height() - OffsetLinkRect.height()) < 0.01);
        QVERIFY(std::abs(rect.left() - expectedTopLeft.x()) < 0.01);
        // bottom() is the upper edge here. It gets a tolerance of one unit because in the second
        // row it follows the mouse, which lands on whole pixels.
        QVERIFY(std::abs(rect.bottom() - expectedTopLeft.y()) <= 1.0);
    }

    void deleteSelectedLink_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Delete key") << false;
        QTest::newRow("Remove in the context menu") << true;
    }

    // Both ways of deleting have to end in the same reports, the same empty selection and the same
    // saved file.
    void deleteSelectedLink()
    {
        QFETCH(bool, byMenu);
        ViewFixture fixture(shapesPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        auto *recorder = new ReportRecorder;
        fixture.documentView->setCommentPopupManager(recorder);
        ZoPDFInteractionManager *manager = managerOf(fixture);
        // Kept for comparison with the report. After the deletion the handle is no longer used to
        // reach the annotation.
        const FPDF_ZOANNOTATION link = annotationAt(fixture, PlainLink);
        const QPointF at = toView(fixture.view, PlainLinkRect.center()).toPoint();
        // Alt+click selects the link.
        send(fixture.view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::AltModifier);
        send(fixture.view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::AltModifier);
        QVERIFY(manager->isCurrent(objectOf(fixture, PlainLink)));
        // The Alt click has sent its own selection report; it is dropped so that the count below
        // starts with the deletion.
        recorder->reports.clear();

        if (byMenu) {
            bool shown = false;
            QTimer poll;
            // The open menu holds up the click that opened it, so the code after the click cannot
            // operate it. The timer goes on firing while the menu is open, picks the entry and
            // closes the menu; it has to be started before the click.
            connect(&poll, &QTimer::timeout, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                // No menu is open yet at this tick, so the next one looks again.
                if (!menu)
                    return;
                shown = true;
                QCOMPARE(menu->actions().size(), 1);
                QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove"));
                menu->actions().first()->trigger();
                menu->close();
            });
            poll.start(20);
            send(fixture.view, QEvent::MouseButtonPress, at, Qt::RightButton);
            send(fixture.view, QEvent::MouseButtonRelease, at, Qt::RightButton);
            QVERIFY(shown);
        } else {
            QTest::keyClick(fixture.view, Qt::Key_Delete);
        }

        // The deletion report first, while the link could still be read; then the empty selection.
        QCOMPARE(recorder->reports.size(), 2);
        const SeenReport &deleted = recorder->reports.first();
        QCOMPARE(deleted.sourceKind, int(ZoPDFChangeReportSource::InteractionManager));
        QCOMPARE(deleted.kind, int(ZoPDFChangeReport::Deleted));
        QCOMPARE(deleted.annotations, (QList<QPair<FPDF_ZOANNOTATION, int>>{qMakePair(link, 0)}));
        // Whether the annotation could still be read was noted when the report arrived, as it
        // cannot be found out afterwards.
        QCOMPARE(deleted.readable, QList<bool>{true});
        QCOMPARE(recorder->reports.last().kind, int(ZoPDFChangeReport::SelectionChanged));
        QVERIFY(recorder->reports.last().annotations.isEmpty());
        QVERIFY(manager->selection().isEmpty());
        // The mouse still rests where the link was, so the manager must let go of the hovered
        // object too and not keep one for a deleted annotation.
        QVERIFY(!manager->hovered());

        const QString path = fixture.dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(saveChecked(fixture, path));
        const QList<SavedAnnotation> saved = savedAnnotations(path);
        QCOMPARE(saved.size(), 2);
        // Exactly the plain link must be gone: its four Rect numbers may not turn up among the two
        // links left.
        for (const SavedAnnotation &annotation : saved)
            QVERIFY(annotation.rect != QVector<double>({100, 600, 200, 650}));
    }

    // A right click opens the menu only on the current object's own area.
    void noMenuOutsideTheCurrentLink()
    {
        ViewFixture fixture(shapesPdf(), QSize(500, 400));
        QVERIFY(fixture.isLoaded());
        ZoPDFInteractionManager *manager = managerOf(fixture);
        // The link is selected first, so the position of the click is the one thing that can keep
        // the menu from opening.
        QVERIFY(manager->select(objectOf(fixture, PlainLink)));
        bool shown = false;
        QTimer poll;
        // If a menu does open, the timer notes it and closes it, so the test fails and does not
        // hang.
        connect(&poll, &QTimer::timeout, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = true;
                menu->close();
            }
        });
        poll.start(20);
        // The point is level with the link's middle but 100 units to the right of its right edge.
        const QPointF outside = toView(fixture.view, QPointF(300, 625)).toPoint();
        QMouseEvent release = mouse(fixture.view, QEvent::MouseButtonRelease, outside, Qt::RightButton);
        manager->mouseReleaseEvent(fixture.view, &release);
        QVERIFY(!release.isAccepted());
        // The pause spans three timer intervals of 20 milliseconds, enough for a menu that opens
        // late to be seen.
        QTest::qWait(60);
        QVERIFY(!shown);
        // The stray right click must not cost the user the selection either.
        QCOMPARE(manager->selection().size(), 1);
    }
};

ZO_TEST_MAIN(TstZoPDFLinkInteractable)
#include "tst_zopdflinkinteractable.moc"
