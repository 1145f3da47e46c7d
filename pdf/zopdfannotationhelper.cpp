// Comments created, read, found and deleted through the engine's annotation interface.
#include "pdf/zopdfannotationhelper.h"

#include "app/zoapplication.h"
#include "engine_ext/fpdf_zoannotap.h"
#include "engine_ext/fpdf_zopages.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfannotationhitcache.h"
#include "pdf/zopdfdate.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"

#include <QCoreApplication>
#include <QHash>
#include <QMultiHash>
#include <QMutexLocker>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZoPDFAnnotationHelper {

namespace {

// Creates, links, finds, edits and deletes annotations through the engine under one recursive
// mutex, so the functions may call each other while it is held. The creators other than
// createPopup first ask authorName() and make nothing when it is empty, then write identity,
// geometry and style. Review states and markings are separate notes that point at their target or
// at an earlier note, and the history functions rebuild the current state from those chains.
// Deleting can first gather dependants over all pages. The author source held here is shared by
// the whole process.
std::function<QString()> &authorSource()
{
    static std::function<QString()> source;
    return source;
}

QRecursiveMutex *engineMutex()
{
    return ZoPDFLibrary::instance()->engineMutex();
}

// A name's position is the icon index that noteIconIndex and noteIconName exchange. "Note" stands
// at 9, the index noteIconIndex falls back to, so moving entries means changing that number too.
const char *const noteIcons[16] = {"Check",  "Circle",       "Comment", "Cross",     "CrossHairs", "Help",
                                   "Insert", "Key",          "NewParagraph", "Note", "Paragraph",  "RightArrow",
                                   "RightPointer", "Star", "UpArrow",  "UpLeftArrow"};

QString tr(const char *p_text)
{
    // The context must match the one given to QT_TRANSLATE_NOOP at the call sites, or the lookup
    // finds no translation and returns the source text.
    return QCoreApplication::translate("ZoPDFAnnotationHelper", p_text);
}

// Runs an engine text setter with the text as UTF-16LE and its byte length.
template<typename Setter>
bool writeText(FPDF_ZOANNOTATION p_annotation, const QString &p_text, Setter p_setter)
{
    // The byte array has to outlive the setter call, which gets a bare pointer into it. The length
    // passed leaves out the last two bytes, one UTF-16 unit: from a buffer of 8 bytes the setter
    // is told 6.
    const QByteArray bytes = ZoPDFEngineStrings::toUtf16Le(p_text);
    return p_setter(p_annotation, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size() - 2))
           != 0;
}

template<typename Getter>
QString readText(FPDF_ZOANNOTATION p_annotation, Getter p_getter)
{
    if (!p_annotation)
        return QString();
    // The mutex is recursive, so this may run inside functions that already hold it, as richText
    // and fillStateHistory do when they read texts.
    QMutexLocker locker(engineMutex());
    return ZoPDFEngineStrings::fromUtf16Le(ZoPDFEngineStrings::readBytes(
        [&](void *p_buffer, unsigned long p_length) { return p_getter(p_annotation, p_buffer, p_length); }));
}

QString now()
{
    return formatPdfDate(QDateTime::currentDateTime(), true);
}

bool colorVisible(const QColor &p_color)
{
    // Only a fully transparent colour counts as invisible; an alpha of 1 already passes.
    return p_color.alpha() > 0;
}

bool widthPositive(double p_width)
{
    // A width of 0 is refused like a negative one. The shape creators combine this with
    // colorVisible to decide whether there is an outline at all.
    return !(p_width <= 0);
}

void writeColor(FPDF_ZOANNOTATION p_annotation, int p_type, const QColor &p_color)
{
    FPDFZoAnnot_SetColor(p_annotation, p_type, static_cast<unsigned>(p_color.red()),
                         static_cast<unsigned>(p_color.green()), static_cast<unsigned>(p_color.blue()),
                         static_cast<unsigned>(p_color.alpha()));
}

// `C` and `CA` from the stroke, `IC` from a visible fill. The engine's colour setter also
// writes `CA` from the fill's alpha, which would make a translucent fill's border
// translucent too: the stroke's opacity is written again last.
void writeStrokeAndFill(FPDF_ZOANNOTATION p_annotation, const QColor &p_stroke, const QColor &p_fill)
{
    writeColor(p_annotation, FPDFZOANNOT_COLORTYPE_COLOR, p_stroke);
    if (colorVisible(p_fill)) {
        writeColor(p_annotation, FPDFZOANNOT_COLORTYPE_INTERIOR, p_fill);
        FPDFZoAnnot_SetOpacity(p_annotation, static_cast<unsigned>(p_stroke.alpha()));
    }
}

void writeBorderStyle(FPDF_ZOANNOTATION p_annotation, const QVector<float> &p_dashes)
{
    // An empty dash list means a solid border, so the style always follows from the list and
    // callers pass no separate flag.
    if (!p_dashes.isEmpty())
        FPDFZoAnnot_SetBorderStyle(p_annotation, FPDFZOANNOT_BORDER_DASHED, p_dashes.size(), p_dashes.constData());
    else
        FPDFZoAnnot_SetBorderStyle(p_annotation, FPDFZOANNOT_BORDER_SOLID, 0, nullptr);
}

void writeIdentity(FPDF_ZOANNOTATION p_annotation, const QString &p_author, const QString &p_subject)
{
    // A fresh UUID on every call, so this belongs to newly created annotations only; on an
    // existing one it would replace the name and the creation date. Replies and state notes do not
    // come through here but write the same kind of entries themselves.
    writeText(p_annotation, QUuid::createUuid().toString(QUuid::WithBraces), FPDFZoAnnot_SetUniqueName);
    writeText(p_annotation, now(), FPDFZoAnnot_SetCreationDate);
    writeText(p_annotation, now(), FPDFZoAnnot_SetModifiedDate);
    writeText(p_annotation, p_author, FPDFZoAnnot_SetTitle);
    writeText(p_annotation, p_subject, FPDFZoAnnot_SetSubject);
}

void touch(FPDF_ZOANNOTATION p_annotation)
{
    // Used on the annotation that is commented on, not on the new note: adding a review state, a
    // marking or a pop-up counts as a modification of its target.
    writeText(p_annotation, now(), FPDFZoAnnot_SetModifiedDate);
}

// Hidden, NoZoom, NoRotate and NoView: state notes are records, never shown.
const int StateNoteFlags = 2 | 8 | 16 | 32;

