// Pop-up toggle, formatting and the common end of every edit of a comment.
#include "interaction/zopdfcommentinteractable.h"

#include "engine_ext/fpdf_zoannotap.h"
#include "pdf/zofpdfzoannotationreportentity.h"
#include "pdf/zopdfannotationhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// Gives a comment its pop-up toggle and the getters and setters of its formatting. The values live
// in the PDF annotation and not in this object, so getters ask the engine each time. Setters write
// under the engine mutex, leave the locked block and then reach commit(), which dates the
// annotation, renews its appearance, rebuilds the grips and sends the report. The mutex is
// recursive and has to be: colour setters call opacity(), which locks it again, while they hold
// it.
QRecursiveMutex *engineMutex()
{
    return ZoPDFLibrary::instance()->engineMutex();
}

bool isOneOf(int p_subtype, std::initializer_list<int> p_subtypes)
{
    return std::find(p_subtypes.begin(), p_subtypes.end(), p_subtype) != p_subtypes.end();
}

// Line and polyline count as shapes although they are open; ink does not, so callers that want it
// too name it beside this test.
bool isShape(int p_subtype)
{
    return isOneOf(p_subtype,
                   {FPDF_ANNOT_LINE, FPDF_ANNOT_SQUARE, FPDF_ANNOT_CIRCLE, FPDF_ANNOT_POLYGON, FPDF_ANNOT_POLYLINE});
}

// Components of a colour as the engine takes them, alpha from the opacity.
unsigned int alphaOf(double p_opacity)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127, which opacity()
    // reads back as about 0.498. Clamping first keeps the conversion to unsigned in range, but it
    // does not catch NaN; setOpacity() replaces that beforehand.
    return unsigned(std::clamp(p_opacity, 0.0, 1.0) * 255.0);
}

} // namespace

ZoPDFCommentInteractable::ZoPDFCommentInteractable(ZoPDFDocumentView *p_documentView, FPDF_ZOANNOTATION p_annotation,
                                                   int p_pageIndex)
    : ZoPDFAnnotationInteractable(p_documentView, p_annotation, p_pageIndex)
{
}

ZoPDFCommentInteractable::~ZoPDFCommentInteractable() = default;

int ZoPDFCommentInteractable::subtype() const
{
    QMutexLocker locker(engineMutex());
    return annotation() ? FPDFZoAnnot_GetSubtype(annotation()) : FPDF_ANNOT_UNKNOWN;
}

bool ZoPDFCommentInteractable::isPlainNote() const
{
    // One lock covers both questions. Text annotations that carry a state are ruled out, so the
    // icon methods leave them alone.
    QMutexLocker locker(engineMutex());
    return annotation() && FPDFZoAnnot_GetSubtype(annotation()) == FPDF_ANNOT_TEXT &&
           !FPDFZoAnnot_IsStateAnnot(annotation());
}

FPDF_DOCUMENT ZoPDFCommentInteractable::engineDocumentOf(ZoPDFDocumentSingleView *p_view)
{
    ZoPDFDocument *document = p_view ? p_view->pdfDocument() : nullptr;
    return document ? document->engineDocument() : nullptr;
}

ZoPDFInteractableHandle ZoPDFCommentInteractable::shapeHandle(const QPointF &p_pos, int p_index)
{
    ZoPDFInteractableHandle handle;
    handle.pos = p_pos;
    handle.index = p_index;
    handle.cursor = ZoCursor(QStringLiteral("interactMove"));
    handle.shape = ZoPDFInteractableHandle::SquareShape;
    handle.links = ZoPDFInteractableHandle::LinkToPrevious | ZoPDFInteractableHandle::LinkToNext;
    handle.size = 6.0;
    // Larger than the drawn size, so the grip can be caught a little outside its visible square.
    handle.hitSize = 10.0;
    handle.visible = true;
    handle.hittable = true;
    handle.clamp = false;
    return handle;
}

