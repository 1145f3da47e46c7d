// Moving, resizing and turning stamps, and the private prefix of their appearance.
#include "interaction/zopdfcommentstampinteractable.h"

#include "app/zocontenttokens.h"
#include "app/zotextutils.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfdocumentsingleview.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QPainter>
#include <QVector2D>
#include <QtMath>

#include <cmath>

namespace {

// An alpha of 96 out of 255 lets the stamp show through the area painted over it.
const QColor StampAreaColor(48, 96, 255, 96);
const QLatin1String StampInfoTag("XXZOPDF_StampInfo");

// Rotation about the origin by p_degrees, counter-clockwise in page space (y up).
QPointF rotated(const QPointF &p_point, double p_degrees)
{
    const double t = qDegreesToRadians(p_degrees);
    return QPointF(p_point.x() * std::cos(t) - p_point.y() * std::sin(t),
                   p_point.x() * std::sin(t) + p_point.y() * std::cos(t));
}

double sign(double p_value)
{
    return p_value < 0.0 ? -1.0 : 1.0;
}

double length(const QPointF &p_vector)
{
    return std::hypot(p_vector.x(), p_vector.y());
}

bool isFinite(const QPointF &p_point)
{
    return std::isfinite(p_point.x()) && std::isfinite(p_point.y());
}

bool isFinite(const QTransform &p_transform)
{
    return std::isfinite(p_transform.m11()) && std::isfinite(p_transform.m12()) && std::isfinite(p_transform.m21()) &&
           std::isfinite(p_transform.m22()) && std::isfinite(p_transform.dx()) && std::isfinite(p_transform.dy());
}

// p_position moves on past what was read, so calls can be chained. The parser gives up at the
// first false, so it does not matter where the position is left then.
bool readName(const QString &p_text, int &p_position, const QString &p_expected)
{
    QString name;
    return readContentName(p_text, p_position, name) && name == p_expected;
}

bool readOperator(const QString &p_text, int &p_position, const QString &p_expected)
{
    QString word;
    return readContentOperator(p_text, p_position, word) && word == p_expected;
}

QString matrixNumber(double p_value)
{
    // Qt prints an exact negative zero without its sign; the prefix keeps it, as it does for
    // values that round to zero from below.
    if (p_value == 0.0 && std::signbit(p_value))
        return QStringLiteral("-0");
    return numberToText(p_value, 'h', 6);
}

// The whole number nearest to p_value, a half going up. Angles computed from points are
// never exactly a half step: a margin far below what the mouse can reach keeps one that
// should be a half from falling short of it.
double nearestStep(double p_value)
{
    return std::floor(p_value + 0.5 + 1e-9);
}

} // namespace

ZoPDFCommentStampInteractable::ZoPDFCommentStampInteractable(ZoPDFDocumentView *p_documentView,
                                                             FPDF_ZOANNOTATION p_annotation, int p_pageIndex)
    : ZoPDFCommentInteractable(p_documentView, p_annotation, p_pageIndex)
{
    // The grips are not closed into a ring.
    closeHandles = false;
    rebuildHandles();
}

ZoPDFCommentStampInteractable::~ZoPDFCommentStampInteractable() = default;

// ---- The prefix

QPolygonF ZoPDFCommentStampInteractable::frameCorners(double p_width, double p_height)
{
    // Corners of the unturned frame about the origin, y upwards: upper left, lower left, lower
    // right, upper right. stampCorners, placeGrips and applyHandles count on this order. As the
    // frame is centred, the matrix's dx and dy are the centre of the stamp on the page.
    return QPolygonF({QPointF(-p_width / 2.0, p_height / 2.0), QPointF(-p_width / 2.0, -p_height / 2.0),
                      QPointF(p_width / 2.0, -p_height / 2.0), QPointF(p_width / 2.0, p_height / 2.0)});
}

