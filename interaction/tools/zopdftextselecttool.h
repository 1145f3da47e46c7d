// The text selection tools: select page text with the mouse (along the text or by an area)
// or with the caret keys and copy it, or turn what was selected into highlight, underline,
// squiggly or strike-out comments, text links or blackened text. The selection itself lives
// in the pages' text layers; the tool keeps where it began and ends and the caret.
#pragma once

#include "interaction/tools/zopdftextselectpoint.h"
#include "view/zopdftextselecttoolinterface.h"
#include "view/zopdftool.h"

#include <QColor>
#include <QLineF>
#include <QTimer>

class QPointF;

class ZoPDFTextSelectTool : public ZoPDFTool, public ZoPDFTextSelectToolInterface
{
    Q_OBJECT

public:
    // What a finished drag or double click makes of the selection.
    enum Type
    {
        PlainSelection = 0,
        HighlightText = 1,
        UnderlineText = 2,
        SquigglyText = 3,
        StrikeOutText = 4,
        LinkText = 5,
        BlackenText = 6
    };

    enum Mode
    {
        TextMode = 0,
        AreaMode = 1
    };

    static constexpr ZoPDFToolId PlainToolId = 7;
    static constexpr ZoPDFToolId BlackenToolId = 17;
    static constexpr int BlinkIntervalMs = 500;

    // Variant 1 (markups and links only) also opens a pop-up note on every comment it makes.
    // The id follows from both: 7, 8/9, 10/11, 12/13, 14/15, 16, 17.
    ZoPDFTextSelectTool(int p_type, bool p_variant, ZoPDFDocumentView *p_documentView);
    ~ZoPDFTextSelectTool() override;

    static ZoPDFToolId toolIdOf(int p_type, bool p_variant);
    // The tool with that id; null for an id that names no text selection tool.
    static ZoPDFTextSelectTool *create(ZoPDFToolId p_id, ZoPDFDocumentView *p_documentView);

    bool variant() const { return variantOn; }
    int mode() const { return dragMode; }
    bool isDragging() const { return dragging; }
    bool isOverText() const { return overText; }
    const ZoPDFTextSelectPoint &anchor() const { return anchorPoint; }
    const ZoPDFTextSelectPoint &end() const { return endPoint; }
    bool isCaretShown() const { return caretShown; }
    bool isCaretBlinkedOff() const { return blinkOff; }
    int caretPageIndex() const { return caretPage; }
    double caretCharPos() const { return caretPos; }
    QLineF caretSegment() const { return caretLine; }
    bool isBlinkTimerActive() const { return blinkTimer.isActive(); }

    // ZoPDFTextSelectToolInterface
    int selectType() const override { return type; }
    void applyToSelection(int p_kind) override;
    void selectAll() override;
    void clearSelection() override;

    // Turns the selection into what the tool's type (or p_kind with p_useKind) makes.
    void commitSelection(bool p_useKind, int p_kind);
    // Blackening cannot be undone: says so once per program run unless the user asked
    // not to be told again.
    void showBlackeningWarning();
    // Whether the warning was shown in this run; the reset stands for a new run (tests).
    static bool wasBlackeningWarningShown();
    static void resetBlackeningWarning();

    bool isTextSelectTool() const override { return true; }
    void onActivated() override;
    void onDeactivated() override;
    void onSingleViewChanged(ZoPDFDocumentSingleView *p_oldView, ZoPDFDocumentSingleView *p_newView) override;
    void paint(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void enterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void onViewChanged(ZoPDFDocumentSingleView *p_view, ZoPDFViewChangeCauses p_causes) override;

public slots:
    void onBlinkTimerTimeout();

private:
    void updateHover(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint);
    void updateCursor(ZoPDFDocumentSingleView *p_view);
    // The point's layout and page positions and its page (the nearest one).
    void mapSelectPoint(ZoPDFDocumentSingleView *p_view, const QPointF &p_viewPoint,
                        ZoPDFTextSelectPoint *p_point) const;
    // The character position at a page point, -1.0 when the page has no text there.
    double charPositionAt(int p_page, const QPointF &p_pagePoint, bool p_nearest) const;
    void applySelection(bool p_updateCaret);
    void updateCaretSegment();
    void setCommandStates(bool p_hasSelection, bool p_allSelected);
    void updateToolbarRequest(ZoPDFDocumentSingleView *p_view, bool p_usePoint, const QPointF &p_viewPoint);
    // After a drag or a double click made the selection: hover and cursor at p_point, the
    // committed selection for the marking kinds, the selection toolbar and a repaint.
    void finishSelection(ZoPDFDocumentSingleView *p_view, const QPointF &p_point);
    void resetRecords();
    void repaint(bool p_full);
    // The markup or link colour: the formatting's stroke colour, else the kind's own.
    QColor commitColor(bool p_useKind, int p_kind) const;
    void blackenSelection();
    void createFromSelection(int p_kind, bool p_useKind);

    int type;
    bool variantOn;
    bool overText = false;
    bool dragging = false;
    int dragMode = TextMode;
    ZoPDFTextSelectPoint anchorPoint;
    ZoPDFTextSelectPoint endPoint;
    bool caretShown = false;
    bool blinkOff = false;
    int caretPage = -1;
    double caretPos = -1.0;
    QLineF caretLine;
    QTimer blinkTimer;
};
