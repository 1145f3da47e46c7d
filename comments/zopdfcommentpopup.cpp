// A comment's note window: its geometry in each single view, its picture, and moving,
// resizing and closing it with the mouse.
#include "comments/zopdfcommentpopup.h"

#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "interaction/zopdfannotationinteractable.h"
#include "interaction/zopdfinteractionmanager.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfdate.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfrichtextdocument.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

using Graph = ZoPDFDocSingleViewTransformGraph;

// Null while there is no library; QMutexLocker then does nothing. The mutex must be recursive,
// since methods here hold it while calling others that lock it again.
QRecursiveMutex *engineMutex()
{
    ZoPDFLibrary *library = ZoPDFLibrary::instance();
    return library ? library->engineMutex() : nullptr;
}

double dpiFactor()
{
    const ZoApplication *app = ZoApplication::instance();
    return app ? app->dpiScaleFactor() : 1.0;
}

// The annotation's Rect with left below right and bottom below top; false when unreadable.
bool normalisedRect(FPDF_ZOANNOTATION p_annotation, FS_RECTF *p_rect)
{
    FS_RECTF rect;
    if (!p_annotation || !FPDFZoAnnot_GetRect(p_annotation, &rect))
        return false;
    // Written only on success, so on failure the caller's rectangle is untouched. PDF user space
    // grows upwards, hence top is the larger value: edges 200 and 100 come out as left 100, right
    // 200.
    p_rect->left = std::min(rect.left, rect.right);
    p_rect->right = std::max(rect.left, rect.right);
    p_rect->bottom = std::min(rect.bottom, rect.top);
    p_rect->top = std::max(rect.bottom, rect.top);
    return true;
}

// The clamp is needed because QColor rejects components outside 0 to 1: a lightness of 0.9 raised
// by 0.4 ends at 1.0.
QColor withLightness(const QColor &p_color, double p_offset)
{
    qreal hue = 0.0, saturation = 0.0, lightness = 0.0, alpha = 1.0;
    p_color.getHslF(&hue, &saturation, &lightness, &alpha);
    return QColor::fromHslF(hue, saturation, std::clamp(lightness + p_offset, 0.0, 1.0), alpha);
}

// render() picks an icon by the number noteIconIndex() returns, so a name's position here matters
// and must not change on its own.
const char *const IconNames[16] = {"check",        "circle", "comment",      "cross",      "crosshairs", "help",
                                   "insert",       "key",    "newparagraph", "note",       "paragraph",  "rightarrow",
                                   "rightpointer", "star",   "uparrow",      "upleftarrow"};

// One list shared by all pop-ups, created on first use.
QList<QPixmap> &iconList()
{
    static QList<QPixmap> icons;
    return icons;
}

// QPixmaps must go while the application still exists.
void releaseIcons()
{
    iconList().clear();
}

// The interactable under consideration stands for p_annotation.
bool standsFor(const QSharedPointer<ZoPDFInteractable> &p_object, FPDF_ZOANNOTATION p_annotation)
{
    // Compares engine handles, not contents. A null object, or one that is not an annotation,
    // fails the cast and gives false.
    const auto *annotation = qobject_cast<const ZoPDFAnnotationInteractable *>(p_object.data());
    return annotation && annotation->annotation() == p_annotation;
}

} // namespace

// Keeps the handles without taking ownership: the destructor closes none of them. The first pop-up
// built fills the shared icon list.
ZoPDFCommentPopup::ZoPDFCommentPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_parent,
                                     int p_pageIndex)
    : document(p_document), popup(p_popup), parent(p_parent), page(p_pageIndex)
{
    noteIcons();
}

ZoPDFCommentPopup::~ZoPDFCommentPopup()
{
    // A delayed text signal still pending is dropped, not sent.
    stopTextTimer();
}