FS_RECTF engineRect(double p_left, double p_top, double p_right, double p_bottom)
{
    // The edges are stored as given, without sorting them. Page space has y growing upwards, so
    // callers pass the larger y as top.
    FS_RECTF rect;
    rect.left = static_cast<float>(p_left);
    rect.top = static_cast<float>(p_top);
    rect.right = static_cast<float>(p_right);
    rect.bottom = static_cast<float>(p_bottom);
    return rect;
}

FS_POINTF enginePoint(const QPointF &p_point)
{
    FS_POINTF point;
    point.x = static_cast<float>(p_point.x());
    point.y = static_cast<float>(p_point.y());
    return point;
}

QString reviewStateText(int p_state)
{
    // The texts end in "by " because setReviewState appends the author's name. State 7 and numbers
    // outside 0..6 have no text, which leaves the name alone as the note's contents.
    switch (p_state) {
    case 0:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"none\" by "));
    case 1:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"accepted\" by "));
    case 2:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"rejected\" by "));
    case 3:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"completed\" by "));
    case 4:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"cancelled\" by "));
    case 5:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"deferred\" by "));
    case 6:
        return tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Set to \"future\" by "));
    default:
        return QString();
    }
}

bool isCommentSubtype(FPDF_ZOANNOTATION p_annotation)
{
    return FPDFZoAnnot_IsCommentSubtype(FPDFZoAnnot_GetSubtype(p_annotation)) != 0;
}

bool isStateNoteOf(FPDF_ZOANNOTATION p_note, FPDF_ZOANNOTATION p_target)
{
    // Matches the direct target only. A note that answers another state note belongs to that note,
    // and the collectors follow such chains step by step.
    return FPDFZoAnnot_GetSubtype(p_note) == FPDF_ANNOT_TEXT && FPDFZoAnnot_IsStateAnnot(p_note)
           && FPDFZoAnnot_GetStateTarget(p_note) == p_target;
}

// What an annotation belongs to, when deleting its owner must take it along: a reply's
// parent, a group member's head, a state note's target, a pop-up's parent.
FPDF_ZOANNOTATION ownerOf(FPDF_ZOANNOTATION p_annotation)
{
    const int subtype = FPDFZoAnnot_GetSubtype(p_annotation);
    if (FPDFZoAnnot_IsCommentSubtype(subtype)) {
        // A PDF state note is linked to its target through the same entry as a reply, so it has to
        // be excluded here; it is resolved by its state target further down.
        if (FPDFZoAnnot_IsReply(p_annotation) && !FPDFZoAnnot_IsStateAnnot(p_annotation))
            return FPDFZoAnnot_GetInReplyTo(p_annotation);
        if (FPDFZoAnnot_IsGroupMember(p_annotation))
            return FPDFZoAnnot_GetGroupHead(p_annotation);
    }
    if (subtype == FPDF_ANNOT_TEXT && FPDFZoAnnot_IsStateAnnot(p_annotation))
        return FPDFZoAnnot_GetStateTarget(p_annotation);
    if (subtype == FPDF_ANNOT_POPUP && FPDFZoAnnot_HasParent(p_annotation))
        return FPDFZoAnnot_GetParent(p_annotation);
    return nullptr;
}

// The related closure across every page, with each member's page. The document is read
// once: an index from owner to dependants keeps the closure linear in the annotations.
QList<QPair<FPDF_ZOANNOTATION, int>> relatedWithPages(FPDF_DOCUMENT p_document, int p_page,
                                                      FPDF_ZOANNOTATION p_annotation, bool p_withRelated)
{
    QList<QPair<FPDF_ZOANNOTATION, int>> result;
    if (!p_annotation)
        return result;
    // Without relatives there is nothing to search, so the caller's page number is taken on trust
    // and the document is not read.
    if (!p_withRelated) {
        result.append(qMakePair(p_annotation, p_page));
        return result;
    }
    QHash<FPDF_ZOANNOTATION, int> pageOf;
    QMultiHash<FPDF_ZOANNOTATION, FPDF_ZOANNOTATION> dependants;
    QHash<FPDF_ZOANNOTATION, int> position;
    const int pageCount = p_document ? FPDF_GetPageCount(p_document) : 0;
    for (int page = 0; page < pageCount; ++page) {
        const int count = FPDFZoAnnot_Count(p_document, page);
        for (int i = 0; i < count; ++i) {
            FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(p_document, page, i);
            // A handle listed more than once keeps the page and position of its first appearance,
            // and is entered under its owner only once.
            if (!entry || pageOf.contains(entry))
                continue;
            pageOf.insert(entry, page);
            // The size before the insertion is the next free number, so the first annotation gets
            // 0 and later pages continue the count.
            position.insert(entry, position.size());
            FPDF_ZOANNOTATION owner = ownerOf(entry);
            // An annotation that names itself as owner is not a dependant; entering it would only
            // queue it again.
            if (owner && owner != entry)
                dependants.insert(owner, entry);
        }
    }
    QSet<FPDF_ZOANNOTATION> taken;
    QList<FPDF_ZOANNOTATION> queue{p_annotation};
    // Breadth first over a list that grows while it is read. The loop goes by index because
    // appending may move the list's storage and would invalidate iterators.
    for (int head = 0; head < queue.size(); ++head) {
        FPDF_ZOANNOTATION current = queue.at(head);
        // One annotation can be queued by two routes before its turn comes, for instance as a
        // pop-up and as a dependant. This check keeps it from appearing twice and ends cycles.
        if (taken.contains(current))
            continue;
        taken.insert(current);
        // The start annotation may not have turned up in the scan, for example with a null
        // document; it then keeps the page the caller gave.
        result.append(qMakePair(current, pageOf.value(current, p_page)));
        // A pop-up that names its parent was indexed under it by the scan. One without a parent
        // entry has no owner there and can be reached only through the comment's own link to it.
        if (isCommentSubtype(current) && FPDFZoAnnot_HasPopup(current)) {
            FPDF_ZOANNOTATION popup = FPDFZoAnnot_GetPopup(current);
            if (popup && !FPDFZoAnnot_HasParent(popup) && !taken.contains(popup))
                queue.append(popup);
        }
        // Dependants in document order, as the page scan would find them.
        QList<FPDF_ZOANNOTATION> found = dependants.values(current);
        // The multi-hash returns the values of a key with the latest insertion first, so the scan
        // order has to be restored through the recorded positions.
        std::sort(found.begin(), found.end(), [&](FPDF_ZOANNOTATION p_a, FPDF_ZOANNOTATION p_b) {
            return position.value(p_a) < position.value(p_b);
        });
        for (FPDF_ZOANNOTATION dependant : found) {
            if (!taken.contains(dependant))
                queue.append(dependant);
        }
    }
    return result;
}

} // namespace

