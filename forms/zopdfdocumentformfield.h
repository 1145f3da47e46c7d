// The engine's form-fill environment of one document: the two callback records through which
// form scripts and the engine reach the program, each callback leading to one virtual
// operation, and the form operations other parts use (document, page and widget actions,
// resets, required-field checks, FDF export). This base serves a document opened without a
// view: it answers every callback with "nothing done" and lets no script run.
#pragma once

#include "engine/fpdf_formfill.h"
#include "engine/fpdf_view.h"
#include "pdf/zopdfdocumentformfieldinterface.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class ZoPDFDocument;
class ZoPDFFormFieldSelection;

class ZoPDFDocumentFormField : public QObject, public virtual ZoPDFDocumentFormFieldInterface
{
    Q_OBJECT

public:
    // Document actions of runDocumentAction.
    enum DocumentAction
    {
        DocumentScripts = 0,
        DocumentOpen = 1,
        DocumentWillClose = 2,
        DocumentWillSave = 3,
        DocumentDidSave = 4,
        DocumentWillPrint = 5,
        DocumentDidPrint = 6
    };

    ZoPDFDocumentFormField();
    // Ends the engine environment under the engine lock.
    ~ZoPDFDocumentFormField() override;

    void setDocument(ZoPDFDocument *p_document) override;
    ZoPDFDocument *document() const { return boundDocument; }
    FPDF_FORMHANDLE formHandle() const override { return handle; }
    bool isAcroForm() const;
    bool isXFA() const;

    // The engine's form operations; each does nothing (false, empty) without an environment
    // or for an XFA form.
    virtual void resetForm();
    bool doResetFormAction(FPDF_ACTION p_action) override;
    virtual bool resetFields(const ZoPDFFormFieldSelection &p_selection);
    virtual bool checkRequiredFields();
    virtual bool checkListedRequiredFields(const ZoPDFFormFieldSelection &p_selection);
    // FDF is a binary format (names and strings may hold any byte): the bytes as the
    // engine writes them, without its terminating zero.
    virtual QByteArray exportFormToFDF();
    virtual QByteArray exportFieldsToFDF(const ZoPDFFormFieldSelection &p_selection);

    // Operations the callbacks of the JavaScript platform record lead to. Texts arrive
    // decoded; buffers are the engine's, p_length bytes long.
    virtual int appAlert(const QString &p_message, const QString &p_title, int p_buttonType, int p_iconType);
    virtual void appBeep(int p_type);
    virtual int appResponse(const QString &p_question, const QString &p_title, const QString &p_defaultText,
                            const QString &p_label, bool p_password, void *p_buffer, int p_length);
    virtual int docGetFilePath(void *p_buffer, int p_length);
    virtual void docMail(void *p_data, int p_length, bool p_withUI, const QString &p_to, const QString &p_subject,
                         const QString &p_cc, const QString &p_bcc, const QString &p_message);
    virtual void docPrint(bool p_withUI, int p_start, int p_end, bool p_silent, bool p_shrinkToFit,
                          bool p_printAsImage, bool p_reverse, bool p_annotations);
    virtual void docSubmitForm(void *p_data, int p_length, const QString &p_url);
    virtual void docGotoPage(int p_pageNumber);
    virtual int fieldBrowse(void *p_buffer, int p_length);