// Reads the exact sequence that stampPrefix writes: the tag, a dictionary with Width before
// Height, DP, q, six numbers and cm. Any departure gives false, and p_info is filled in just at
// the end, so a failed parse leaves it untouched.
bool ZoPDFCommentStampInteractable::parseStampInfo(const QString &p_text, ZoPDFStampInfo &p_info)
{
    int at = 0;
    double width = 0.0, height = 0.0;
    double m[6] = {};
    if (!readName(p_text, at, StampInfoTag) || !readDictionaryDelimiter(p_text, at, true) ||
        !readName(p_text, at, QStringLiteral("Width")) || !readContentNumber(p_text, at, width) ||
        !readName(p_text, at, QStringLiteral("Height")) || !readContentNumber(p_text, at, height) ||
        !readDictionaryDelimiter(p_text, at, false) || !readOperator(p_text, at, QStringLiteral("DP")) ||
        !readOperator(p_text, at, QStringLiteral("q")))
        return false;
    for (double &value : m) {
        if (!readContentNumber(p_text, at, value))
            return false;
    }
    if (!readOperator(p_text, at, QStringLiteral("cm")))
        return false;
    // Sizes beyond int are no stamp this program wrote.
    if (!(std::abs(width) < 1e9) || !(std::abs(height) < 1e9))
        return false;
    // The limits above are written as negated comparisons so that a value that is not a number
    // fails too; the conversions to int are therefore defined. A fraction is cut off.
    p_info.width = int(width);
    p_info.height = int(height);
    // The six operands of cm stand in the order of QTransform's m11, m12, m21, m22, dx, dy. With 1
    // 0 0 1 300 500 the frame is unturned and centred on (300, 500).
    p_info.transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    // The place right after cm, where the drawing itself starts; rewrittenAppearance cuts there.
    p_info.contentStart = at;
    return true;
}

QString ZoPDFCommentStampInteractable::stampPrefix(int p_width, int p_height, const QTransform &p_transform)
{
    // Width and Height are the size of the frame before the matrix. A resize changes the matrix
    // and leaves these two alone.
    const QString marker = QStringLiteral("/XXZOPDF_StampInfo <</Width %1 /Height %2>> DP").arg(p_width).arg(p_height);
    // The q opened here is closed by the Q that rewrittenAppearance appends; the text is not
    // balanced on its own.
    return QStringLiteral("%1 q %2 %3 %4 %5 %6 %7 cm\n")
        .arg(marker, matrixNumber(p_transform.m11()), matrixNumber(p_transform.m12()), matrixNumber(p_transform.m21()),
             matrixNumber(p_transform.m22()), matrixNumber(p_transform.dx()), matrixNumber(p_transform.dy()));
}

// Swaps the matrix and keeps the drawing. p_info must have been parsed from this same p_text, or
// contentStart would cut at the wrong place. An empty result means refusal, and writeStampInfo
// then writes nothing.
QString ZoPDFCommentStampInteractable::rewrittenAppearance(const QString &p_text, const ZoPDFStampInfo &p_info,
                                                           const QTransform &p_transform)
{
    if (p_info.contentStart < 0 || p_info.contentStart > p_text.size())
        return QString();
    QString body = p_text.mid(p_info.contentStart);
    // The line feed that ends the prefix line belongs to the prefix, which brings its own:
    // kept in the body, every rewrite would add an empty line.
    if (body.startsWith(QLatin1String("\r\n")))
        body.remove(0, 2);
    else if (body.startsWith(QLatin1Char('\n')) || body.startsWith(QLatin1Char('\r')))
        body.remove(0, 1);
    // The closing Q of the old text is dropped because a new one is appended below; otherwise each
    // rewrite would leave one Q more than there are q.
    if (body.endsWith(QLatin1String("\nQ")))
        body.chop(2);
    // The engine takes the content up to its first NUL: a drawing holding one would be cut.
    if (body.contains(QChar(0)))
        return QString();
    return stampPrefix(p_info.width, p_info.height, p_transform) + body + QStringLiteral("\nQ");
}

bool ZoPDFCommentStampInteractable::readStampInfo(ZoPDFStampInfo &p_info) const
{
    FPDF_DOCUMENT document = engineDocument();
    if (!document || !annotation())
        return false;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    // Just an appearance that the engine reports as generated is parsed. For others the result is
    // false, and the callers fall back on the plain Rect.
    if (!FPDFZoAnnot_HasGeneratedAP(document, annotation()))
        return false;
    return parseStampInfo(ZoPDFAnnotationHelper::appearanceStream(annotation(), FPDFZOANNOT_APPEARANCEMODE_NORMAL),
                          p_info);
}

