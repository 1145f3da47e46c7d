// The text layer of one page: the engine's text page, the page's characters grouped into
// lines that follow turned text, the text selection and the search hit, and the caret
// moves over the characters. Every engine call runs under the engine lock.
#pragma once

#include "engine/fpdf_text.h"
#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zopdftextline.h"

#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

class ZoPDFPage;

class ZoPDFPageText
{
public:
    enum Status
    {
        StatusLoaded = 0,
        StatusNoPage = 1,
        StatusTextPageFailed = 2,
        StatusLoading = 3,
        StatusNotLoaded = -2
    };

    using Range = QPair<int, int>;
    using Lines = QList<ZoPDFTextLine>;
    // An annotation made from a selection and the index of its page.
    using AnnotationOnPage = QPair<FPDF_ZOANNOTATION, int>;

    // Kinds of comment made from a selection.
    enum SelectionAnnotationKind
    {
        SelectionHighlight = 1,
        SelectionUnderline = 2,
        SelectionSquiggly = 3,
        SelectionStrikeOut = 4,
        SelectionLink = 5
    };

    explicit ZoPDFPageText(ZoPDFPage *p_page);
    virtual ~ZoPDFPageText();
    ZoPDFPageText(const ZoPDFPageText &) = delete;
    ZoPDFPageText &operator=(const ZoPDFPageText &) = delete;

    int status() const { return textStatus; }
    // The engine's text page, for callers holding the engine lock; null unless loaded.
    FPDF_TEXTPAGE engineTextPage() const { return textPage; }
    // -1 without a text page.
    int charCount() const;
    // The character's quad (points in quad order) and its bounds; false for a character the
    // engine gives no geometry for.
    bool charQuad(int p_index, QPolygonF *p_quad, QRectF *p_bounds) const;
    void buildLines(const QList<Range> &p_ranges, Lines &p_lines) const;
    // Every line of the page, in character order; built on first use.
    const Lines &lines() const;

    void selectInRect(const QRectF &p_rect, bool p_extendToTextObjects);
    void setSelection(int p_first, int p_last, bool p_extendToTextObjects);
    void selectAll();
    void clearSelection();
    void extendSelectionToTextObjects();
    void mergeSelectionRanges();
    const QList<Range> &selectionRanges() const { return ranges; }
    int selectionStart() const;
    int selectionEnd() const;
    bool hasSelection() const { return !ranges.isEmpty(); }
    bool hasSearchHit() const { return !searchHitLines.isEmpty(); }
    // Whether anything beyond the engine's text page is held: a selection, a search hit or
    // the page's lines, which a view builds as soon as the pointer or the caret meets text.
    bool isInUse() const { return !ranges.isEmpty() || hasSearchHit() || linesBuilt; }
    const Lines &selectionLines();
    bool selectionContains(const QPointF &p_point);
    bool textContains(const QPointF &p_point) const;
    // UTF-16 code units in memory order, appended to p_out.
    void selectedText(QByteArray &p_out);
    void linesText(const Lines &p_lines, QByteArray &p_out) const;

    // One comment of the kind over all selected lines of the page, appended to p_out with
    // the page's index; nothing for an unknown kind or an empty selection. The caller
    // announces it and gives it its appearance.
    void createAnnotationsFromSelection(int p_kind, QList<AnnotationOnPage> &p_out, const QColor &p_color);

    void setSearchHit(int p_first, int p_last);
    void clearSearchHit() { searchHitLines.clear(); }
    const Lines &searchHit() const { return searchHitLines; }
    QRectF searchHitBounds() const;

    // Caret positions are a character index plus a fraction: below 0.5 the character's left
    // edge, from 0.5 its right edge; negative means none. p_end reports a move that ran off
    // this page's text in its direction.
    double charPositionAt(const QPointF &p_point, bool p_nearest, bool p_margins) const;
    double nextCharPosition(double p_pos, bool *p_end) const;
    double previousCharPosition(double p_pos, bool *p_end) const;
    double nextWordPosition(double p_pos, bool *p_end) const;
    double previousWordPosition(double p_pos, bool *p_end) const;
    double positionBelow(double p_pos, bool *p_end) const;
    double positionAbove(double p_pos, bool *p_end) const;
    bool caretLine(double p_pos, QLineF *p_line) const;
    bool wordRangeAt(double p_pos, double *p_first, double *p_last) const;

private:
    bool isGenerated(int p_index) const;
    bool isSeparator(int p_index) const;
    double positionInQuad(int p_index, const QPolygonF &p_quad, const QPointF &p_point) const;
    double positionOnLine(int p_lineIndex, double p_pos) const;
    // What every move along the characters checks first, under the engine lock: the page's
    // character count, or -1 without text or with p_pos off it. Clears *p_end.
    int moveStart(double p_pos, bool *p_end) const;
    int lineOf(int p_index) const;
    int firstRealChar(const ZoPDFTextLine &p_line, int p_count) const;
    int lastRealChar(const ZoPDFTextLine &p_line, int p_count) const;

    int textStatus = StatusNotLoaded;
    FPDF_TEXTPAGE textPage = nullptr;
    ZoPDFPage *page = nullptr;
    mutable bool linesBuilt = false;
    mutable Lines pageLines;
    QList<Range> ranges;
    bool selectionStale = false;
    Lines selLines;
    Lines searchHitLines;
};