    // Operations the callbacks of the form-fill record lead to.
    virtual void release();
    virtual void invalidate(FPDF_PAGE p_page, double p_left, double p_top, double p_right, double p_bottom);
    virtual void setCursor(int p_cursorType);
    virtual int setTimer(int p_elapseMs, TimerCallback p_callback);
    virtual void killTimer(int p_timerId);
    virtual FPDF_SYSTEMTIME getLocalTime();
    virtual void onChange();
    virtual FPDF_PAGE getPage(FPDF_DOCUMENT p_document, int p_pageIndex);
    virtual FPDF_PAGE getCurrentPage(FPDF_DOCUMENT p_document);
    virtual int getRotation(FPDF_PAGE p_page);
    virtual void executeNamedAction(const QString &p_name);
    virtual void setTextFieldFocus(FPDF_WIDESTRING p_value, FPDF_DWORD p_length, bool p_isFocus);
    virtual void doURIAction(const QString &p_uri);
    virtual void doURIActionWithKeyboardModifier(const QString &p_uri, int p_modifiers);
    virtual void doGoToAction(int p_pageIndex, int p_zoomMode, float *p_positions, int p_count);
    virtual void executeGoToAction(FPDF_ACTION p_action);
    virtual void executeRemoteGoToAction(FPDF_ACTION p_action);
    virtual void executeLaunchAction(FPDF_ACTION p_action);
    virtual void executeResetFormAction(FPDF_ACTION p_action);
    // No view, no scripts: a document opened only to read pages from must not run code.
    virtual bool isJavaScriptAllowed();
    virtual void onFocusChange(FPDF_ANNOTATION p_annotation, int p_pageIndex);
    virtual void displayCaret(FPDF_PAGE p_page, bool p_visible, double p_left, double p_top, double p_right,
                              double p_bottom);
    virtual int getCurrentPageIndex(FPDF_DOCUMENT p_document);
    virtual void setCurrentPage(FPDF_DOCUMENT p_document, int p_pageIndex);
    virtual void gotoURL(FPDF_DOCUMENT p_document, const QString &p_url);
    virtual void getPageViewRect(FPDF_PAGE p_page, double *p_left, double *p_top, double *p_right, double *p_bottom);
    virtual void pageEvent(int p_pageCount, FPDF_DWORD p_eventType);
    virtual bool popupMenu(FPDF_PAGE p_page, FPDF_WIDGET p_widget, int p_menuFlag, float p_x, float p_y);
    virtual FPDF_FILEHANDLER *openFile(int p_fileFlag, FPDF_WIDESTRING p_url, const char *p_mode);
    virtual void emailTo(FPDF_FILEHANDLER *p_file, FPDF_WIDESTRING p_to, FPDF_WIDESTRING p_subject,
                         FPDF_WIDESTRING p_cc, FPDF_WIDESTRING p_bcc, FPDF_WIDESTRING p_message);
    virtual void uploadTo(FPDF_FILEHANDLER *p_file, int p_fileFlag, FPDF_WIDESTRING p_uploadTo);
    virtual int getPlatform(void *p_buffer, int p_length);
    virtual int getLanguage(void *p_buffer, int p_length);
    virtual FPDF_FILEHANDLER *downloadFromURL(FPDF_WIDESTRING p_url);
    virtual bool postRequestURL(FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data, FPDF_WIDESTRING p_contentType,
                                FPDF_WIDESTRING p_encode, FPDF_WIDESTRING p_header, FPDF_BSTR *p_response);
    virtual bool putRequestURL(FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data, FPDF_WIDESTRING p_encode);

    // The engine's text (UTF-16LE with a terminator) decoded; empty for null.
    static QString fromEngineText(FPDF_WIDESTRING p_text);
    // Copies the first min(size, p_length) bytes of p_bytes into the buffer when both are
    // above 0 and it is not null; returns the full size.
    static int copyOut(const QByteArray &p_bytes, void *p_buffer, int p_length);

protected slots:
    virtual void onAfterPageLoaded(int p_pageIdx);
    virtual void onBeforePageClose(int p_pageIdx);
    virtual void onBeforeSave();
    virtual void onAfterSave();
    virtual void onBeforePrint();
    virtual void onAfterPrint();

protected:
    // Called at the end of setDocument.
    virtual void onEnvironmentReady();
    virtual void runDocumentAction(int p_type);
    // 0 page opened, 1 page closed.
    virtual void runPageAction(int p_type, FPDF_PAGE p_page);
    // FPDF_ZOWIDGET_AACTION_*: the action of every widget of the page, in `Annots` order.
    virtual void runWidgetPageActions(int p_type, int p_pageIndex);

    // Whether the engine form serves actions and input: an environment on a form that is
    // not XFA.
    bool isInteractive() const { return handle && !xfa; }

private:
    // The engine reaches the owner through the pointer stored right behind each record.
    struct JsPlatformRecord
    {
        IPDF_JSPLATFORM record;
        ZoPDFDocumentFormField *owner;
    };
    struct FormFillRecord
    {
        FPDF_FORMFILLINFO record;
        ZoPDFDocumentFormField *owner;
    };
    friend struct ZoPDFFormFillCallbacks;

    void fillRecords();

    ZoPDFDocument *boundDocument = nullptr;
    JsPlatformRecord jsPlatform;
    FormFillRecord formFillInfo;
    FPDF_FORMHANDLE handle = nullptr;
    bool xfa = false;
};
