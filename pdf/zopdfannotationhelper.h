// The document model's comment layer: creates, reads, finds and deletes annotations through
// the engine's annotation interface. Every function takes the engine lock itself; none of
// them announces the change (the caller sends the change report).
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdfannotationstatehistory.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

namespace ZoPDFAnnotationHelper {

// A pop-up and the annotation it belongs to (null for a pop-up that belongs to none).
typedef QPair<FPDF_ZOANNOTATION, FPDF_ZOANNOTATION> PopupPair;

enum TextMarkupKind
{
    Highlight = 0,
    Underline = 1,
    Squiggly = 2,
    StrikeOut = 3
};

// The comment author written into `T`; by default the application's user name, empty
// without the program's application object. Tests replace it; an empty function restores
// the default.
void setAuthorNameSource(std::function<QString()> p_source);
QString authorName();

// ---- Creation: each returns the new annotation, or null when it created nothing (a null
// document or annotation, an unmet precondition, an empty author name, or a refusal of the
// engine). Apart from lines, no appearance is generated here.

FPDF_ZOANNOTATION createNote(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, const QColor &p_color,
                             int p_iconIndex);
FPDF_ZOANNOTATION createReply(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_parent, int p_page,
                              const QString &p_text);
// A user's successive states form a chain: the new note refers to that user's previous one.
FPDF_ZOANNOTATION setReviewState(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_target, int p_page, int p_state);
// One marking note per target serves every author; the last to change it owns it.
void setMarked(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_target, int p_page, bool p_marked);
// Without a rectangle: 150 by 120 beside the annotation, kept on the page. Needs no author.
FPDF_ZOANNOTATION createPopup(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation, bool p_open,
                              const FS_RECTF *p_rect);
FPDF_ZOANNOTATION createInk(FPDF_DOCUMENT p_document, int p_page, const QColor &p_color, double p_width);
FPDF_ZOANNOTATION createLine(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_start, const QPointF &p_end,
                             const QColor &p_strokeColor, double p_width, const QColor &p_fillColor,
                             const QVector<float> &p_dashes, int p_startEnding, int p_endEnding);
FPDF_ZOANNOTATION createPolygon(FPDF_DOCUMENT p_document, int p_page, bool p_closed, const QColor &p_strokeColor,
                                double p_width, const QColor &p_fillColor, const QVector<float> &p_dashes,
                                int p_startEnding, int p_endEnding);
FPDF_ZOANNOTATION createSquareOrCircle(FPDF_DOCUMENT p_document, int p_page, bool p_square, const QRectF &p_rect,
                                       const QColor &p_strokeColor, double p_width, const QColor &p_fillColor,
                                       const QVector<float> &p_dashes);
FPDF_ZOANNOTATION createTextMarkup(FPDF_DOCUMENT p_document, int p_page, int p_kind, const FS_RECTF *p_rect,
                                   const QVector<FS_QUADPOINTSF> &p_quads, const QColor &p_color);
FPDF_ZOANNOTATION createLink(FPDF_DOCUMENT p_document, int p_page, const FS_RECTF *p_rect,
                             const QVector<FS_QUADPOINTSF> &p_quads);

// ---- Finding

void popupPairs(FPDF_DOCUMENT p_document, int p_page, QList<PopupPair> &p_pairs);
FPDF_ZOANNOTATION annotationOfPopup(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_popup);
FPDF_ZOANNOTATION popupOfAnnotation(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation);
// The topmost annotation under the point (page space), replies, group members, state notes
// and pop-ups left out. Answers from a per-page cache that any change of the document drops.
FPDF_ZOANNOTATION annotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point, double p_tolerance);
// The same answer, read from the annotation dictionaries afresh (what the cache must match).
FPDF_ZOANNOTATION scanAnnotationAt(FPDF_DOCUMENT p_document, int p_page, const QPointF &p_point,
                                   double p_tolerance);
void collectStateHistory(ZoPDFAnnotationStateHistory &p_history, FPDF_DOCUMENT p_document,
                         FPDF_ZOANNOTATION p_annotation, int p_page);
// collectStateHistory of every annotation of the page that has state notes, from one pass
// over the page; an annotation without notes has no entry (its history is empty).
void collectPageStateHistories(QHash<FPDF_ZOANNOTATION, ZoPDFAnnotationStateHistory> &p_histories,
                               FPDF_DOCUMENT p_document, int p_page);
// Appends the target's state notes on the page, each followed by its own (depth first),
// each note once even when a damaged file chains them into a loop.
void collectStateNotes(ZoPDFAnnotationStateHistory &p_history, FPDF_DOCUMENT p_document, int p_page,
                       FPDF_ZOANNOTATION p_target, QList<FPDF_ZOANNOTATION> &p_notes);
// The annotation and, with p_withRelated, everything that belongs to it wherever it lies in
// the document: pop-ups, replies and their replies, group members, state and marking notes.
void collectRelatedAnnotations(FPDF_DOCUMENT p_document, int p_page, FPDF_ZOANNOTATION p_annotation,
                               bool p_withRelated, QSet<FPDF_ZOANNOTATION> &p_related);
void deleteAnnotation(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, int p_page, bool p_withRelated);

// ---- Reading (empty for a null handle or a missing entry)

QString contents(FPDF_ZOANNOTATION p_annotation);
QString richText(FPDF_ZOANNOTATION p_annotation);
QString subject(FPDF_ZOANNOTATION p_annotation);
QString author(FPDF_ZOANNOTATION p_annotation);
QString modificationDate(FPDF_ZOANNOTATION p_annotation);
QString creationDate(FPDF_ZOANNOTATION p_annotation);
QString stateText(FPDF_ZOANNOTATION p_annotation);
QString appearanceStream(FPDF_ZOANNOTATION p_annotation, int p_mode);
int noteIconIndex(FPDF_ZOANNOTATION p_annotation);
bool isComment(FPDF_ZOANNOTATION p_annotation);
QColor defaultColor(int p_subtype);
QColor defaultFillColor(int p_subtype);
// The sixteen note icons: unknown names give 9 (Note), unknown indexes "Note".
int noteIconIndex(const QString &p_name);
QString noteIconName(int p_index);

// ---- Writing

bool setContents(FPDF_ZOANNOTATION p_annotation, const QString &p_text);
bool setRichText(FPDF_ZOANNOTATION p_annotation, const QString &p_text);
bool setUniqueName(FPDF_ZOANNOTATION p_annotation, const QString &p_name);
bool setModificationDate(FPDF_ZOANNOTATION p_annotation, const QDateTime &p_date);
bool setCreationDate(FPDF_ZOANNOTATION p_annotation, const QDateTime &p_date);
bool setSubject(FPDF_ZOANNOTATION p_annotation, const QString &p_text);
bool setAuthor(FPDF_ZOANNOTATION p_annotation, const QString &p_text);
bool setNoteIcon(FPDF_ZOANNOTATION p_annotation, int p_iconIndex);
bool setAppearanceStream(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, int p_mode, bool p_createNew,
                         const QString &p_content);
// Regenerates; with p_force a foreign appearance is replaced by one of ours.
void updateAppearance(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_annotation, bool p_force);

} // namespace ZoPDFAnnotationHelper