// Text and bounds are worked out and tested before the first write, so a refusal up to there
// leaves the document as it was.
bool ZoPDFCommentStampInteractable::writeStampInfo(const ZoPDFStampInfo &p_info, const QTransform &p_transform)
{
    FPDF_DOCUMENT document = engineDocument();
    if (!document || !annotation() || !isFinite(p_transform))
        return false;
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    const QString text = rewrittenAppearance(
        ZoPDFAnnotationHelper::appearanceStream(annotation(), FPDFZOANNOT_APPEARANCEMODE_NORMAL), p_info, p_transform);
    // The upright box round the turned frame. A frame of 120 by 40 turned by 90 degrees about
    // (300, 500) gives x from 280 to 320 and y from 440 to 560.
    const QRectF bounds = p_transform.map(frameCorners(p_info.width, p_info.height)).boundingRect();
    // Rect's top is the larger y.
    const FS_RECTF rect{float(bounds.left()), float(bounds.bottom()), float(bounds.right()), float(bounds.top())};
    if (text.isEmpty() || !std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.bottom))
        return false;
    // The appearance goes first: if it cannot be set, Rect and BBox still match the old one.
    if (!ZoPDFAnnotationHelper::setAppearanceStream(document, annotation(), FPDFZOANNOT_APPEARANCEMODE_NORMAL, false,
                                                    text))
        return false;
    // Rect and the appearance's BBox get the same rectangle. A PDF viewer fits the box into Rect,
    // so unequal ones would scale or shift a drawing whose matrix is already in page coordinates.
    FPDFZoAnnot_SetRect(annotation(), &rect);
    FPDFZoAnnot_SetAPBBox(annotation(), FPDFZOANNOT_APPEARANCEMODE_NORMAL, &rect);
    return true;
}

// ---- Geometry

QPolygonF ZoPDFCommentStampInteractable::stampCorners(bool *p_hasInfo) const
{
    ZoPDFStampInfo info;
    const bool hasInfo = readStampInfo(info);
    if (p_hasInfo)
        *p_hasInfo = hasInfo;
    // The frame mapped to the page, so the corners follow a turned stamp and not the upright box
    // round it.
    if (hasInfo)
        return info.transform.map(frameCorners(info.width, info.height));
    // Without the prefix the stamp counts as upright: its bounds are given in the order of
    // frameCorners, and the angle taken from them is 0.
    const QRectF r = boundingRect();
    // y grows upwards: top() is the smaller y.
    return QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top()), QPointF(r.right(), r.top()),
                      QPointF(r.right(), r.bottom())});
}

void ZoPDFCommentStampInteractable::placeGrips(const QPolygonF &p_corners)
{
    // From corner 0 the width runs to corner 3 and the height to corner 1, so the grips lean with
    // a turned frame.
    const QPointF width = p_corners.at(3) - p_corners.at(0);
    const QPointF height = p_corners.at(1) - p_corners.at(0);
    setGrips(gripPoints(p_corners.at(0), QVector2D(width), QVector2D(height), length(width), length(height)));
}

void ZoPDFCommentStampInteractable::setGrips(const QList<ZoPDFInteractableHandle> &p_grips)
{
    // Moved in place during a drag: the grip being dragged is referred to from outside.
    if (handleList.size() == p_grips.size()) {
        for (int i = 0; i < p_grips.size(); ++i)
            handleList[i].pos = p_grips.at(i).pos;
        return;
    }
    handleList = p_grips;
    // The drag methods and applyHandles address the grips by this index.
    for (int i = 0; i < handleList.size(); ++i)
        handleList[i].index = i;
}

void ZoPDFCommentStampInteractable::rebuildHandles()
{
    handleList.clear();
    const QPolygonF corners = stampCorners();
    // One corner that is not finite leaves the stamp without grips; moveHandleDrag and
    // applyHandles then do nothing, since they ask for GripCount of them.
    for (const QPointF &corner : corners) {
        if (!isFinite(corner))
            return;
    }
    placeGrips(corners);
}

void ZoPDFCommentStampInteractable::beginHandleDrag(ZoPDFDocumentSingleView *, ZoPDFInteractableHandle &p_handle,
                                                    Qt::KeyboardModifiers)
{
    // Kept from the press on, since the grips move during the drag. A turn does not use the
    // anchor; it goes about the centre.
    const int opposite = oppositeHandleIndexOfGrip(p_handle.index);
    if (opposite >= 0 && opposite < handleList.size())
        anchor = handleList.at(opposite).pos;
}