void setAuthorNameSource(std::function<QString()> p_source)
{
    // An empty function takes the source away again, and authorName() then falls back to the
    // application's user name.
    authorSource() = std::move(p_source);
}

QString authorName()
{
    // The creators call this before they lock the engine, so a source does not run under a lock
    // they took. An empty result makes them create nothing.
    if (authorSource())
        return authorSource()();
    ZoApplication *application = ZoApplication::instance();
    return application ? application->userName() : QString();
}

// ---------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------

FPDF_ZOANNOTATION createNote(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, const QColor &p_color,
                             int p_iconIndex)
{
    const QString author = authorName();
    if (!p_document || author.isEmpty() || !colorVisible(p_color))
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION note = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_TEXT);
    if (!note)
        return nullptr;
    // The point is the upper left corner of a 20 by 20 box hanging down from it: a click at (100,
    // 700) gives left 100, top 700, right 120 and bottom 680.
    const FS_RECTF rect = engineRect(p_point.x(), p_point.y(), p_point.x() + 20, p_point.y() - 20);
    FPDFZoAnnot_SetRect(note, &rect);
    writeColor(note, FPDFZOANNOT_COLORTYPE_COLOR, p_color);
    writeIdentity(note, author, tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Note")));
    FPDFZoAnnot_SetIconName(note, noteIconName(p_iconIndex).toUtf8().constData());
    return note;
}

FPDF_ZOANNOTATION createReply(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_parent, int p_page,
                              const QString &p_text)
{
    const QString author = authorName();
    if (!p_document || !p_parent || author.isEmpty())
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION reply = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_TEXT);
    if (!reply)
        return nullptr;
    // A reply gets no rectangle of its own and no flags. What ties it to the parent is the link
    // set below, not its place on the page.
    FPDFZoAnnot_ClearRect(reply);
    FPDFZoAnnot_SetFlags(reply, 0);
    writeText(reply, now(), FPDFZoAnnot_SetCreationDate);
    FPDFZoAnnot_SetInReplyTo(p_document, reply, p_parent);
    // The same text goes into the plain contents and, further down, into the rich text, so both
    // readers find it. An empty text is accepted.
    writeText(reply, p_text, FPDFZoAnnot_SetContents);
    writeText(reply, now(), FPDFZoAnnot_SetModifiedDate);
    writeText(reply, QUuid::createUuid().toString(QUuid::WithBraces), FPDFZoAnnot_SetUniqueName);
    writeText(reply, author, FPDFZoAnnot_SetTitle);
    writeText(reply, tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Response")), FPDFZoAnnot_SetSubject);
    writeText(reply, p_text, FPDFZoAnnot_SetRichText);
    return reply;
}

FPDF_ZOANNOTATION setReviewState(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_target, int p_page, int p_state)
{
    const QString author = authorName();
    if (!p_document || !p_target || author.isEmpty())
        return nullptr;
    QMutexLocker locker(engineMutex());
    ZoPDFAnnotationStateHistory history;
    collectStateHistory(history, p_document, p_target, p_page);
    // A new state hangs on the author's latest state note if there is one, otherwise on the
    // annotation itself. After "accepted" the same author's "rejected" note therefore targets the
    // "accepted" note, and the chain keeps the order in which the states were set.
    FPDF_ZOANNOTATION target = history.perAuthorStateNote.value(author, p_target);
    FPDF_ZOANNOTATION note = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_TEXT);
    if (!note)
        return nullptr;
    // The note is linked by its state target and needs no place on the page, so its rectangle is
    // cleared.
    FPDFZoAnnot_ClearRect(note);
    FPDFZoAnnot_SetFlags(note, StateNoteFlags);
    writeText(note, reviewStateText(p_state) + author, FPDFZoAnnot_SetContents);
    writeText(note, now(), FPDFZoAnnot_SetCreationDate);
    FPDFZoAnnot_SetStateTarget(p_document, note, target);
    writeText(note, now(), FPDFZoAnnot_SetModifiedDate);
    writeText(note, QUuid::createUuid().toString(QUuid::WithBraces), FPDFZoAnnot_SetUniqueName);
    writeText(note, author, FPDFZoAnnot_SetTitle);
    const int engineState = annotationStateToEngine(p_state);
    // State 1 becomes engine state 3 and is written as it is. State 7 would map to 9, and a state
    // outside 0..7 maps to -1; both are stored as "none".
    FPDFZoAnnot_SetState(note, (engineState >= 2 && engineState <= 8) ? engineState : FPDFZOANNOT_STATE_NONE);
    // The date moves on the annotation the caller named, even when the new note hangs on an
    // earlier state note.
    touch(p_target);
    return note;
}

void setMarked(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_target, int p_page, bool p_marked)
{
    const QString author = authorName();
    if (!p_document || !p_target || author.isEmpty())
        return;
    QMutexLocker locker(engineMutex());
    ZoPDFAnnotationStateHistory history;
    collectStateHistory(history, p_document, p_target, p_page);
    FPDF_ZOANNOTATION note = history.markingNote;
    // Unlike review states, markings form no chain: a marking note found in the history is updated
    // in place, and a new one is made only for the first marking. That also holds for removing a
    // mark that was never set, which creates an "unmarked" note.
    if (!note) {
        note = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_TEXT);
        if (!note)
            return;
        FPDFZoAnnot_ClearRect(note);
        FPDFZoAnnot_SetFlags(note, StateNoteFlags);
        writeText(note, QString::fromLatin1(p_marked ? "Marking set by " : "Marking removed by ") + author,
                  FPDFZoAnnot_SetContents);
        writeText(note, QUuid::createUuid().toString(QUuid::WithBraces), FPDFZoAnnot_SetUniqueName);
        writeText(note, now(), FPDFZoAnnot_SetCreationDate);
        // The marking note points straight at the annotation, so the next call finds it through
        // collectStateHistory and reuses it.
        FPDFZoAnnot_SetStateTarget(p_document, note, p_target);
    }
    // These three entries are written for new and reused notes alike, so date, author and state
    // always describe the latest change.
    writeText(note, now(), FPDFZoAnnot_SetModifiedDate);
    writeText(note, author, FPDFZoAnnot_SetTitle);
    FPDFZoAnnot_SetState(note, p_marked ? FPDFZOANNOT_STATE_MARKED : FPDFZOANNOT_STATE_UNMARKED);
    touch(p_target);
}