const QList<QPixmap> &ZoPDFCommentPopup::noteIcons()
{
    QList<QPixmap> &icons = iconList();
    // Pixmaps need an application object. Without one the list stays empty, and a later call tries
    // again.
    if (icons.isEmpty() && QCoreApplication::instance()) {
        for (const char *name : IconNames)
            icons << QIcon(QStringLiteral(":img/text_annot/%1.svg").arg(QLatin1String(name))).pixmap(24, 24);
        // Registered when the list is filled, so that Qt empties it while the application is being
        // destroyed.
        qAddPostRoutine(&releaseIcons);
    }
    return icons;
}

ZoPDFCommentPopup::Geometry ZoPDFCommentPopup::rectangles(const QObject *p_view) const
{
    // A view without an entry gets a default Geometry, and the lookup adds none.
    return geometries.value(p_view);
}

// The view's address is only a key here. Dropping it also ends a drag begun in that view, so no
// pointer to the view stays behind.
void ZoPDFCommentPopup::forgetView(const QObject *p_view)
{
    geometries.remove(p_view);
    if (dragView == p_view)
        resetDrag();
}

bool ZoPDFCommentPopup::isOpen() const
{
    if (!popup)
        return false;
    QMutexLocker locker(engineMutex());
    return FPDFZoAnnot_GetOpen(popup) != 0;
}

// The open state lives in the annotation and is therefore shared by all views. Marking the
// document modified and repainting are left to the caller, as mousePressEvent() does.
void ZoPDFCommentPopup::setOpen(bool p_open)
{
    if (!popup)
        return;
    QMutexLocker locker(engineMutex());
    FPDFZoAnnot_SetOpen(popup, p_open ? 1 : 0);
}

// Decides whether the window has an icon and, with it, where the title begins.
bool ZoPDFCommentPopup::isNotePopup() const
{
    if (!parent || !popup)
        return false;
    QMutexLocker locker(engineMutex());
    return FPDFZoAnnot_GetSubtype(parent) == FPDF_ANNOT_TEXT;
}

// Takes no lock itself: sourceOf(), textSource() and writeText() hold the engine mutex when they
// call it.
bool ZoPDFCommentPopup::hasCommentParent() const
{
    return parent && FPDFZoAnnot_IsCommentSubtype(FPDFZoAnnot_GetSubtype(parent));
}

// The choice is made key by key, so the author may come from the parent while the date comes from
// the pop-up. A key present on the parent wins. The result is null when the pop-up is chosen and
// there is none.
FPDF_ZOANNOTATION ZoPDFCommentPopup::sourceOf(const char *p_key) const
{
    QMutexLocker locker(engineMutex());
    return hasCommentParent() && FPDFZoAnnot_HasKey(parent, p_key) ? parent : popup;
}

// Both text keys are tested together so that the text comes from one annotation: a parent with
// just plain Contents still wins over rich text in the pop-up.
FPDF_ZOANNOTATION ZoPDFCommentPopup::textSource() const
{
    QMutexLocker locker(engineMutex());
    return hasCommentParent() && (FPDFZoAnnot_HasKey(parent, "RC") || FPDFZoAnnot_HasKey(parent, "Contents")) ? parent
                                                                                                              : popup;
}

// The flag returned through p_rich belongs to the returned string: loadContents() and render()
// need it to load the text in the right form. It may be null.
QString ZoPDFCommentPopup::contents(bool *p_rich) const
{
    QMutexLocker locker(engineMutex());
    const FPDF_ZOANNOTATION source = textSource();
    const bool rich = source && FPDFZoAnnot_HasRichText(source);
    if (p_rich)
        *p_rich = rich;
    return rich ? ZoPDFAnnotationHelper::richText(source) : ZoPDFAnnotationHelper::contents(source);
}

void ZoPDFCommentPopup::loadContents(QTextDocument *p_document) const
{
    bool rich = false;
    const QString text = contents(&rich);
    ZoPDFRichTextDocument::loadCommentText(p_document, text, rich);
}