// A preview that moves the grips and writes nothing. The stored shape is turned upright, resized
// there as a plain rectangle and turned back, so a leaning stamp is resized along its own sides.
void ZoPDFCommentStampInteractable::moveHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &p_handle,
                                                   const QPointF &p_dragStart, const QPointF &,
                                                   Qt::KeyboardModifiers p_modifiers)
{
    const int grip = p_handle.index;
    if (!engineDocumentOf(p_view) || grip < 0 || grip > RotateGrip || handleList.size() != GripCount)
        return;
    // Held to the end while stampCorners takes it again through readStampInfo, which needs a
    // recursive mutex.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    bool hasInfo = false;
    const QPolygonF corners = stampCorners(&hasInfo);
    const QPointF widthVector = corners.at(3) - corners.at(0);
    // A frame without height gives infinity or no number here; it matters just when a ratio is to
    // be kept, and that is tested below.
    const double ratio = length(widthVector) / length(corners.at(0) - corners.at(1));
    const QPointF centre = (corners.at(0) + corners.at(1) + corners.at(2) + corners.at(3)) / 4.0;
    // How far the stamp is turned: the direction of its width, 0 for an upright one.
    const double angle = qRadiansToDegrees(std::atan2(widthVector.y(), widthVector.x()));
    QPolygonF unrotated;
    for (const QPointF &corner : corners)
        unrotated << rotated(corner, -angle);
    // Turned back, the sides are parallel to the axes, so the bounding rectangle is the frame
    // itself.
    QRectF r = unrotated.boundingRect();
    // Pointer, anchor and press point are turned about the same origin as the corners, which makes
    // them comparable with r.
    const QPointF p = rotated(p_handle.pos, -angle);
    const QPointF a = rotated(anchor, -angle);
    const QPointF s = rotated(p_dragStart, -angle);

    const bool shift = p_modifiers & Qt::ShiftModifier;
    const bool ctrl = p_modifiers & Qt::ControlModifier;
    const bool proportional = shift || ctrl;
    const double keptRatio = shift && !ctrl ? 1.0 : ratio;
    // A stamp of no width or height has no ratio to keep: it keeps its shape.
    if (grip != RotateGrip && proportional && !(std::isfinite(keptRatio) && keptRatio > 0.0)) {
        placeGrips(corners);
        return;
    }

    if (grip == RotateGrip) {
        double u = qRadiansToDegrees(std::atan2(p_handle.pos.y() - centre.y(), p_handle.pos.x() - centre.x()));
        const double start = qRadiansToDegrees(std::atan2(p_dragStart.y() - centre.y(), p_dragStart.x() - centre.x()));
        // Shift turns in steps of 22.5 degrees. With the pointer at 100 degrees, 280 / 22.5 =
        // 12.44 gives step 12, so u becomes 90 and the stamp stands upright.
        if (shift)
            u = nearestStep((u + 180.0) / 22.5) * 22.5 - 180.0;
        // The rotate grip stands 90 degrees counter-clockwise from the width direction; a
        // stamp without the prefix cannot turn and keeps its angle.
        const double turned = (hasInfo ? u : start) - 90.0;
        const double t = qDegreesToRadians(turned);
        // Corner 0, the upper left of the frame, after turning about the centre: the centre stays
        // and the size is that of the stored shape.
        const QPointF origin = centre + rotated(QPointF(-r.width() / 2.0, r.height() / 2.0), turned);
        // The width points along the new angle and the height at a right angle to it, downwards
        // from corner 0 when the stamp is upright.
        setGrips(gripPoints(origin, QVector2D(float(std::cos(t)), float(std::sin(t))),
                            QVector2D(float(std::sin(t)), float(-std::cos(t))), r.width(), r.height()));
        return;
    }
    switch (grip) {
    case 0:
    case 2:
    case 4:
    case 6: {
        // The larger distance is cut to fit the smaller. With a ratio of 3 and the pointer 90
        // across and 20 up from the anchor, the corner comes to 60 across and 20 up.
        QPointF corner = p;
        if (proportional) {
            const double dx = p.x() - a.x();
            const double dy = p.y() - a.y();
            if (std::abs(dx) > std::abs(dy))
                corner.setX(a.x() + sign(dx) * std::abs(dy) * keptRatio);
            else if (std::abs(dx) < std::abs(dy))
                corner.setY(a.y() + sign(dy) * std::abs(dx) / keptRatio);
        }
        r = QRectF(corner, a);
        break;
    }
    case 3:
    case 7:
        // The grips follow frameCorners' order from the upper left, so 3 and 7 are the middles of
        // the lower and upper sides and change the height.
        r.setTop(p.y());
        r.setBottom(a.y());
        if (proportional) {
            const double half = keptRatio * std::abs(p.y() - a.y()) / 2.0;
            r.setLeft(s.x() - half);
            r.setRight(s.x() + half);
        }
        break;
    default: // 1 and 5
        // The middles of the left and right sides change the width. With a ratio of 3 and a new
        // width of 90, half is 15 and the height 30, centred on the pressed grip.
        r.setLeft(p.x());
        r.setRight(a.x());
        if (proportional) {
            const double half = std::abs(p.x() - a.x()) / keptRatio / 2.0;
            r.setTop(s.y() - half);
            r.setBottom(s.y() + half);
        }
        break;
    }
    // Dragged past the anchor, the rectangle would have a negative size; normalised, the stamp is
    // not mirrored.
    r = r.normalized();
    // Left with the larger y first, then round as stampCorners goes; y grows upwards.
    placeGrips(
        QPolygonF({rotated(QPointF(r.left(), r.bottom()), angle), rotated(QPointF(r.left(), r.top()), angle),
                   rotated(QPointF(r.right(), r.top()), angle), rotated(QPointF(r.right(), r.bottom()), angle)}));
}