FPDF_ZOANNOTATION createPopup(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation, bool p_open,
                              const FS_RECTF *p_rect)
{
    if (!p_document || !p_annotation)
        return nullptr;
    QMutexLocker locker(engineMutex());
    // The subtype is read from the engine, so this test has to come after the lock, unlike the
    // null checks.
    if (!isCommentSubtype(p_annotation))
        return nullptr;
    FPDF_ZOANNOTATION popup = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_POPUP);
    if (!popup)
        return nullptr;
    // The link is written in both directions. With the parent entry set, popupPairs finds the pair
    // through the pop-up itself, and ownerOf can tell that the pop-up goes when its annotation is
    // deleted.
    FPDFZoAnnot_SetPopup(p_document, p_annotation, popup);
    FPDFZoAnnot_SetParent(p_document, popup, p_annotation);
    FPDFZoAnnot_SetOpen(popup, p_open ? 1 : 0);
    FS_RECTF rect;
    if (p_rect) {
        rect = *p_rect;
    } else {
        const double width = 150;
        const double height = 120;
        double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
        FPDF_GetPageBoundingBoxByIndex(p_document, p_page, &boxLeft, &boxTop, &boxRight, &boxBottom);
        int rotation = 0;
        // When the page's rotation cannot be read it is taken as upright.
        if (!FPDF_GetPageRotationByIndex(p_document, p_page, &rotation))
            rotation = 0;
        // The rotation counts quarter turns. At 0 the pop-up starts at right + 100 and at the
        // annotation's bottom edge; at 1 the angle is -90 degrees, so x stays at the right edge
        // and y becomes bottom + 100.
        const double angle = rotation * -90.0 * M_PI / 180.0;
        FS_RECTF annotationRect;
        FPDFZoAnnot_GetRect(p_annotation, &annotationRect);
        // Beside the annotation in the direction the page is read, then moved onto the
        // page as far as it fits: a pop-up half off the page cannot be reached.
        const double x = annotationRect.right + 100 * std::cos(angle);
        const double y = annotationRect.bottom - 100 * std::sin(angle);
        // The box edges are sorted first, because the limits below only work with low before high.
        const double lowX = std::min(boxLeft, boxRight);
        const double highX = std::max(boxLeft, boxRight);
        const double lowY = std::min(boxTop, boxBottom);
        const double highY = std::max(boxTop, boxBottom);
        // On a page from 0 to 612 an x of 600 is pulled back to 612 - 150 = 462. On a page
        // narrower than the pop-up the outer max wins, and the left edge stays at the page's left.
        const double left = std::max(lowX, std::min(x, highX - width));
        // The upper edge needs 120 units below it: with a page bottom at 0, a y of 50 is raised to
        // 120 and the pop-up ends at 0. If the page is lower than that, the pop-up's top is kept
        // at the page's top.
        const double top = std::min(highY, std::max(y, lowY + height));
        // Upper edge in `top`, so that `Rect` is stored bottom before top.
        rect = engineRect(left, top, left + width, top - height);
    }
    FPDFZoAnnot_SetRect(popup, &rect);
    touch(p_annotation);
    return popup;
}

FPDF_ZOANNOTATION createInk(FPDF_DOCUMENT p_document, int p_page, const QColor &p_color, double p_width)
{
    const QString author = authorName();
    // Ink has nothing but its stroke to show, so an invisible colour or a width of 0 is refused.
    if (!p_document || author.isEmpty() || !colorVisible(p_color) || !widthPositive(p_width))
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION ink = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_INK);
    if (!ink)
        return nullptr;
    // Neither the rectangle nor the strokes are written here; the caller gets an ink annotation
    // that still needs its geometry.
    FPDFZoAnnot_ClearRect(ink);
    writeColor(ink, FPDFZOANNOT_COLORTYPE_COLOR, p_color);
    writeIdentity(ink, author, tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Ink pen")));
    FPDFZoAnnot_SetBorderWidth(ink, static_cast<float>(p_width));
    return ink;
}

FPDF_ZOANNOTATION createLine(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_start, const QPointF &p_end,
                             const QColor &p_strokeColor, double p_width, const QColor &p_fillColor,
                             const QVector<float> &p_dashes, int p_startEnding, int p_endEnding)
{
    const QString author = authorName();
    // A line needs a visible stroke. The fill colour is optional and cannot make up for a missing
    // stroke, as it can for closed shapes.
    if (!p_document || author.isEmpty() || !colorVisible(p_strokeColor) || !widthPositive(p_width))
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION line = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_LINE);
    if (!line)
        return nullptr;
    writeStrokeAndFill(line, p_strokeColor, p_fillColor);
    writeIdentity(line, author, tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Line")));
    FPDFZoAnnot_SetBorderWidth(line, static_cast<float>(p_width));
    writeBorderStyle(line, p_dashes);
    FPDFZoAnnot_SetLine(line, enginePoint(p_start), enginePoint(p_end));
    FPDFZoAnnot_SetLineEndings(line, p_startEnding, p_endEnding);
    // The appearance is built from the entries written above, so this has to stay the last step.
    // The other creators build no appearance; for them updateAppearance can do it afterwards.
    FPDFZoAnnot_RegenerateLineAP(p_document, line);
    return line;
}

