// The comment pop-ups of one document view: made page by page on first use, offered the
// single views' mouse events before the active tool, painted over the pages, and edited in
// place by one shared rich-text editor laid over the current pop-up's text area. Edited text
// goes into the PDF 1000 ms after the last key, or at once when another pop-up becomes
// current, and is announced with a change report; the editor's character format is tied to
// the ribbon's comment-text commands.
#pragma once

#include "engine_ext/fpdf_zoannot.h"
#include "pdf/zocursor.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTextCharFormat>
#include <QTextEdit>

class ZoPDFCommentPopup;

class ZoPDFCommentPopupManager : public QObject, public ZoPDFCommentPopupManagerInterface
{
    Q_OBJECT

public:
    // p_documentView owns the manager and outlives it.
    explicit ZoPDFCommentPopupManager(ZoPDFDocumentView *p_documentView);
    ~ZoPDFCommentPopupManager() override;

    // Every document view made from now on gets a pop-up manager; the other parts of the
    // installed creator stay as they are.
    static void install();

    void onSingleViewActivated(ZoPDFDocumentSingleView *p_view) override;
    void onSingleViewDeactivated(ZoPDFDocumentSingleView *p_view) override;
    void singleViewEnterEvent(ZoPDFDocumentSingleView *p_view, QEvent *p_event) override;
    void singleViewMouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void singleViewMousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void singleViewMouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void paintPopups(ZoPDFDocumentSingleView *p_view, QPainter *p_painter) override;
    void onChangeReport(const ZoPDFChangeReport &p_report) override;
    void activatePopup(FPDF_ZOANNOTATION p_popup, int p_page, bool p_open) override;
    void ensurePopupVisible(ZoPDFDocumentSingleView *p_view, FPDF_ZOANNOTATION p_popup, int p_page) override;
    // Selects the characters from p_first up to (not including) p_last.
    void selectText(int p_first, int p_last) override;
    void setTextFontFamily(const QString &p_family) override;
    void setTextFontSize(double p_size) override;
    void setTextFontStyle(int p_style, bool p_on) override;
    void setTextColor(const QColor &p_color) override;
    void updateTextFormatActions() override;

    // The page's pop-ups in paint order (the last lies on top), made on the first request;
    // an empty list for a page the document does not have.
    const QList<ZoPDFCommentPopup *> &popupsOfPage(int p_page);
    // The page's pop-up of that Popup annotation; null when there is none.
    ZoPDFCommentPopup *findPopup(FPDF_ZOANNOTATION p_popup, int p_page);
    ZoPDFCommentPopup *currentPopup() const { return current; }
    ZoPDFDocumentSingleView *hostSingleView() const { return host; }
    // The shared editor; it lies over the current pop-up's text area while that is shown.
    QTextEdit *editor() const { return textEdit; }
    // Whether the current pop-up's text is being edited: the editor shows over it.
    bool isEditing() const;

public slots:
    void onPopupFocusRequested(ZoPDFCommentPopup *p_popup);
    void onPopupRequiredCursorChanged(ZoCursor p_newCursor);
    void onPopupTextEditTextChanged();
    void onPopupTextChangedDelayed(ZoPDFCommentPopup *p_popup);
    void onPopupTextEditCursorPositionChanged();
    void onPopupTextEditCurrentCharFormatChanged(QTextCharFormat p_format);
    // A save must not miss the keys typed within the pause before a commit.
    void commitPendingText();

private:
    // p_commit false drops the old pop-up's pending text instead of writing it.
    void setCurrentPopup(ZoPDFCommentPopup *p_popup, bool p_commit = true);
    void commit(ZoPDFCommentPopup *p_popup);
    void placeEditor();
    void publishTextFormat();
    void applyCharFormat(const QTextCharFormat &p_format);
    void updatePopupCursor(ZoPDFDocumentSingleView *p_view);
    // The single view's events go to the current pop-up first, then to the pop-ups of the
    // visible pages from the top down.
    template <typename Handler>
    void route(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event, Handler p_handler);
    ZoPDFCommentPopup *createPopup(FPDF_DOCUMENT p_document, FPDF_ZOANNOTATION p_popup, FPDF_ZOANNOTATION p_parent,
                                   int p_page);
    void deletePopup(ZoPDFCommentPopup *p_popup);
    // The single views whose geometry the pop-ups keep; a view that goes is forgotten.
    void watchView(ZoPDFDocumentSingleView *p_view);
    void onViewDestroyed(QObject *p_view);
    void deletedAnnotations(const ZoPDFChangeReport &p_report);

    QPointer<ZoPDFDocumentView> documentView;
    QPointer<ZoPDFDocumentSingleView> host;
    QSet<int> builtPages;
    QMap<int, QList<ZoPDFCommentPopup *>> popupsByPage;
    ZoPDFCommentPopup *current = nullptr;
    bool currentPainted = false;
    // Owned; a QPointer because while the editor is a child of a single view, that view
    // would delete it if it went without deactivating first.
    QPointer<QTextEdit> textEdit;
    bool focusPending = false;
    bool settingText = false;
    bool applyingFormat = false;
    bool publishingFormat = false;
    QSet<const QObject *> watchedViews;
};