// Writes the shape the grips show, after a drag as after a move. The caller rebuilds the grips and
// reports the change.
bool ZoPDFCommentStampInteractable::applyHandles()
{
    if (handleList.size() != GripCount || !annotation())
        return false;
    // The even grips are the corners, in the order of frameCorners, so each frame corner is
    // matched with its own target.
    const QPolygonF target({handleList.at(0).pos + moveOffset(), handleList.at(2).pos + moveOffset(),
                            handleList.at(4).pos + moveOffset(), handleList.at(6).pos + moveOffset()});
    for (const QPointF &point : target) {
        if (!isFinite(point))
            return false;
    }
    bool written = false;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        ZoPDFStampInfo info;
        if (readStampInfo(info)) {
            QTransform transform;
            // One matrix from frame to target holds size, turn and position together. A target
            // squeezed flat has no such matrix, and nothing is written.
            written = QTransform::quadToQuad(frameCorners(info.width, info.height), target, transform) &&
                      writeStampInfo(info, transform);
        } else {
            // Without the prefix there is no matrix to change: Rect takes the box round the
            // target, which cannot hold a turn.
            const QRectF bounds = target.boundingRect();
            const FS_RECTF rect{float(bounds.left()), float(bounds.bottom()), float(bounds.right()),
                                float(bounds.top())};
            written = std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) &&
                      std::isfinite(rect.bottom) && FPDFZoAnnot_SetRect(annotation(), &rect);
        }
    }
    // This class calls neither commit nor refresh for its changes, so the date is set here, and
    // just when something was written.
    if (written)
        ZoPDFAnnotationHelper::setModificationDate(annotation(), QDateTime::currentDateTime());
    return written;
}

void ZoPDFCommentStampInteractable::endHandleDrag(ZoPDFDocumentSingleView *p_view, ZoPDFInteractableHandle &,
                                                  Qt::KeyboardModifiers)
{
    if (!engineDocumentOf(p_view))
        return;
    // Before rebuildHandles, which would replace the dragged grips by the stored shape.
    const bool written = applyHandles();
    // The grips show what the document holds: a stamp without the prefix springs back from
    // a turn, a degenerate shape that was not written goes back to the old one.
    rebuildHandles();
    if (written)
        reportModified();
}

void ZoPDFCommentStampInteractable::finishMove(ZoPDFDocumentSingleView *p_view, const QPointF &p_point,
                                               const QPointF &p_pressPoint)
{
    if (!engineDocumentOf(p_view))
        return;
    // Before the base class finishes the move, because applyHandles adds moveOffset to the grips,
    // which still stand at the old place.
    const bool written = applyHandles();
    if (written)
        reportModified();
    ZoPDFCommentInteractable::finishMove(p_view, p_point, p_pressPoint);
    // applyHandles leaves the grips unmoved, so they are read again from the document to reach the
    // new place.
    rebuildHandles();
}

void ZoPDFCommentStampInteractable::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter, bool p_active)
{
    ZoPDFCommentInteractable::paint(p_view, p_painter, p_active);
    if (!p_view || !p_painter || !p_active)
        return;
    QPolygonF shown;
    // The corners come from the document, so during a resize or turn the area stays on the stored
    // shape while the grips run ahead; in a move it goes along by moveOffset. Each corner is
    // mapped by itself, which keeps a turned stamp turned.
    for (const QPointF &corner : stampCorners())
        shown << pageToView(p_view, corner + moveOffset());
    p_painter->save();
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(StampAreaColor);
    p_painter->drawPolygon(shown);
    p_painter->restore();
}