FPDF_ZOANNOTATION createPolygon(FPDF_DOCUMENT p_document, int p_page, bool p_closed, const QColor &p_strokeColor,
                                double p_width, const QColor &p_fillColor, const QVector<float> &p_dashes,
                                int p_startEnding, int p_endEnding)
{
    const QString author = authorName();
    // An outline needs both a visible colour and a positive width. Without one a closed polygon
    // may still live by its fill, but an open polyline may not: a transparent stroke with a solid
    // fill gives a polygon and refuses a polyline.
    const bool stroked = colorVisible(p_strokeColor) && widthPositive(p_width);
    if (!p_document || author.isEmpty() || !(stroked || (p_closed && colorVisible(p_fillColor))))
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION polygon =
        FPDFZoAnnot_Create(p_document, p_page, p_closed ? FPDF_ANNOT_POLYGON : FPDF_ANNOT_POLYLINE);
    if (!polygon)
        return nullptr;
    // The vertices are not passed in, so there is no rectangle to write yet. Style, identity and
    // line endings are complete when the handle is returned.
    FPDFZoAnnot_ClearRect(polygon);
    writeStrokeAndFill(polygon, p_strokeColor, p_fillColor);
    writeIdentity(polygon, author,
                  p_closed ? tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Polygon"))
                           : tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Polyline")));
    // A transparent stroke is stored with width 0, so a shape that consists of its fill alone
    // carries no border width left over from the caller.
    FPDFZoAnnot_SetBorderWidth(polygon, p_strokeColor.alpha() <= 0 ? 0.0f : static_cast<float>(p_width));
    writeBorderStyle(polygon, p_dashes);
    FPDFZoAnnot_SetPolyLineEndings(polygon, p_startEnding, p_endEnding);
    return polygon;
}

FPDF_ZOANNOTATION createSquareOrCircle(FPDF_DOCUMENT p_document, int p_page, bool p_square, const QRectF &p_rect,
                                       const QColor &p_strokeColor, double p_width, const QColor &p_fillColor,
                                       const QVector<float> &p_dashes)
{
    const QString author = authorName();
    const bool stroked = colorVisible(p_strokeColor) && widthPositive(p_width);
    // Both shapes are closed, so a visible fill is enough even without an outline.
    if (!p_document || author.isEmpty() || !(stroked || colorVisible(p_fillColor)))
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION shape = FPDFZoAnnot_Create(p_document, p_page, p_square ? FPDF_ANNOT_SQUARE : FPDF_ANNOT_CIRCLE);
    if (!shape)
        return nullptr;
    // In page space the rectangle's larger y is its upper edge: `Rect` is stored lower
    // corner first, or the appearance box built from it would have a negative height.
    const QRectF normal = p_rect.normalized();
    // QRectF calls the smaller y its top, page space the larger one, so the two are swapped here:
    // a rectangle from y 100 to 150 is stored with top 150 and bottom 100.
    const FS_RECTF rect = engineRect(normal.left(), normal.bottom(), normal.right(), normal.top());
    FPDFZoAnnot_SetRect(shape, &rect);
    writeStrokeAndFill(shape, p_strokeColor, p_fillColor);
    writeIdentity(shape, author,
                  p_square ? tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Square"))
                           : tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Ellipse")));
    FPDFZoAnnot_SetBorderWidth(shape, p_strokeColor.alpha() <= 0 ? 0.0f : static_cast<float>(p_width));
    writeBorderStyle(shape, p_dashes);
    return shape;
}

FPDF_ZOANNOTATION createTextMarkup(FPDF_DOCUMENT p_document, int p_page, int p_kind, const FS_RECTF *p_rect,
                                   const QVector<FS_QUADPOINTSF> &p_quads, const QColor &p_color)
{
    // Both tables are indexed by p_kind and must keep the same order: 0 highlight, 1 underline, 2
    // squiggly, 3 strike-out.
    static const int subtypes[4] = {FPDF_ANNOT_HIGHLIGHT, FPDF_ANNOT_UNDERLINE, FPDF_ANNOT_SQUIGGLY,
                                    FPDF_ANNOT_STRIKEOUT};
    static const char *const subjects[4] = {
        QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Highlight"),
        QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Underline"),
        QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Zig-zag underline"),
        QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Strike out"),
    };
    const QString author = authorName();
    // The quads are what gets marked, so an empty list is refused before anything is created. The
    // range check on p_kind protects both table lookups.
    if (!p_document || author.isEmpty() || p_quads.isEmpty() || p_kind < 0 || p_kind > 3)
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION markup = FPDFZoAnnot_Create(p_document, p_page, subtypes[p_kind]);
    if (!markup)
        return nullptr;
    // The rectangle is optional and is not worked out from the quads here; with a null pointer
    // none is written.
    if (p_rect)
        FPDFZoAnnot_SetRect(markup, p_rect);
    writeColor(markup, FPDFZOANNOT_COLORTYPE_COLOR, p_color);
    writeIdentity(markup, author, tr(subjects[p_kind]));
    FPDFZoAnnot_SetQuadPoints(markup, p_quads.size(), p_quads.constData());
    return markup;
}

FPDF_ZOANNOTATION createLink(FPDF_DOCUMENT p_document, int p_page, const FS_RECTF *p_rect,
                             const QVector<FS_QUADPOINTSF> &p_quads)
{
    const QString author = authorName();
    if (!p_document || author.isEmpty())
        return nullptr;
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION link = FPDFZoAnnot_Create(p_document, p_page, FPDF_ANNOT_LINK);
    if (!link)
        return nullptr;
    if (p_rect)
        FPDFZoAnnot_SetRect(link, p_rect);
    writeIdentity(link, author, tr(QT_TRANSLATE_NOOP("ZoPDFAnnotationHelper", "Link")));
    // The quads are optional for a link, in contrast to text markup. What the link leads to is not
    // set here either.
    if (!p_quads.isEmpty())
        FPDFZoAnnot_SetQuadPoints(link, p_quads.size(), p_quads.constData());
    return link;
}

// ---------------------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------------------

void popupPairs(FPDF_DOCUMENT p_document, int p_page, QList<PopupPair> &p_pairs)
{
    // Emptied before the null check, so the functions that search the list find nothing for a null
    // document.
    p_pairs.clear();
    if (!p_document)
        return;
    QMutexLocker locker(engineMutex());
    QSet<PopupPair> produced;
    const int count = FPDFZoAnnot_Count(p_document, p_page);
    for (int i = 0; i < count; ++i) {
        FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(p_document, p_page, i);
        if (!entry)
            continue;
        PopupPair pair(nullptr, nullptr);
        FPDF_ZOANNOTATION popup = nullptr;
        // The comment's side supplies the pair only when the pop-up does not name a parent. If it
        // does, the pop-up's own entry produces the pair below. GetPopup is reached only after
        // HasPopup has said yes.
        if (isCommentSubtype(entry) && FPDFZoAnnot_HasPopup(entry) && (popup = FPDFZoAnnot_GetPopup(entry))
            && !FPDFZoAnnot_HasParent(popup)) {
            pair = PopupPair(popup, entry);
        } else if (FPDFZoAnnot_GetSubtype(entry) == FPDF_ANNOT_POPUP) {
            pair = PopupPair(entry, FPDFZoAnnot_GetParent(entry));
        } else {
            continue;
        }
        // A page list that names the same annotation twice would otherwise repeat its pair. The
        // list keeps page order; the set serves only this test.
        if (produced.contains(pair))
            continue;
        produced.insert(pair);
        p_pairs.append(pair);
    }
}

FPDF_ZOANNOTATION annotationOfPopup(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_popup)
{
    // No lock is needed here, as popupPairs takes it and the pairs are a local list. The first
    // pair for the pop-up decides.
    if (!p_popup)
        return nullptr;
    QList<PopupPair> pairs;
    popupPairs(p_document, p_page, pairs);
    for (const PopupPair &pair : pairs) {
        if (pair.first == p_popup)
            return pair.second;
    }
    return nullptr;
}

FPDF_ZOANNOTATION popupOfAnnotation(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation)
{
    // This check does more than save work: a pair may carry a null annotation when a pop-up has no
    // parent, and a null argument would match it.
    if (!p_annotation)
        return nullptr;
    QList<PopupPair> pairs;
    popupPairs(p_document, p_page, pairs);
    for (const PopupPair &pair : pairs) {
        if (pair.second == p_annotation)
            return pair.first;
    }
    return nullptr;
}

FPDF_ZOANNOTATION annotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, double p_tolerance)
{
    if (!p_document)
        return nullptr;
    QMutexLocker locker(engineMutex());
    // Guarded by the engine lock, as everything it reads.
    static ZoPDFAnnotationHitCache cache;
    // One cache serves all documents and pages, so the document and page go along with each
    // question. scanAnnotationAt answers the same question without it.
    return cache.annotationAt(p_document, p_page, p_point, p_tolerance);
}

FPDF_ZOANNOTATION scanAnnotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, double p_tolerance)
{
    if (!p_document)
        return nullptr;
    QMutexLocker locker(engineMutex());
    const float tolerance = static_cast<float>(p_tolerance);
    // From the last annotation to the first, so where several overlap the one listed last wins.
    for (int i = FPDFZoAnnot_Count(p_document, p_page) - 1; i >= 0; --i) {
        FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(p_document, p_page, i);
        ZoPDFAnnotationHitCache::Shape shape;
        // An entry whose shape cannot be read is passed over. Reading and testing use the cache's
        // own functions, so both ways of searching judge a single shape by the same rules.
        if (entry && ZoPDFAnnotationHitCache::read(entry, shape)
            && ZoPDFAnnotationHitCache::hits(shape, p_point, tolerance))
            return entry;
    }
    return nullptr;
}