QString ZoPDFCommentPopup::modificationDateText() const
{
    const QString raw = ZoPDFAnnotationHelper::modificationDate(sourceOf("M"));
    QDateTime date;
    // A date that cannot be parsed is shown as it is stored, rather than left out.
    if (!parsePdfDate(raw, &date))
        return raw;
    return date.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString ZoPDFCommentPopup::subject() const
{
    return ZoPDFAnnotationHelper::subject(sourceOf("Subj"));
}

QString ZoPDFCommentPopup::author() const
{
    return ZoPDFAnnotationHelper::author(sourceOf("T"));
}

QColor ZoPDFCommentPopup::color() const
{
    QMutexLocker locker(engineMutex());
    unsigned int r = 0, g = 0, b = 0;
    int a = 255;
    const FPDF_ZOANNOTATION source = sourceOf("C");
    // Yellow stands in when there is no source or no readable colour. The alpha is read but not
    // used, so the result is opaque, which paint() relies on when comparing it with renderedColor.
    if (!source || !FPDFZoAnnot_GetColor(source, FPDFZOANNOT_COLORTYPE_COLOR, &r, &g, &b, &a))
        return QColor(255, 255, 0);
    return QColor(int(std::min(r, 255u)), int(std::min(g, 255u)), int(std::min(b, 255u)));
}

void ZoPDFCommentPopup::writeText(const QString &p_plainText, const QString &p_richText)
{
    QMutexLocker locker(engineMutex());
    // A comment parent is written even if the text was read from the pop-up until now; once it has
    // the keys, textSource() picks it as well.
    const FPDF_ZOANNOTATION target = hasCommentParent() ? parent : popup;
    if (target) {
        ZoPDFAnnotationHelper::setRichText(target, p_richText);
        ZoPDFAnnotationHelper::setContents(target, p_plainText);
        ZoPDFAnnotationHelper::setModificationDate(target, QDateTime::currentDateTime());
    }
    // The picture is made anew at the next paint(); no repaint is requested here.
    dirty = true;
}

bool ZoPDFCommentPopup::isTextTimerActive() const
{
    return textTimer && textTimer->isActive();
}

// A null timer means that nothing is pending, so calling this twice does no harm.
void ZoPDFCommentPopup::stopTextTimer()
{
    if (!textTimer)
        return;
    disconnect(textTimer.get(), &QTimer::timeout, this, &ZoPDFCommentPopup::onTextChangedDelayed);
    textTimer->stop();
    textTimer.reset();
}

// Each edit discards the running timer and starts the full delay again, so a burst of typing leads
// to one signal after the last edit. A very coarse timer keeps time to about a second.
void ZoPDFCommentPopup::onTextEdited()
{
    stopTextTimer();
    textTimer = std::make_unique<QTimer>();
    textTimer->setSingleShot(true);
    textTimer->setInterval(TextCommitDelay);
    textTimer->setTimerType(Qt::VeryCoarseTimer);
    connect(textTimer.get(), &QTimer::timeout, this, &ZoPDFCommentPopup::onTextChangedDelayed);
    textTimer->start();
}

void ZoPDFCommentPopup::onTextChangedDelayed()
{
    // Stopped before the signal, so receivers find isTextTimerActive() false.
    stopTextTimer();
    emit sTextChangedDelayed(this);
}

// Lays out the window from its size alone, with the origin at its top left. For 200 by 150 the
// text area is 192 by 103 at (4, 32), which leaves 15 pixels below it for the corner squares. A
// small window gives parts of zero or negative size, so render() tests isValid() before drawing
// the text area, close box and grip.
void ZoPDFCommentPopup::layoutParts(double p_width, double p_height, bool p_note, Geometry *p_geometry)
{
    const double w = p_width;
    const double h = p_height;
    QRectF *local = p_geometry->local;
    local[Frame] = QRectF(0.0, 0.0, w, h);
    local[TextArea] = QRectF(4.0, 32.0, w - 8.0, h - 47.0);
    local[CloseBox] = QRectF(w - 16.0, 3.0, 12.0, 12.0);
    local[IconBox] = QRectF(3.0, 3.0, 24.0, 24.0);
    // The title runs from beside the icon (note pop-ups) or the left edge to the close box.
    local[TitleRow] = p_note ? QRectF(32.0, 3.0, w - 53.0, 12.0) : QRectF(5.0, 3.0, w - 21.0, 12.0);
    local[DateRow] = QRectF(local[TitleRow].x(), 15.0, local[TitleRow].width(), 12.0);
    local[BottomLeftSquare] = QRectF(1.0, h - 10.0, 9.0, 9.0);
    local[ResizeGrip] = QRectF(w - 10.0, h - 10.0, 9.0, 9.0);
}

// Refreshes the rectangles the mouse handlers hit-test against. It runs from paint(), so a view
// has none before its first paint of the open window.
void ZoPDFCommentPopup::updateGeometry(ZoPDFDocumentSingleView *p_view)
{
    if (!popup || !p_view)
        return;
    QMutexLocker locker(engineMutex());
    FS_RECTF rect;
    // With an unreadable Rect the entry from the last successful call stays.
    if (!normalisedRect(popup, &rect))
        return;
    int pageIndex = page;
    // The view maps just the corner. The size is the Rect's size times the screen factor,
    // independent of the view's zoom: 180 units at a factor of 1.5 give 270 pixels.
    const QPointF topLeft = p_view->mapPoint(QPointF(rect.left, rect.top), Graph::SpacePDFUserSpace,
                                             Graph::SpaceViewPixels, &pageIndex, false);
    const double factor = dpiFactor();
    const double w = double(rect.right - rect.left) * factor;
    const double h = double(rect.top - rect.bottom) * factor;

    Geometry &geometry = geometries[p_view];
    layoutParts(w, h, isNotePopup(), &geometry);
    for (int part = 0; part < PartCount; ++part)
        geometry.widget[part] = geometry.local[part].translated(topLeft);

    FS_RECTF parentRect;
    if (parent && normalisedRect(parent, &parentRect)) {
        // Two opposite corners are mapped and the result normalised, because the mapping can swap
        // which one is left or upper.
        const QPointF a = p_view->mapPoint(QPointF(parentRect.left, parentRect.top), Graph::SpacePDFUserSpace,
                                           Graph::SpaceViewPixels, &pageIndex, false);
        const QPointF b = p_view->mapPoint(QPointF(parentRect.right, parentRect.bottom), Graph::SpacePDFUserSpace,
                                           Graph::SpaceViewPixels, &pageIndex, false);
        geometry.parent = QRectF(a, b).normalized();
    }
}

// Highlights the window while its parent is the current or hovered interactable, which makes
// paint() draw the connector. Without an interaction manager the highlight goes off. The flag
// belongs to the pop-up, not to one view, and a repaint is requested just when it changes.
void ZoPDFCommentPopup::updateHighlight(ZoPDFDocumentSingleView *p_view)
{
    if (!p_view || !isOpen())
        return;
    bool value = false;
    if (ZoPDFDocumentView *owner = p_view->documentView()) {
        if (auto *manager = dynamic_cast<ZoPDFInteractionManager *>(owner->interactionManager()))
            value = parent && (standsFor(manager->current(), parent) || standsFor(manager->hovered(), parent));
    }
    if (value == highlighted)
        return;
    highlighted = value;
    p_view->requestRepaint();
}

void ZoPDFCommentPopup::paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter)
{
    if (!p_view || !p_painter || !document || !popup)
        return;
    QMutexLocker locker(engineMutex());
    if (!isOpen())
        return;
    // Must come before the geometry is copied, as the page may have scrolled or zoomed since the
    // last paint.
    updateGeometry(p_view);
    const Geometry geometry = geometries.value(p_view);
    const QColor base = color();
    QColor drawColor = base;
    drawColor.setAlpha(current ? 255 : 180);
    // Catches a colour changed in the annotation by other code; the picture is otherwise reused
    // until something sets dirty.
    if (base != renderedColor)
        dirty = true;
    if (dirty) {
        dirty = false;
        render();
    }
    const QPen pen = p_painter->pen();
    // Drawn before the picture, so that the window lies over the end of the connector.
    if ((hovered || current || highlighted) && parent && geometry.parent.isValid())
        paintConnector(p_painter, geometry.parent, geometry.body(), drawColor);
    if (!pixmap.isNull()) {
        p_painter->setOpacity(current ? 1.0 : 180.0 / 255.0);
        // At its own size: a body of fractional pixels is not stretched by one.
        p_painter->drawPixmap(geometry.body().topLeft().toPoint(), pixmap);
        p_painter->setOpacity(1.0);
    }
    p_painter->setPen(pen);
}