QPen ZoPDFCommentInteractable::previewPen()
{
    QPen pen(Qt::black, 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

void ZoPDFCommentInteractable::rebuildHandles()
{
    // Replaces the quadrilateral grips of the base class with none. A kind of comment that has
    // grips must override this, and refresh() will then call its version.
    handleList.clear();
}

void ZoPDFCommentInteractable::refresh(FPDF_DOCUMENT p_document)
{
    // The grips come last so that they are built from the annotation as the edit and the
    // appearance update left it. No report goes out from here; commit() adds that.
    ZoPDFAnnotationHelper::setModificationDate(annotation(), QDateTime::currentDateTime());
    ZoPDFAnnotationHelper::updateAppearance(p_document, annotation(), true);
    rebuildHandles();
}

void ZoPDFCommentInteractable::commit()
{
    // To be called once the edit's engine writes are done, since receivers of the report may read
    // the annotation straight away.
    refresh(engineDocument());
    reportModified();
}

void ZoPDFCommentInteractable::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event,
                                                     bool p_active)
{
    if (!p_view || !p_event || !p_active || state() != Current || p_event->button() != Qt::LeftButton)
        return;
    ZoPDFDocumentView *view = documentView();
    FPDF_DOCUMENT document = engineDocument();
    // Checked before accepting, so that without an engine document the double click stays free for
    // others.
    if (!document)
        return;
    p_event->accept();
    FPDF_ZOANNOTATION popup = ZoPDFAnnotationHelper::popupOfAnnotation(document, pageIndex(), annotation());
    if (!popup) {
        // The first double click on a comment without a pop-up makes one. If that fails, the event
        // stays accepted but nothing is toggled.
        popup = ZoPDFAnnotationHelper::createPopup(document, pageIndex(), annotation(), false, nullptr);
        if (!popup)
            return;
        if (view) {
            // Two reports, because two annotations are concerned: the comment itself, and the
            // pop-up as a newly created one.
            reportModified();
            const ZoPDFChangeReport created(ZoPDFChangeReportSource(ZoPDFChangeReportSource::InteractionManager, -1),
                                            ZoPDFChangeReport::Created, ZoPDFChangeReport::Annotations,
                                            {new ZoFPDFZoAnnotationReportEntity(popup, pageIndex())}, nullptr);
            view->dispatchChangeReport(created);
        }
    }
    bool wasOpen = false;
    {
        QMutexLocker locker(engineMutex());
        // Reading and flipping the open flag share one lock, so no other holder of the mutex can
        // change it in between.
        wasOpen = FPDFZoAnnot_GetOpen(popup) != 0;
        FPDFZoAnnot_SetOpen(popup, wasOpen ? 0 : 1);
    }
    p_view->requestRepaint(false, false);
    if (!wasOpen && view && view->commentPopupManager())
        view->commentPopupManager()->ensurePopupVisible(p_view, popup, pageIndex());
    // Toggling a pop-up that already existed sends no change report here, so the document is
    // marked as modified directly.
    if (view && view->pdfDocument())
        view->pdfDocument()->setModified(true);
}

// ---- Formatting

ZoPDFTypedColor ZoPDFCommentInteractable::strokeColor() const
{
    QMutexLocker locker(engineMutex());
    FPDF_ZOANNOTATION annot = annotation();
    if (!annot)
        return ZoPDFTypedColor();
    const int kind = FPDFZoAnnot_GetSubtype(annot);
    // For shapes and ink, a border width of zero means no stroke colour, whatever colour is still
    // stored. setStrokeColor() relies on the same rule when it takes None as width 0. Writing the
    // test as a negated "greater than" makes NaN count as no border too.
    if ((isShape(kind) || kind == FPDF_ANNOT_INK) && !(FPDFZoAnnot_GetBorderWidth(annot) > 0.0f))
        return ZoPDFTypedColor();
    unsigned int r = 0, g = 0, b = 0;
    int a = 255;
    if (!FPDFZoAnnot_GetColor(annot, FPDFZOANNOT_COLORTYPE_COLOR, &r, &g, &b, &a))
        return ZoPDFTypedColor();
    // The alpha that came with the colour is dropped; transparency is read separately through
    // opacity().
    return ZoPDFTypedColor(ZoPDFColorTypeGiven, QColor(int(r), int(g), int(b)));
}

int ZoPDFCommentInteractable::strokeColorPossibleTypes() const
{
    // The result is a set of flags. None is offered just to the closed shapes, and a subtype in
    // neither list gets 0, no choice at all.
    const int kind = subtype();
    if (isOneOf(kind, {FPDF_ANNOT_SQUARE, FPDF_ANNOT_CIRCLE, FPDF_ANNOT_POLYGON}))
        return ZoPDFColorTypeNone | ZoPDFColorTypeAutomatic | ZoPDFColorTypeGiven;
    if (isOneOf(kind, {FPDF_ANNOT_HIGHLIGHT, FPDF_ANNOT_UNDERLINE, FPDF_ANNOT_SQUIGGLY, FPDF_ANNOT_STRIKEOUT,
                       FPDF_ANNOT_INK, FPDF_ANNOT_TEXT, FPDF_ANNOT_LINE, FPDF_ANNOT_POLYLINE}))
        return ZoPDFColorTypeAutomatic | ZoPDFColorTypeGiven;
    return 0;
}

QColor ZoPDFCommentInteractable::effectiveStrokeColor() const
{
    const ZoPDFTypedColor stroke = strokeColor();
    if (stroke.type == ZoPDFColorTypeNone)
        return QColor(Qt::transparent);
    QColor color = stroke.color;
    // Joins the two values that are stored apart, the colour and the opacity, into one that can be
    // painted with.
    color.setAlphaF(opacity());
    return color;
}

double ZoPDFCommentInteractable::opacity() const
{
    QMutexLocker locker(engineMutex());
    // The engine counts from 0 to 255, so 51 is returned as 0.2. A missing annotation or a failed
    // read counts as fully opaque.
    unsigned int alpha = 255;
    if (!annotation() || !FPDFZoAnnot_GetOpacity(annotation(), &alpha))
        return 1.0;
    return std::clamp(alpha / 255.0, 0.0, 1.0);
}

ZoPDFTypedColor ZoPDFCommentInteractable::fillColor() const
{
    QMutexLocker locker(engineMutex());
    unsigned int r = 0, g = 0, b = 0;
    int a = 255;
    // Unlike the stroke colour, this does not depend on the border width: a shape without a border
    // can still have a fill.
    if (!annotation() || !FPDFZoAnnot_GetColor(annotation(), FPDFZOANNOT_COLORTYPE_INTERIOR, &r, &g, &b, &a))
        return ZoPDFTypedColor();
    return ZoPDFTypedColor(ZoPDFColorTypeGiven, QColor(int(r), int(g), int(b)));
}

int ZoPDFCommentInteractable::fillColorPossibleTypes() const
{
    // Line and polyline are included because in PDF the interior colour fills their line endings.
    return isShape(subtype()) ? ZoPDFColorTypeNone | ZoPDFColorTypeGiven : 0;
}

QColor ZoPDFCommentInteractable::effectiveFillColor() const
{
    const ZoPDFTypedColor fill = fillColor();
    if (fill.type == ZoPDFColorTypeNone)
        return QColor(Qt::transparent);
    QColor color = fill.color;
    color.setAlphaF(opacity());
    return color;
}

double ZoPDFCommentInteractable::strokeWidth() const
{
    QMutexLocker locker(engineMutex());
    return annotation() ? double(FPDFZoAnnot_GetBorderWidth(annotation())) : 0.0;
}

bool ZoPDFCommentInteractable::isStrokeWidthAvailable() const
{
    const int kind = subtype();
    return isShape(kind) || kind == FPDF_ANNOT_INK;
}

QVector<float> ZoPDFCommentInteractable::dashPattern() const
{
    QMutexLocker locker(engineMutex());
    QVector<float> dashes;
    FPDF_ZOANNOTATION annot = annotation();
    if (!annot || FPDFZoAnnot_GetBorderStyle(annot) != FPDFZOANNOT_BORDER_DASHED)
        return dashes;
    const int count = FPDFZoAnnot_CountDashes(annot);
    // A dash array of one entry is reported as no pattern, in step with setDashPattern(), which
    // writes a dashed border from two lengths upwards.
    if (count <= 1)
        return dashes;
    dashes.resize(count);
    // The vector already has its full length by now, so a failed read must empty it or the caller
    // would take the zeros for dashes.
    if (!FPDFZoAnnot_GetDashes(annot, dashes.data()))
        dashes.clear();
    return dashes;
}

bool ZoPDFCommentInteractable::isDashPatternAvailable() const
{
    return isShape(subtype());
}

int ZoPDFCommentInteractable::lineStartStyle() const
{
    QMutexLocker locker(engineMutex());
    int start = 0, end = 0;
    const int kind = annotation() ? FPDFZoAnnot_GetSubtype(annotation()) : FPDF_ANNOT_UNKNOWN;
    // Lines and polylines keep their endings behind different engine calls, though both give the
    // pair at once. Other subtypes and failed reads fall through to 0.
    if (kind == FPDF_ANNOT_LINE && FPDFZoAnnot_GetLineEndings(annotation(), &start, &end))
        return start;
    if (kind == FPDF_ANNOT_POLYLINE && FPDFZoAnnot_GetPolyLineEndings(annotation(), &start, &end))
        return start;
    return 0;
}

int ZoPDFCommentInteractable::lineEndStyle() const
{
    QMutexLocker locker(engineMutex());
    int start = 0, end = 0;
    const int kind = annotation() ? FPDFZoAnnot_GetSubtype(annotation()) : FPDF_ANNOT_UNKNOWN;
    if (kind == FPDF_ANNOT_LINE && FPDFZoAnnot_GetLineEndings(annotation(), &start, &end))
        return end;
    if (kind == FPDF_ANNOT_POLYLINE && FPDFZoAnnot_GetPolyLineEndings(annotation(), &start, &end))
        return end;
    return 0;
}

bool ZoPDFCommentInteractable::hasLineEndings() const
{
    const int kind = subtype();
    return kind == FPDF_ANNOT_LINE || kind == FPDF_ANNOT_POLYLINE;
}

int ZoPDFCommentInteractable::icon() const
{
    // Anything but a plain note answers 9 without asking the helper.
    return isPlainNote() ? ZoPDFAnnotationHelper::noteIconIndex(annotation()) : 9;
}

bool ZoPDFCommentInteractable::isIconAvailable() const
{
    return isPlainNote();
}

void ZoPDFCommentInteractable::setStrokeColor(int p_type, const QColor &p_color, bool p_useAutomatic)
{
    if (!annotation())
        return;
    if (p_type == ZoPDFColorTypeNone) {
        // A comment without a stroke colour is one without a border.
        setStrokeWidth(0.0);
        return;
    }
    // Any other type is ignored before the lock, with no write and no commit.
    if (p_type != ZoPDFColorTypeGiven && p_type != ZoPDFColorTypeAutomatic)
        return;
    // Carries the border test out of the locked block. Both branches at the end lead to a single
    // commit(), since setStrokeWidth() makes its own.
    bool bordered = false;
    {
        QMutexLocker locker(engineMutex());
        FPDF_ZOANNOTATION annot = annotation();
        // The default for the subtype is used only when the type is Automatic and p_useAutomatic
        // is set; Automatic without the flag takes p_color.
        const QColor color = p_type == ZoPDFColorTypeAutomatic && p_useAutomatic
                                 ? ZoPDFAnnotationHelper::defaultColor(FPDFZoAnnot_GetSubtype(annot))
                                 : p_color;
        // The present opacity is passed along as alpha, so that choosing a colour does not make a
        // translucent comment opaque.
        FPDFZoAnnot_SetColorIgnoringAP(annot, FPDFZOANNOT_COLORTYPE_COLOR, unsigned(color.red()),
                                       unsigned(color.green()), unsigned(color.blue()), alphaOf(opacity()));
        bordered = FPDFZoAnnot_GetBorderWidth(annot) > 0.0f;
    }
    // Choosing a colour again brings back the border that None took away.
    if (!bordered)
        setStrokeWidth(2.0);
    else
        commit();
}

void ZoPDFCommentInteractable::setFillColor(int p_type, const QColor &p_color, bool p_useAutomatic)
{
    if (!annotation())
        return;
    {
        QMutexLocker locker(engineMutex());
        FPDF_ZOANNOTATION annot = annotation();
        if (p_type == ZoPDFColorTypeNone) {
            // None removes the stored interior colour instead of writing a transparent one, and
            // fillColor() then finds nothing to read.
            FPDFZoAnnot_RemoveInteriorColor(annot);
        } else if (p_type == ZoPDFColorTypeGiven || p_type == ZoPDFColorTypeAutomatic) {
            const QColor color = p_type == ZoPDFColorTypeAutomatic && p_useAutomatic
                                     ? ZoPDFAnnotationHelper::defaultFillColor(FPDFZoAnnot_GetSubtype(annot))
                                     : p_color;
            FPDFZoAnnot_SetColorIgnoringAP(annot, FPDFZOANNOT_COLORTYPE_INTERIOR, unsigned(color.red()),
                                           unsigned(color.green()), unsigned(color.blue()), alphaOf(opacity()));
        } else {
            // An unknown type leaves the method altogether, so commit() neither dates nor reports
            // a comment that was not changed.
            return;
        }
    }
    commit();
}

void ZoPDFCommentInteractable::setOpacity(double p_opacity)
{
    if (!annotation())
        return;
    // NaN has no place in 0..1: it is taken as opaque.
    const double opacity = std::isnan(p_opacity) ? 1.0 : std::clamp(p_opacity, 0.0, 1.0);
    {
        QMutexLocker locker(engineMutex());
        // 1.7 is clamped to 1.0 and stored as 255; 0.25 becomes 63.75 and is stored as 63.
        FPDFZoAnnot_SetOpacity(annotation(), alphaOf(opacity));
    }
    commit();
}

void ZoPDFCommentInteractable::setStrokeWidth(double p_width)
{
    FPDF_ZOANNOTATION annot = annotation();
    if (!annot)
        return;
    FPDF_DOCUMENT document = engineDocument();
    {
        QMutexLocker locker(engineMutex());
        // Zero, negative, NaN and infinite widths all become 0, which for shapes and ink also
        // means no stroke colour.
        FPDFZoAnnot_SetBorderWidth(annot, p_width > 0.0 && std::isfinite(p_width) ? float(p_width) : 0.0f);
        const int kind = FPDFZoAnnot_GetSubtype(annot);
        // Lines and polygons or polylines have their appearance regenerated from the new width,
        // which needs the document. For ink the Rect is fitted again instead. Other subtypes rely
        // on the appearance update in commit().
        if (kind == FPDF_ANNOT_LINE && document)
            FPDFZoAnnot_RegenerateLineAP(document, annot);
        else if ((kind == FPDF_ANNOT_POLYGON || kind == FPDF_ANNOT_POLYLINE) && document)
            FPDFZoAnnot_RegeneratePolyAP(document, annot);
        else if (kind == FPDF_ANNOT_INK)
            FPDFZoAnnot_UpdateInkRect(annot);
    }
    commit();
}

void ZoPDFCommentInteractable::setDashPattern(const QVector<float> &p_lengths)
{
    if (!annotation())
        return;
    {
        QMutexLocker locker(engineMutex());
        // The lengths 4 and 2 make a dashed border; an empty list or a single length makes it
        // solid and drops the old pattern.
        if (p_lengths.size() > 1)
            FPDFZoAnnot_SetBorderStyle(annotation(), FPDFZOANNOT_BORDER_DASHED, p_lengths.size(),
                                       p_lengths.constData());
        else
            FPDFZoAnnot_SetBorderStyle(annotation(), FPDFZOANNOT_BORDER_SOLID, 0, nullptr);
    }
    commit();
}

void ZoPDFCommentInteractable::setLineStartStyle(int p_style)
{
    setLineEnding(true, p_style);
}

void ZoPDFCommentInteractable::setLineEndStyle(int p_style)
{
    setLineEnding(false, p_style);
}

void ZoPDFCommentInteractable::setLineEnding(bool p_start, int p_style)
{
    FPDF_DOCUMENT document = engineDocument();
    FPDF_ZOANNOTATION annot = annotation();
    if (!document || !annot)
        return;
    {
        QMutexLocker locker(engineMutex());
        const int kind = FPDFZoAnnot_GetSubtype(annot);
        int start = 0, end = 0;
        if (kind == FPDF_ANNOT_LINE) {
            // The engine sets both endings together, so the present pair is read first and the
            // untouched end written back. With endings 0 and 3, a new start style 5 gives 5 and 3.
            // If the pair cannot be read, nothing is written, since the other end would be lost.
            if (!FPDFZoAnnot_GetLineEndings(annot, &start, &end))
                return;
            (p_start ? start : end) = p_style;
            if (!FPDFZoAnnot_SetLineEndings(annot, start, end))
                return;
            // Comes after the endings are stored, because the appearance is drawn from them.
            FPDFZoAnnot_RegenerateLineAP(document, annot);
        } else if (kind == FPDF_ANNOT_POLYLINE) {
            if (!FPDFZoAnnot_GetPolyLineEndings(annot, &start, &end))
                return;
            (p_start ? start : end) = p_style;
            if (!FPDFZoAnnot_SetPolyLineEndings(annot, start, end))
                return;
            FPDFZoAnnot_RegeneratePolyAP(document, annot);
        } else {
            // Other subtypes have no endings to set, so they leave without a commit.
            return;
        }
    }
    commit();
}

void ZoPDFCommentInteractable::setIcon(int p_icon)
{
    // Requires a document and a plain note; commit() then follows only if the helper reports that
    // it set the icon.
    if (!engineDocument() || !isPlainNote())
        return;
    if (ZoPDFAnnotationHelper::setNoteIcon(annotation(), p_icon))
        commit();
}