void collectStateNotes(ZoPDFAnnotationStateHistory &p_history, FPDF_DOCUMENT p_document, int p_page,
                       FPDF_ZOANNOTATION p_target, QList<FPDF_ZOANNOTATION> &p_notes)
{
    Q_UNUSED(p_history)
    if (!p_document || !p_target)
        return;
    QMutexLocker locker(engineMutex());
    // The page is read once into a list, which is then searched again for each note found. Null
    // entries are kept and skipped in the search.
    QList<FPDF_ZOANNOTATION> entries;
    const int count = FPDFZoAnnot_Count(p_document, p_page);
    for (int i = 0; i < count; ++i)
        entries.append(FPDFZoAnnot_Get(p_document, p_page, i));
    // Depth first without recursion, each note once: a damaged file may chain state notes
    // into a loop, or very long.
    QSet<FPDF_ZOANNOTATION> visited{p_target};
    // Notes already in the caller's list count as visited: they are neither added a second time
    // nor followed further.
    for (FPDF_ZOANNOTATION known : qAsConst(p_notes))
        visited.insert(known);
    QList<FPDF_ZOANNOTATION> stack{p_target};
    while (!stack.isEmpty()) {
        FPDF_ZOANNOTATION current = stack.takeLast();
        // The target starts the walk but is not one of its own notes.
        if (current != p_target)
            p_notes.append(current);
        QList<FPDF_ZOANNOTATION> children;
        for (FPDF_ZOANNOTATION entry : qAsConst(entries)) {
            if (entry && !visited.contains(entry) && isStateNoteOf(entry, current)) {
                children.append(entry);
                // Marked when found and not when taken from the stack, so a note can never be on
                // the stack twice.
                visited.insert(entry);
            }
        }
        // Pushed in reverse, because the stack hands out the last one first. With notes A and B on
        // the target and A1 on A, the order is A, A1, B.
        for (int i = children.size() - 1; i >= 0; --i)
            stack.append(children.at(i));
    }
}

namespace {

// The history the state notes of one target tell, the notes in their collection order.
void fillStateHistory(ZoPDFAnnotationStateHistory &p_history, const QList<FPDF_ZOANNOTATION> &p_notes)
{
    // The history must be freshly reset and the engine lock held. Later notes overwrite earlier
    // ones, so the collection order decides which state is current, not the dates.
    for (FPDF_ZOANNOTATION note : p_notes) {
        const int state = FPDFZoAnnot_GetState(note);
        if (state == FPDFZOANNOT_STATE_MARKED || state == FPDFZOANNOT_STATE_UNMARKED) {
            p_history.marked = state;
            p_history.markedBy = author(note);
            p_history.markingNote = note;
        } else if (state >= FPDFZOANNOT_STATE_NONE) {
            const QString name = author(note);
            // A review state counts per author, so a note without an author name is left out of
            // the maps. It can still appear in the dated list below.
            if (!name.isEmpty()) {
                // Inserting replaces the author's previous entry. The note is remembered together
                // with the state, because setReviewState attaches the author's next note to it.
                p_history.perAuthorState.insert(name, annotationStateFromEngine(state));
                p_history.perAuthorStateNote.insert(name, note);
            }
        }
    }
    // Done after the loop, when each author has one final state. An author who went from accepted
    // to rejected is listed under rejected only.
    for (auto it = p_history.perAuthorState.constBegin(); it != p_history.perAuthorState.constEnd(); ++it)
        p_history.authorsByState[it.value()].insert(it.key());

    struct Dated
    {
        FPDF_ZOANNOTATION note;
        QDateTime date;
    };
    std::vector<Dated> dated;
    dated.reserve(static_cast<size_t>(p_notes.size()));
    for (FPDF_ZOANNOTATION note : p_notes) {
        QDateTime date;
        // The result of the parse is not tested here; a date that stays invalid is sorted by the
        // comparison below.
        parsePdfDate(modificationDate(note), &date);
        dated.push_back({note, date});
    }
    // Notes without a readable date go first; among equal dates the collection order stays.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &p_a, const Dated &p_b) {
        // Two undated notes compare as equal, which std::stable_sort needs for a consistent order.
        // An undated note comes before a dated one and never the other way round.
        if (!p_a.date.isValid() || !p_b.date.isValid())
            return !p_a.date.isValid() && p_b.date.isValid();
        return p_a.date < p_b.date;
    });
    for (const Dated &entry : dated) {
        // A note for which the engine reports state model -1 is kept out of the dated list,
        // although it may already have counted in the maps above.
        if (FPDFZoAnnot_GetStateModel(entry.note) != -1)
            p_history.states.append(entry.note);
    }
}

} // namespace

