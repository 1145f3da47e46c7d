// The form-fill environment of a document shown in a document view: it runs the document,
// page and widget actions as the view opens, scrolls, saves, prints and closes, tints the
// fields, serves the engine's timers, hands the hand tool's input to the engine, and answers
// the engine's callbacks with the view: message and input boxes, printing, page turns,
// actions behind their security questions, form submission and mail.
#pragma once

#include "forms/zopdfdocumentformfield.h"
#include "view/zopdfdocumentviewformfieldinterface.h"
#include "view/zopdfviewchangecauses.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <set>

class QInputEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;
class ZoPDFPage;

class ZoPDFDocumentViewFormField : public ZoPDFDocumentFormField, public ZoPDFDocumentViewFormFieldInterface
{
    Q_OBJECT

public:
    // The tint of the fields: 0xRRGGBB, and its alpha while highlighting is on.
    static constexpr unsigned long HighlightColor = 0xFFA060;
    static constexpr unsigned char HighlightAlpha = 80;
    // app.response answers are cut to this many characters.
    static constexpr int MaxResponseLength = 2048;

    ZoPDFDocumentViewFormField();
    ~ZoPDFDocumentViewFormField() override;

    // p_silent shows no form hint over the view.
    void setDocumentView(ZoPDFDocumentView *p_documentView, bool p_silent) override;
    ZoPDFDocumentView *documentView() const;
    void releaseDocumentView() override;
    void prepareClose(bool p_skip) override;
    bool fieldsHighlighted() const override { return highlighted; }
    void setFieldsHighlighted(bool p_on) override;
    bool isAcroForm() const override { return ZoPDFDocumentFormField::isAcroForm(); }
    bool isXFA() const override { return ZoPDFDocumentFormField::isXFA(); }
    void killFocus(bool p_force) override;

    int currentPageIndex() const { return currentPage; }
    const std::set<int> &visiblePageSet() const { return visiblePages; }
    // Whether an engine callback waits for the user in a local event loop now.
    bool isWaitingForUser() const { return waitDepth > 0; }

    void keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void keyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event) override;
    void mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event) override;
    void wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event) override;

    // The engine's FWL_EVENTFLAG_* bits of an input event and its FWL_VKEY_* code of a key
    // (0 for keys it has no code for).
    static int eventFlags(const QInputEvent *p_event);
    static int virtualKeyCode(const QKeyEvent *p_event);
    // Wheel steps of one axis: 1 to 239 eighths of a degree give one step, 240 two.
    static int wheelSteps(int p_angleDelta);

    // Form operations: the focus goes first, the view is repainted after.
    void resetForm() override;
    bool doResetFormAction(FPDF_ACTION p_action) override;
    bool resetFields(const ZoPDFFormFieldSelection &p_selection) override;
    bool checkRequiredFields() override;
    bool checkListedRequiredFields(const ZoPDFFormFieldSelection &p_selection) override;
    QByteArray exportFormToFDF() override;
    QByteArray exportFieldsToFDF(const ZoPDFFormFieldSelection &p_selection) override;

    int appAlert(const QString &p_message, const QString &p_title, int p_buttonType, int p_iconType) override;
    void appBeep(int p_type) override;
    int appResponse(const QString &p_question, const QString &p_title, const QString &p_defaultText,
                    const QString &p_label, bool p_password, void *p_buffer, int p_length) override;
    int docGetFilePath(void *p_buffer, int p_length) override;
    void docMail(void *p_data, int p_length, bool p_withUI, const QString &p_to, const QString &p_subject,
                 const QString &p_cc, const QString &p_bcc, const QString &p_message) override;
    void docPrint(bool p_withUI, int p_start, int p_end, bool p_silent, bool p_shrinkToFit, bool p_printAsImage,
                  bool p_reverse, bool p_annotations) override;
    void docSubmitForm(void *p_data, int p_length, const QString &p_url) override;
    void docGotoPage(int p_pageNumber) override;
    int fieldBrowse(void *p_buffer, int p_length) override;

    void invalidate(FPDF_PAGE p_page, double p_left, double p_top, double p_right, double p_bottom) override;
    void setCursor(int p_cursorType) override;
    int setTimer(int p_elapseMs, TimerCallback p_callback) override;
    void killTimer(int p_timerId) override;
    FPDF_SYSTEMTIME getLocalTime() override;
    void onChange() override;
    FPDF_PAGE getPage(FPDF_DOCUMENT p_document, int p_pageIndex) override;
    FPDF_PAGE getCurrentPage(FPDF_DOCUMENT p_document) override;
    int getRotation(FPDF_PAGE p_page) override;
    void executeNamedAction(const QString &p_name) override;
    void doURIAction(const QString &p_uri) override;
    void doURIActionWithKeyboardModifier(const QString &p_uri, int p_modifiers) override;
    void doGoToAction(int p_pageIndex, int p_zoomMode, float *p_positions, int p_count) override;
    void executeGoToAction(FPDF_ACTION p_action) override;
    void executeRemoteGoToAction(FPDF_ACTION p_action) override;
    void executeLaunchAction(FPDF_ACTION p_action) override;
    void executeResetFormAction(FPDF_ACTION p_action) override;
    bool isJavaScriptAllowed() override;
    int getCurrentPageIndex(FPDF_DOCUMENT p_document) override;
    void setCurrentPage(FPDF_DOCUMENT p_document, int p_pageIndex) override;
    void gotoURL(FPDF_DOCUMENT p_document, const QString &p_url) override;