// Draws the window into the cached pixmap at full opacity; paint() adds the transparency. Since
// the size is free of any view's transform, one picture serves all views.
void ZoPDFCommentPopup::render()
{
    if (!popup)
        return;
    QMutexLocker locker(engineMutex());
    FS_RECTF rect;
    if (!normalisedRect(popup, &rect))
        return;
    const double factor = dpiFactor();
    // Fractional sizes are rounded up to whole pixels: 200.4 becomes 201.
    const QSize size =
        QRectF(0.0, 0.0, double(rect.right - rect.left) * factor, double(rect.top - rect.bottom) * factor)
            .toAlignedRect()
            .size();
    // The local rectangles follow from the size alone, whichever view they were made for.
    Geometry geometry;
    const bool note = isNotePopup();
    layoutParts(size.width(), size.height(), note, &geometry);

    QColor base = color();
    base.setAlpha(255);
    // Recorded before the exit for an empty size; otherwise paint() would see a colour difference
    // and render again every time.
    renderedColor = base;
    // A weighted brightness that follows the eye, green counting most. Yellow gives sqrt(0.241 +
    // 0.691), about 0.97, and is bright; pure blue gives about 0.26 and is dark.
    const double brightness = std::sqrt(0.241 * base.redF() * base.redF() + 0.691 * base.greenF() * base.greenF() +
                                        0.068 * base.blueF() * base.blueF());
    const bool bright = brightness >= 0.5;
    // Lines go darker on a bright base and lighter on a dark one, the highlight the opposite way.
    // For yellow, with a lightness of 0.5, border, accent and highlight get 0.3, 0.1 and 0.9.
    const QColor border = withLightness(base, bright ? -0.2 : 0.2);
    const QColor accent = withLightness(base, bright ? -0.4 : 0.4);
    const QColor highlight = withLightness(base, bright ? 0.4 : -0.4);

    if (size.isEmpty()) {
        pixmap = QPixmap();
        return;
    }
    if (pixmap.isNull() || pixmap.size() != size)
        pixmap = QPixmap(size);
    // Needed in both cases: a reused pixmap still holds the old picture, and a new one has
    // undefined contents.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Frame: the base colour around a white text area, both outlined.
    const QRectF frame = geometry.local[Frame];
    const QRectF textArea = geometry.local[TextArea];
    QPainterPath outside;
    outside.addRect(frame);
    if (textArea.isValid()) {
        QPainterPath inner;
        inner.addRect(textArea);
        outside = outside.subtracted(inner);
    }
    painter.fillPath(outside, base);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the line on whole
    // pixels inside the frame.
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    if (textArea.isValid()) {
        painter.fillRect(textArea, Qt::white);
        // Half a pixel outwards this time, so the outline surrounds the white area instead of
        // covering its edge.
        painter.drawRect(textArea.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

    const QRectF closeBox = geometry.local[CloseBox];
    if (closeBox.isValid()) {
        painter.setPen(QPen(border, 1.0));
        painter.setBrush(base);
        painter.drawRoundedRect(closeBox.adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        const QRect box = closeBox.toAlignedRect();
        painter.setPen(QPen(accent, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // In a window 200 wide the box covers columns 184 to 195, and the strokes run from 188 to
        // 192, four pixels clear of the left edge and three of the right.
        painter.drawLine(QPoint(box.left() + 4, box.top() + 4), QPoint(box.right() - 3, box.bottom() - 3));
        painter.drawLine(QPoint(box.right() - 3, box.top() + 4), QPoint(box.left() + 4, box.bottom() - 3));
    }

    if (note) {
        const int index = ZoPDFAnnotationHelper::noteIconIndex(parent);
        const QList<QPixmap> &icons = noteIcons();
        // The icon is left out when the index is outside the list, which also covers an empty
        // list.
        if (index >= 0 && index < icons.size())
            painter.drawPixmap(geometry.local[IconBox], icons.at(index), QRectF(0.0, 0.0, 24.0, 24.0));
    }

    painter.setPen(accent);
    const QString who = author();
    const QString what = subject();
    // The date is drawn just when there is an author or a subject.
    if (!who.isEmpty() || !what.isEmpty()) {
        const QString title = who.isEmpty() ? what : who + QStringLiteral(": ") + what;
        painter.drawText(geometry.local[TitleRow], title, QTextOption());
        painter.drawText(geometry.local[DateRow], modificationDateText(), QTextOption());
    }

    bool rich = false;
    const QString text = contents(&rich);
    if (!text.isEmpty() && textArea.isValid()) {
        ZoPDFRichTextDocument textDocument;
        // The page width makes the text wrap inside the text area. Text that runs past the bottom
        // is cut by the clip rectangle of drawContents().
        textDocument.setPageSize(textArea.size());
        ZoPDFRichTextDocument::loadCommentText(&textDocument, text, rich);
        // The document draws from its own origin, so the painter is moved there and back; the grip
        // below needs the window's coordinates again.
        painter.translate(textArea.topLeft());
        textDocument.drawContents(&painter, QRectF(QPointF(0.0, 0.0), textArea.size()));
        painter.translate(-textArea.topLeft());
    }

    const QRect grip = geometry.local[ResizeGrip].toAlignedRect();
    if (grip.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Three diagonals, each shorter than the last. For a grip over 190 to 198 and 140 to 148
        // the second runs from (198, 143) to (193, 148), with the highlight one pixel above it.
        for (int k = 0; k < 3; ++k) {
            const int y = grip.top() + grip.height() * k / 3;
            const int x = grip.left() + grip.width() * k / 3;
            painter.setPen(accent);
            painter.drawLine(QPoint(grip.right(), y), QPoint(x, grip.bottom()));
            painter.setPen(highlight);
            painter.drawLine(QPoint(grip.right(), y - 1), QPoint(x, grip.bottom() - 1));
        }
    }
}

// Draws a triangle with its tip on the side of the parent that faces the window and its base along
// an edge of the window, starting at the nearest corner.
void ZoPDFCommentPopup::paintConnector(QPainter *p_painter, const QRectF &p_parent, const QRectF &p_body,
                                       const QColor &p_color)
{
    const QRect parentRect = p_parent.toAlignedRect();
    const QRect body = p_body.toAlignedRect();
    const QPointF parentCentre = QRectF(parentRect).center();
    const QPointF bodyCentre = QRectF(body).center();
    // The y difference is reversed because widget coordinates grow downwards: a window straight
    // above the parent gives +90 degrees and so the top edge. A parent centred at (100, 100) and a
    // window at (300, 60) give about 11 degrees, the right edge.
    const double angle =
        std::atan2(parentCentre.y() - bodyCentre.y(), bodyCentre.x() - parentCentre.x()) * 180.0 / M_PI;

    QPointF anchor = parentCentre;
    if (angle >= -45.0 && angle < 45.0)
        anchor.setX(parentRect.right());
    else if (angle >= 45.0 && angle < 135.0)
        anchor.setY(parentRect.top());
    else if (angle >= -135.0 && angle < -45.0)
        anchor.setY(parentRect.bottom());
    else
        anchor.setX(parentRect.left());

    const QPointF corners[4] = {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()};
    // Along the horizontal edge first, then the vertical one.
    const int neighbours[4][2] = {{1, 2}, {0, 3}, {3, 0}, {2, 1}};
    const auto distance = [&anchor](const QPointF &p_point) {
        return std::hypot(p_point.x() - anchor.x(), p_point.y() - anchor.y());
    };
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distance(corners[i]) < distance(corners[nearest]))
            nearest = i;
    }
    const QPointF corner = corners[nearest];
    // The angle between the nearest corner and p_point as seen from the anchor. A zero length
    // would divide by zero, and rounding can push the cosine just past 1, where acos has no
    // result.
    const auto angleTo = [&](const QPointF &p_point) {
        const QPointF a = corner - anchor;
        const QPointF b = p_point - anchor;
        const double lengths = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
        if (lengths <= 0.0)
            return 0.0;
        return std::acos(std::clamp((a.x() * b.x() + a.y() * b.y()) / lengths, -1.0, 1.0));
    };
    const QPointF horizontal = corners[neighbours[nearest][0]];
    const QPointF vertical = corners[neighbours[nearest][1]];
    // The edge that looks wider from the anchor gives the broader triangle; a tie goes to the
    // horizontal one.
    const QPointF towards = angleTo(vertical) > angleTo(horizontal) ? vertical : horizontal;
    const QPointF edge = towards - corner;
    const double edgeLength = std::hypot(edge.x(), edge.y());
    QPointF walked = corner;
    // The base is at most 30 pixels long: an edge of 199 is walked for 30, one of 20 to its end.
    if (edgeLength > 0.0)
        walked = corner + edge * (std::min(edgeLength, 30.0) / edgeLength);
    walked = QPointF(std::round(walked.x()), std::round(walked.y()));

    p_painter->save();
    p_painter->setRenderHint(QPainter::Antialiasing, true);
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(p_color);
    p_painter->drawPolygon(QPolygonF({anchor, corner, walked}));
    p_painter->restore();
}

void ZoPDFCommentPopup::setRequiredCursor(const ZoCursor &p_cursor)
{
    // Mouse moves call this constantly; the signal goes out just when the cursor really changes.
    if (cursor == p_cursor)
        return;
    cursor = p_cursor;
    emit sRequiredCursorChanged(cursor);
}

void ZoPDFCommentPopup::markModified(ZoPDFDocumentSingleView *p_view)
{
    ZoPDFDocumentView *owner = p_view ? p_view->documentView() : nullptr;
    if (ZoDocument *doc = owner ? owner->document() : nullptr)
        doc->setModified(true);
}

void ZoPDFCommentPopup::resetDrag()
{
    dragging = false;
    dragView = nullptr;
    pressX = 0.0;
    pressY = 0.0;
    startTopLeft = QPointF();
    startSize = QSizeF();
    resizing = false;
    pressedInBottomLeftSquare = false;
}

void ZoPDFCommentPopup::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || !document || !popup || !isOpen())
        return;
    // The rectangles of the last paint in this view, so hits match what is on the screen.
    const Geometry geometry = geometries.value(p_view);
    const QPointF position = p_event->localPos();
    const bool over = geometry.body().contains(position);
    if (over != hovered) {
        hovered = over;
        p_view->requestRepaint();
    }
    const bool leftHeld = p_event->buttons() & Qt::LeftButton;
    // The second condition keeps the resize cursor while the mouse runs ahead of the grip during a
    // drag. The grip is tested before the other parts.
    if ((hovered && geometry.widget[ResizeGrip].contains(position)) ||
        (dragging && resizing && !pressedInBottomLeftSquare && leftHeld))
        setRequiredCursor(ZoCursor(Qt::SizeFDiagCursor));
    else if (hovered && geometry.widget[CloseBox].contains(position))
        setRequiredCursor(ZoCursor(Qt::PointingHandCursor));
    else if (hovered && geometry.widget[TextArea].contains(position))
        setRequiredCursor(ZoCursor(Qt::IBeamCursor));
    else if (hovered)
        setRequiredCursor(ZoCursor(QStringLiteral("interact")));
    else
        setRequiredCursor(ZoCursor());
    updateHighlight(p_view);

    // Hover and cursor are dealt with by now; a drag goes on just in the view where it began.
    if (!dragging || !leftHeld || dragView != p_view)
        return;
    QMutexLocker locker(engineMutex());
    FS_RECTF rect;
    if (!normalisedRect(popup, &rect))
        return;
    // Measured from the press, not from the previous move, so limits and rounding do not add up
    // over a long drag.
    const double dx = position.x() - pressX;
    const double dy = position.y() - pressY;
    if (resizing) {
        if (!pressedInBottomLeftSquare) {
            const double factor = dpiFactor();
            // The minimum applies in pixels, before going back to PDF units: a start width of 270
            // dragged by 30 at a factor of 1.5 gives 300 / 1.5 = 200 units.
            const double width = std::max(startSize.width() + dx, MinimumSize) / factor;
            const double height = std::max(startSize.height() + dy, MinimumSize) / factor;
            // The top left corner stays put. The bottom is top minus height because y grows
            // upwards in the Rect.
            rect.right = float(double(rect.left) + width);
            rect.bottom = float(double(rect.top) - height);
        }
        // The picture depends on the size, so resizing renders it again; moving reuses it.
        dirty = true;
    } else {
        int pageIndex = page;
        QPointF normalised = p_view->mapPoint(startTopLeft + QPointF(dx, dy), Graph::SpaceViewPixels,
                                              Graph::SpaceNormalisedPageYUp, &pageIndex, false);
        // Keeps the top left corner on the page: a normalised x of -0.1 becomes 0. The rest of the
        // window may still hang over the edge.
        normalised = QPointF(std::clamp(normalised.x(), 0.0, 1.0), std::clamp(normalised.y(), 0.0, 1.0));
        const QPointF topLeft =
            p_view->mapPoint(normalised, Graph::SpaceNormalisedPageYUp, Graph::SpacePDFUserSpace, &pageIndex, false);
        // The size must be taken before left and top are overwritten below.
        const float width = rect.right - rect.left;
        const float height = rect.top - rect.bottom;
        rect.left = float(topLeft.x());
        rect.top = float(topLeft.y());
        rect.right = rect.left + width;
        rect.bottom = rect.top - height;
    }
    // Stored on every move, so the annotation is up to date at any moment of the drag, and the
    // next paint() takes its geometry from it.
    FPDFZoAnnot_SetRect(popup, &rect);
    markModified(p_view);
    p_view->requestRepaint();
    p_event->accept();
}

void ZoPDFCommentPopup::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || !document || !popup || !isOpen())
        return;
    updateHighlight(p_view);
    const Geometry geometry = geometries.value(p_view);
    const QPointF position = p_event->localPos();
    // A press outside the window is not accepted, which leaves it to others.
    if (p_event->button() != Qt::LeftButton || !geometry.body().contains(position))
        return;
    if (!current) {
        // The receiver is expected to make this pop-up current before the signal returns. If it
        // does not, the press is used up without further effect; if it does, the same press goes
        // on to close or drag the window.
        emit sRequestFocus(this);
        p_view->requestRepaint();
        if (!current) {
            p_event->accept();
            return;
        }
    }
    if (geometry.widget[CloseBox].contains(position)) {
        setOpen(false);
        setRequiredCursor(ZoCursor());
        markModified(p_view);
        // The close box acts on the press, not on the release.
        p_view->requestRepaint();
    } else if (!geometry.widget[TextArea].contains(position)) {
        dragging = true;
        dragView = p_view;
        pressX = position.x();
        pressY = position.y();
        // Pixel values from the press, to which mouseMoveEvent() adds the mouse's offset.
        startTopLeft = geometry.body().topLeft();
        startSize = geometry.body().size();
        pressedInBottomLeftSquare = geometry.widget[BottomLeftSquare].contains(position);
        // Outside the grip, a press on the frame or title moves the window instead. A press in the
        // text area starts no drag.
        resizing = geometry.widget[ResizeGrip].contains(position);
    }
    p_event->accept();
}

void ZoPDFCommentPopup::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!p_view || !p_event || !document || !popup || !isOpen())
        return;
    updateHighlight(p_view);
    // The position is not tested, since a drag may end outside the window. The Rect was already
    // stored during the moves, so only the drag state is left to clear.
    if (dragging && p_event->button() == Qt::LeftButton) {
        resetDrag();
        p_view->requestRepaint();
        p_event->accept();
    }
}