void collectStateHistory(ZoPDFAnnotationStateHistory &p_history, FPDF_DOCUMENT p_document,
                         FPDF_ZOANNOTATION p_annotation, int p_page)
{
    // Reset ahead of the checks, so null arguments or a state note give an empty history and not
    // the caller's old one.
    p_history.reset();
    if (!p_document || !p_annotation)
        return;
    QMutexLocker locker(engineMutex());
    // A state note is part of its target's history and gets none of its own.
    if (FPDFZoAnnot_IsStateAnnot(p_annotation))
        return;
    QList<FPDF_ZOANNOTATION> notes;
    collectStateNotes(p_history, p_document, p_page, p_annotation, notes);
    fillStateHistory(p_history, notes);
}

void collectPageStateHistories(QHash<FPDF_ZOANNOTATION, ZoPDFAnnotationStateHistory> &p_histories,
                               FPDF_DOCUMENT p_document, int p_page)
{
    p_histories.clear();
    if (!p_document)
        return;
    QMutexLocker locker(engineMutex());
    // The notes of each target in page order, read in one pass; then each target's chain is
    // walked as collectStateNotes walks it, without reading the page again.
    QHash<FPDF_ZOANNOTATION, QList<FPDF_ZOANNOTATION>> notesOf;
    QList<FPDF_ZOANNOTATION> targets;
    QSet<FPDF_ZOANNOTATION> isNote;
    const int count = FPDFZoAnnot_Count(p_document, p_page);
    for (int i = 0; i < count; ++i) {
        FPDF_ZOANNOTATION entry = FPDFZoAnnot_Get(p_document, p_page, i);
        if (!entry || FPDFZoAnnot_GetSubtype(entry) != FPDF_ANNOT_TEXT || !FPDFZoAnnot_IsStateAnnot(entry))
            continue;
        FPDF_ZOANNOTATION target = FPDFZoAnnot_GetStateTarget(entry);
        // A state note without a target belongs to no chain and is dropped.
        if (!target)
            continue;
        isNote.insert(entry);
        auto found = notesOf.find(target);
        if (found == notesOf.end()) {
            // The hash has no useful order, so the targets are also listed in the order in which
            // the page first refers to them.
            targets.append(target);
            found = notesOf.insert(target, {});
        }
        found->append(entry);
    }
    for (FPDF_ZOANNOTATION target : qAsConst(targets)) {
        // A target that is itself a state note is a link within a chain and is reached from the
        // annotation at its root. Notes that only point at each other have no root, so they
        // produce no history.
        if (isNote.contains(target) || FPDFZoAnnot_IsStateAnnot(target))
            continue;
        QList<FPDF_ZOANNOTATION> notes;
        QSet<FPDF_ZOANNOTATION> visited{target};
        QList<FPDF_ZOANNOTATION> stack{target};
        while (!stack.isEmpty()) {
            FPDF_ZOANNOTATION current = stack.takeLast();
            if (current != target)
                notes.append(current);
            // value() gives an empty list for a note that nothing refers to, without adding an
            // entry to the hash.
            const QList<FPDF_ZOANNOTATION> children = notesOf.value(current);
            // Reversed for the same reason as in collectStateNotes: the first note on the page
            // must be the first to leave the stack.
            for (int i = children.size() - 1; i >= 0; --i) {
                if (!visited.contains(children.at(i)))
                    stack.append(children.at(i));
            }
            for (FPDF_ZOANNOTATION child : children)
                visited.insert(child);
        }
        // An entry is created only for an annotation that has state notes. Callers that miss a key
        // should read it as an empty history.
        ZoPDFAnnotationStateHistory &history = p_histories[target];
        history.reset();
        fillStateHistory(history, notes);
    }
}

void collectRelatedAnnotations(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation,
                               bool p_withRelated, QSet<FPDF_ZOANNOTATION> &p_related)
{
    p_related.clear();
    if (!p_annotation)
        return;
    QMutexLocker locker(engineMutex());
    // The set includes the annotation itself. Pages and order are lost here; deleteAnnotation
    // keeps them by using the list directly.
    for (const auto &member : relatedWithPages(p_document, p_page, p_annotation, p_withRelated))
        p_related.insert(member.first);
}

void deleteAnnotation(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, int p_page, bool p_withRelated)
{
    if (!p_document || !p_annotation)
        return;
    QMutexLocker locker(engineMutex());
    // Complete before the first removal: removing deletes the object for good, and its
    // handle could no longer be compared.
    const auto members = relatedWithPages(p_document, p_page, p_annotation, p_withRelated);
    for (const auto &member : members)
        FPDFZoAnnot_Remove(p_document, member.second, member.first);
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

QString contents(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetContents);
}

QString richText(FPDF_ZOANNOTATION p_annotation)
{
    if (!p_annotation)
        return QString();
    QMutexLocker locker(engineMutex());
    const int subtype = FPDFZoAnnot_GetSubtype(p_annotation);
    // Rich text is read only from comment annotations and pop-ups; any other subtype gives an
    // empty string without asking the engine for the text.
    if (!FPDFZoAnnot_IsCommentSubtype(subtype) && subtype != FPDF_ANNOT_POPUP)
        return QString();
    return readText(p_annotation, FPDFZoAnnot_GetRichText);
}

QString subject(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetSubject);
}

QString author(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetTitle);
}

QString modificationDate(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetModifiedDate);
}

QString creationDate(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetCreationDate);
}

QString stateText(FPDF_ZOANNOTATION p_annotation)
{
    return readText(p_annotation, FPDFZoAnnot_GetStateText);
}