protected slots:
    void onBeforeSave() override;
    void onAfterSave() override;
    void onBeforePrint() override;
    void onAfterPrint() override;
    void onSingleView_ViewChanged(ZoPDFDocumentSingleView *p_singleView, bool p_isActiveSingleView,
                                  ZoPDFViewChangeCauses p_causes);
    void onSingleViewActualPageNrChanged(ZoPDFDocumentSingleView *p_singleView, bool p_isActiveSingleView,
                                         int p_previousPageNr, int p_currentPageNr);

protected:
    void timerEvent(QTimerEvent *p_event) override;

private:
    // Marks a local event loop inside an engine callback: no view input and no timer tick
    // reaches the engine meanwhile, and neither pages render nor scripts pump.
    class UserWait;

    void applyHighlight();
    void changeCurrentPage(int p_page, bool p_load);
    void setVisiblePages(const std::set<int> &p_pages);
    void syncHoverState(ZoPDFDocumentSingleView *p_singleView);
    void repaintAllViews();
    // The active single view, when a view is bound.
    ZoPDFDocumentSingleView *activeView() const;
    QWidget *dialogParent() const;
    // Whether input of this single view goes to the engine now.
    bool takesInput(ZoPDFDocumentSingleView *p_singleView, const QEvent *p_event) const;
    // The page under a point of the single view, loaded; null when there is none. p_pagePoint
    // gets the point in the page's PDF user space.
    QSharedPointer<ZoPDFPage> pageUnder(ZoPDFDocumentSingleView *p_singleView, const QPointF &p_viewPoint,
                                        QPointF *p_pagePoint) const;
    // The page keys go to: the focused field's when it is visible, else the one nearest the
    // mouse cursor; -1 for none.
    int keyPage(ZoPDFDocumentSingleView *p_singleView, QKeyEvent *p_pressEvent);
    void handleClipboardKeys(QKeyEvent *p_event, int p_pageIndex);
    void showPropertiesMenu(ZoPDFDocumentSingleView *p_singleView, QMouseEvent *p_event, int p_pageIndex,
                            const QPointF &p_pagePoint);
    // The four action callbacks: p_kind is the engine's action type each one serves.
    void runViewAction(int p_kind, FPDF_ACTION p_action);
    void showWarning(const QString &p_text);
    bool pageBelongsHere(FPDF_DOCUMENT p_document) const;

    QPointer<ZoPDFDocumentView> boundView;
    bool viewBound = false;
    bool viewReleased = false;
    bool highlighted = true;
    int currentPage = -1;
    std::set<int> visiblePages;
    QHash<int, TimerCallback> timers;
    int waitDepth = 0;
};