QString appearanceStream(FPDF_ZOANNOTATION p_annotation, int p_mode)
{
    // The lambda carries the mode along, so that the four-argument engine call fits the three
    // arguments readText passes to a getter.
    return readText(p_annotation, [p_mode](FPDF_ZOANNOTATION p_a, void *p_buffer, unsigned long p_length) {
        return FPDFZoAnnot_GetAP(p_a, p_mode, p_buffer, p_length);
    });
}

int noteIconIndex(FPDF_ZOANNOTATION p_annotation)
{
    // 9 is "Note", the same answer an unknown icon name gets from the overload below.
    if (!p_annotation)
        return 9;
    QMutexLocker locker(engineMutex());
    const QByteArray bytes = ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
        return FPDFZoAnnot_GetIconName(p_annotation, p_buffer, p_length);
    });
    // The icon name is read as UTF-8, matching the encoding setNoteIcon and createNote write.
    return noteIconIndex(ZoPDFEngineStrings::fromUtf8(bytes));
}

bool isComment(FPDF_ZOANNOTATION p_annotation)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    return isCommentSubtype(p_annotation);
}

QColor defaultColor(int p_subtype)
{
    switch (p_subtype) {
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_HIGHLIGHT:
        return QColor(Qt::yellow);
    case FPDF_ANNOT_LINE:
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE:
        return QColor(Qt::blue);
    case FPDF_ANNOT_UNDERLINE:
        return QColor(255, 128, 64);
    case FPDF_ANNOT_SQUIGGLY:
        return QColor(Qt::green);
    case FPDF_ANNOT_STRIKEOUT:
        return QColor(Qt::red);
    case FPDF_ANNOT_INK:
        return QColor(Qt::cyan);
    // Subtypes not listed above, links among them, are black.
    default:
        return QColor(Qt::black);
    }
}

QColor defaultFillColor(int p_subtype)
{
    Q_UNUSED(p_subtype)
    return QColor(Qt::white);
}

int noteIconIndex(const QString &p_name)
{
    for (int i = 0; i < 16; ++i) {
        // The comparison is exact and case-sensitive, so "note" is found no more than a foreign
        // name is; both end at the fallback, which happens to be the same icon.
        if (p_name == QLatin1String(noteIcons[i]))
            return i;
    }
    return 9;
}

QString noteIconName(int p_index)
{
    // Any index outside 0..15 becomes "Note", so the creators and setNoteIcon can pass an index on
    // without checking it. Index 9 and index -1 therefore give the same name.
    return QString::fromLatin1((p_index >= 0 && p_index < 16) ? noteIcons[p_index] : "Note");
}

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

bool setContents(FPDF_ZOANNOTATION p_annotation, const QString &p_text)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    // The return value only says that there was an annotation; the engine's own answer is not
    // passed on. None of the setters in this section moves the modification date by itself, so a
    // caller that edits a comment has to set it with setModificationDate.
    writeText(p_annotation, p_text, FPDFZoAnnot_SetContents);
    return true;
}

bool setRichText(FPDF_ZOANNOTATION p_annotation, const QString &p_text)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    writeText(p_annotation, p_text, FPDFZoAnnot_SetRichText);
    return true;
}

bool setUniqueName(FPDF_ZOANNOTATION p_annotation, const QString &p_name)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    writeText(p_annotation, p_name, FPDFZoAnnot_SetUniqueName);
    return true;
}

bool setModificationDate(FPDF_ZOANNOTATION p_annotation, const QDateTime &p_date)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    // Formatted with the same flag as now(), so dates set from outside have the form of those
    // written at creation.
    writeText(p_annotation, formatPdfDate(p_date, true), FPDFZoAnnot_SetModifiedDate);
    return true;
}

bool setCreationDate(FPDF_ZOANNOTATION p_annotation, const QDateTime &p_date)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    writeText(p_annotation, formatPdfDate(p_date, true), FPDFZoAnnot_SetCreationDate);
    return true;
}

bool setSubject(FPDF_ZOANNOTATION p_annotation, const QString &p_text)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    // Here, as in setAuthor, the result is the engine's answer, so false can also mean that the
    // write failed.
    return writeText(p_annotation, p_text, FPDFZoAnnot_SetSubject);
}

bool setAuthor(FPDF_ZOANNOTATION p_annotation, const QString &p_text)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    return writeText(p_annotation, p_text, FPDFZoAnnot_SetTitle);
}

bool setNoteIcon(FPDF_ZOANNOTATION p_annotation, int p_iconIndex)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    // The converted name is a temporary that lives until the end of the full expression, long
    // enough for the call.
    return FPDFZoAnnot_SetIconName(p_annotation, noteIconName(p_iconIndex).toUtf8().constData()) != 0;
}

bool setAppearanceStream(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, int p_mode, bool p_createNew,
                         const QString &p_content)
{
    if (!p_annotation)
        return false;
    QMutexLocker locker(engineMutex());
    // No length is passed to either call below, so both rely on the terminator in this buffer, and
    // the array has to stay alive until they return.
    const QByteArray bytes = ZoPDFEngineStrings::toUtf16Le(p_content);
    const auto content = reinterpret_cast<FPDF_WIDESTRING>(bytes.constData());
    // p_createNew sets up the appearance for the mode through the document; otherwise only the
    // content of the annotation's appearance is written and p_document is not used.
    if (p_createNew)
        return FPDFZoAnnot_SetAP(p_document, p_annotation, p_mode, content) != 0;
    return FPDFZoAnnot_SetAPContent(p_annotation, p_mode, content) != 0;
}

void updateAppearance(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, bool p_force)
{
    if (!p_document || !p_annotation)
        return;
    QMutexLocker locker(engineMutex());
    FPDFZoAnnot_RegenerateAP(p_document, p_annotation);
    // When the first attempt leaves an appearance the engine does not count as generated, p_force
    // discards it and tries again from nothing. Without p_force such an appearance is kept.
    if (p_force && !FPDFZoAnnot_HasGeneratedAP(p_document, p_annotation)) {
        // The removal must come before the second attempt, which would otherwise start from the
        // same state as the first. If that attempt produces nothing either, the old appearance is
        // gone.
        FPDFZoAnnot_RemoveAP(p_annotation);
        FPDFZoAnnot_RegenerateAP(p_document, p_annotation);
    }
}

} // namespace ZoPDFAnnotationHelper
