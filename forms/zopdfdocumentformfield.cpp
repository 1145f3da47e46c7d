// The form-fill environment of a document and the callbacks that lead into it.
#include "forms/zopdfdocumentformfield.h"

#include "engine_ext/fpdf_zoform.h"
#include "forms/zopdfformfieldselection.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSharedPointer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A text longer than this from the engine is cut: no message or address is that long, and
// a missing terminator must not make the scan run on.
constexpr int MaxEngineTextUnits = 1 << 22;

// The locker is returned by value, so the caller must keep it in a named variable; an unnamed one
// would unlock at the end of its own statement. Methods that hold it call others that lock again,
// as setDocument does with isXFA, so the engine mutex has to be recursive or the thread would
// block itself.
QMutexLocker lockEngine()
{
    return QMutexLocker(ZoPDFLibrary::instance()->engineMutex());
}

// The selection's arguments of the engine's field-list operations.
struct FieldListArguments
{
    // Turns a selection into the flat arguments the engine takes. Without a field list the
    // defaults stay: useList false, exclude false, a null pointer and count 0.
    explicit FieldListArguments(const ZoPDFFormFieldSelection &p_selection)
    {
        if (!p_selection.hasFieldList())
            return;
        // Set before the fields are read, so a list with no fields still counts as a list: the
        // engine then gets useList true with a null pointer and count 0, which differs from no
        // list at all.
        useList = true;
        exclude = p_selection.exclude();
        for (int i = 0; i < p_selection.fieldCount(); ++i)
            fields.push_back(p_selection.field(i));
    }
    // An empty vector may return a pointer that is not null, so the empty case is spelled out. The
    // pointer belongs to this struct, which must therefore outlive the engine call; the callers
    // keep it as a local variable.
    FPDF_ZOACROFORMFIELD *data() { return fields.empty() ? nullptr : fields.data(); }
    int count() const { return int(fields.size()); }

    // Tells the engine whether exclude and the fields count at all.
    bool useList = false;
    bool exclude = false;
    std::vector<FPDF_ZOACROFORMFIELD> fields;
};

// Runs an export twice, first for the size and then for the bytes. If the engine reports 101
// bytes, the buffer gets 101, the second call must report 101 again, and without the closing zero
// 100 bytes are returned. The callers hold the engine lock across both calls, so no other thread
// that takes it can change the form in between. An empty result stands for nothing to export as
// well as for a failure.
QByteArray exportedBytes(const std::function<unsigned long(char *, unsigned long)> &p_export)
{
    // A null buffer of length 0 asks for the size alone.
    const unsigned long size = p_export(nullptr, 0);
    // Nothing, or more than a byte array can hold.
    if (size == 0 || size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return QByteArray();
    QByteArray bytes(int(size), '\0');
    // A different size on the second call means the buffer does not hold one whole export, so
    // nothing is returned rather than a part of it.
    if (p_export(bytes.data(), size) != size)
        return QByteArray();
    // The terminator the engine adds is not part of the FDF.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

} // namespace

// One free function per callback member: it finds the owner behind the record and calls
// its operation; without a record or owner it answers "nothing done".
struct ZoPDFFormFillCallbacks
{
    using Self = ZoPDFDocumentFormField;

    // The engine hands back the address of the plain record it was given, and the cast goes from
    // there to the struct around it. This holds only while record is the first member of
    // JsPlatformRecord; a member placed before it would make owner read from the wrong place.
    static Self *owner(IPDF_JSPLATFORM *p_record)
    {
        return p_record ? reinterpret_cast<Self::JsPlatformRecord *>(p_record)->owner : nullptr;
    }
    // The same step for the form-fill record, with the same condition on FormFillRecord. The
    // overload is chosen by the pointer's type, so the callbacks below look alike for both
    // records.
    static Self *owner(FPDF_FORMFILLINFO *p_record)
    {
        return p_record ? reinterpret_cast<Self::FormFillRecord *>(p_record)->owner : nullptr;
    }

    // The engine's texts become QString copies here, so an implementation may keep them after the
    // callback has returned. The result goes back to the engine unchanged.
    static int appAlert(IPDF_JSPLATFORM *p_this, FPDF_WIDESTRING p_message, FPDF_WIDESTRING p_title, int p_button,
                        int p_icon)
    {
        Self *self = owner(p_this);
        return self ? self->appAlert(Self::fromEngineText(p_message), Self::fromEngineText(p_title), p_button, p_icon)
                    : 0;
    }
    static void appBeep(IPDF_JSPLATFORM *p_this, int p_type)
    {
        if (Self *self = owner(p_this))
            self->appBeep(p_type);
    }
    // The buffer is passed on raw with its length: the implementation writes the answer there
    // itself and must keep within p_length. The engine's integer flag becomes a bool by comparison
    // with 0, so any value other than 0 counts as true.
    static int appResponse(IPDF_JSPLATFORM *p_this, FPDF_WIDESTRING p_question, FPDF_WIDESTRING p_title,
                           FPDF_WIDESTRING p_default, FPDF_WIDESTRING p_label, FPDF_BOOL p_password, void *p_buffer,
                           int p_length)
    {
        Self *self = owner(p_this);
        return self ? self->appResponse(Self::fromEngineText(p_question), Self::fromEngineText(p_title),
                                        Self::fromEngineText(p_default), Self::fromEngineText(p_label),
                                        p_password != 0, p_buffer, p_length)
                    : 0;
    }
    static int docGetFilePath(IPDF_JSPLATFORM *p_this, void *p_buffer, int p_length)
    {
        Self *self = owner(p_this);
        return self ? self->docGetFilePath(p_buffer, p_length) : 0;
    }
    // The five texts are converted, but p_data stays a bare pointer with p_length; an
    // implementation that needs the data after this call has to copy it.
    static void docMail(IPDF_JSPLATFORM *p_this, void *p_data, int p_length, FPDF_BOOL p_withUI, FPDF_WIDESTRING p_to,
                        FPDF_WIDESTRING p_subject, FPDF_WIDESTRING p_cc, FPDF_WIDESTRING p_bcc,
                        FPDF_WIDESTRING p_message)
    {
        if (Self *self = owner(p_this))
            self->docMail(p_data, p_length, p_withUI != 0, Self::fromEngineText(p_to), Self::fromEngineText(p_subject),
                          Self::fromEngineText(p_cc), Self::fromEngineText(p_bcc), Self::fromEngineText(p_message));
    }
    static void docPrint(IPDF_JSPLATFORM *p_this, FPDF_BOOL p_withUI, int p_start, int p_end, FPDF_BOOL p_silent,
                         FPDF_BOOL p_shrink, FPDF_BOOL p_asImage, FPDF_BOOL p_reverse, FPDF_BOOL p_annotations)
    {
        if (Self *self = owner(p_this))
            self->docPrint(p_withUI != 0, p_start, p_end, p_silent != 0, p_shrink != 0, p_asImage != 0, p_reverse != 0,
                           p_annotations != 0);
    }
    static void docSubmitForm(IPDF_JSPLATFORM *p_this, void *p_data, int p_length, FPDF_WIDESTRING p_url)
    {
        if (Self *self = owner(p_this))
            self->docSubmitForm(p_data, p_length, Self::fromEngineText(p_url));
    }
    static void docGotoPage(IPDF_JSPLATFORM *p_this, int p_page)
    {
        if (Self *self = owner(p_this))
            self->docGotoPage(p_page);
    }
    static int fieldBrowse(IPDF_JSPLATFORM *p_this, void *p_buffer, int p_length)
    {
        Self *self = owner(p_this);
        return self ? self->fieldBrowse(p_buffer, p_length) : 0;
    }

    static void release(FPDF_FORMFILLINFO *p_this)
    {
        if (Self *self = owner(p_this))
            self->release();
    }
    static void invalidate(FPDF_FORMFILLINFO *p_this, FPDF_PAGE p_page, double p_left, double p_top, double p_right,
                           double p_bottom)
    {
        if (Self *self = owner(p_this))
            self->invalidate(p_page, p_left, p_top, p_right, p_bottom);
    }
    static void setCursor(FPDF_FORMFILLINFO *p_this, int p_type)
    {
        if (Self *self = owner(p_this))
            self->setCursor(p_type);
    }
    // The callback pointer is passed on as it came, and the number returned is what the engine
    // later gives to killTimer. Without an owner the answer is 0 and p_callback is not kept.
    static int setTimer(FPDF_FORMFILLINFO *p_this, int p_elapse, TimerCallback p_callback)
    {
        Self *self = owner(p_this);
        return self ? self->setTimer(p_elapse, p_callback) : 0;
    }
    static void killTimer(FPDF_FORMFILLINFO *p_this, int p_id)
    {
        if (Self *self = owner(p_this))
            self->killTimer(p_id);
    }
    // Returns a structure by value, so without an owner the engine still gets defined contents:
    // every member is zero.
    static FPDF_SYSTEMTIME getLocalTime(FPDF_FORMFILLINFO *p_this)
    {
        Self *self = owner(p_this);
        return self ? self->getLocalTime() : FPDF_SYSTEMTIME{};
    }
    static void onChange(FPDF_FORMFILLINFO *p_this)
    {
        if (Self *self = owner(p_this))
            self->onChange();
    }
    static FPDF_PAGE getPage(FPDF_FORMFILLINFO *p_this, FPDF_DOCUMENT p_document, int p_index)
    {
        Self *self = owner(p_this);
        return self ? self->getPage(p_document, p_index) : nullptr;
    }
    static FPDF_PAGE getCurrentPage(FPDF_FORMFILLINFO *p_this, FPDF_DOCUMENT p_document)
    {
        Self *self = owner(p_this);
        return self ? self->getCurrentPage(p_document) : nullptr;
    }
    static int getRotation(FPDF_FORMFILLINFO *p_this, FPDF_PAGE p_page)
    {
        Self *self = owner(p_this);
        return self ? self->getRotation(p_page) : 0;
    }
    // The name arrives as bytes and is read as UTF-8; a null pointer becomes a null string, so
    // implementations deal with QString alone.
    static void executeNamedAction(FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_name)
    {
        if (Self *self = owner(p_this))
            self->executeNamedAction(p_name ? QString::fromUtf8(p_name) : QString());
    }
    // The text is not converted here. It comes with its own length, which the implementation gets
    // along with the raw pointer, so nothing needs to be scanned for a terminator.
    static void setTextFieldFocus(FPDF_FORMFILLINFO *p_this, FPDF_WIDESTRING p_value, FPDF_DWORD p_length,
                                  FPDF_BOOL p_focus)
    {
        if (Self *self = owner(p_this))
            self->setTextFieldFocus(p_value, p_length, p_focus != 0);
    }
    static void doURIAction(FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_uri)
    {
        if (Self *self = owner(p_this))
            self->doURIAction(p_uri ? QString::fromUtf8(p_uri) : QString());
    }
    static void doGoToAction(FPDF_FORMFILLINFO *p_this, int p_page, int p_zoom, float *p_positions, int p_count)
    {
        if (Self *self = owner(p_this))
            self->doGoToAction(p_page, p_zoom, p_positions, p_count);
    }
    static void executeGoToAction(FPDF_FORMFILLINFO *p_this, FPDF_ACTION p_action)
    {
        if (Self *self = owner(p_this))
            self->executeGoToAction(p_action);
    }
    static void executeRemoteGoToAction(FPDF_FORMFILLINFO *p_this, FPDF_ACTION p_action)
    {
        if (Self *self = owner(p_this))
            self->executeRemoteGoToAction(p_action);
    }
    static void executeLaunchAction(FPDF_FORMFILLINFO *p_this, FPDF_ACTION p_action)
    {
        if (Self *self = owner(p_this))
            self->executeLaunchAction(p_action);
    }
    static void executeResetFormAction(FPDF_FORMFILLINFO *p_this, FPDF_ACTION p_action)
    {
        if (Self *self = owner(p_this))
            self->executeResetFormAction(p_action);
    }
    // Without an owner the engine is told no, so no script is allowed while the environment is
    // being created or ended. Otherwise the owner's answer decides.
    static int isJavaScriptAllowed(FPDF_FORMFILLINFO *p_this)
    {
        Self *self = owner(p_this);
        return self && self->isJavaScriptAllowed() ? 1 : 0;
    }
    static void displayCaret(FPDF_FORMFILLINFO *p_this, FPDF_PAGE p_page, FPDF_BOOL p_visible, double p_left,
                             double p_top, double p_right, double p_bottom)
    {
        if (Self *self = owner(p_this))
            self->displayCaret(p_page, p_visible != 0, p_left, p_top, p_right, p_bottom);
    }
    static int getCurrentPageIndex(FPDF_FORMFILLINFO *p_this, FPDF_DOCUMENT p_document)
    {
        Self *self = owner(p_this);
        return self ? self->getCurrentPageIndex(p_document) : 0;
    }
    static void setCurrentPage(FPDF_FORMFILLINFO *p_this, FPDF_DOCUMENT p_document, int p_index)
    {
        if (Self *self = owner(p_this))
            self->setCurrentPage(p_document, p_index);
    }
    static void gotoURL(FPDF_FORMFILLINFO *p_this, FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_url)
    {
        if (Self *self = owner(p_this))
            self->gotoURL(p_document, Self::fromEngineText(p_url));
    }
    // The four pointers are the engine's own output variables. Without an owner they are not
    // written, so they keep whatever the engine put there.
    static void getPageViewRect(FPDF_FORMFILLINFO *p_this, FPDF_PAGE p_page, double *p_left, double *p_top,
                                double *p_right, double *p_bottom)
    {
        if (Self *self = owner(p_this))
            self->getPageViewRect(p_page, p_left, p_top, p_right, p_bottom);
    }
    static void pageEvent(FPDF_FORMFILLINFO *p_this, int p_count, FPDF_DWORD p_type)
    {
        if (Self *self = owner(p_this))
            self->pageEvent(p_count, p_type);
    }
    static FPDF_BOOL popupMenu(FPDF_FORMFILLINFO *p_this, FPDF_PAGE p_page, FPDF_WIDGET p_widget, int p_flag,
                               float p_x, float p_y)
    {
        Self *self = owner(p_this);
        return self && self->popupMenu(p_page, p_widget, p_flag, p_x, p_y) ? 1 : 0;
    }
    // Here and in the file, mail and request callbacks below, the engine's wide texts are passed
    // on unconverted; an implementation can use fromEngineText for them. The handler returned goes
    // straight to the engine.
    static FPDF_FILEHANDLER *openFile(FPDF_FORMFILLINFO *p_this, int p_flag, FPDF_WIDESTRING p_url,
                                      const char *p_mode)
    {
        Self *self = owner(p_this);
        return self ? self->openFile(p_flag, p_url, p_mode) : nullptr;
    }
    static void emailTo(FPDF_FORMFILLINFO *p_this, FPDF_FILEHANDLER *p_file, FPDF_WIDESTRING p_to,
                        FPDF_WIDESTRING p_subject, FPDF_WIDESTRING p_cc, FPDF_WIDESTRING p_bcc,
                        FPDF_WIDESTRING p_message)
    {
        if (Self *self = owner(p_this))
            self->emailTo(p_file, p_to, p_subject, p_cc, p_bcc, p_message);
    }
    static void uploadTo(FPDF_FORMFILLINFO *p_this, FPDF_FILEHANDLER *p_file, int p_flag, FPDF_WIDESTRING p_to)
    {
        if (Self *self = owner(p_this))
            self->uploadTo(p_file, p_flag, p_to);
    }
    static int getPlatform(FPDF_FORMFILLINFO *p_this, void *p_buffer, int p_length)
    {
        Self *self = owner(p_this);
        return self ? self->getPlatform(p_buffer, p_length) : 0;
    }
    static int getLanguage(FPDF_FORMFILLINFO *p_this, void *p_buffer, int p_length)
    {
        Self *self = owner(p_this);
        return self ? self->getLanguage(p_buffer, p_length) : 0;
    }
    static FPDF_FILEHANDLER *downloadFromURL(FPDF_FORMFILLINFO *p_this, FPDF_WIDESTRING p_url)
    {
        Self *self = owner(p_this);
        return self ? self->downloadFromURL(p_url) : nullptr;
    }
    // The FPDF_BOOL result is reduced to 1 or 0, and p_response is the implementation's to fill.
    // Without an owner it stays untouched and the answer is 0.
    static FPDF_BOOL postRequestURL(FPDF_FORMFILLINFO *p_this, FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data,
                                    FPDF_WIDESTRING p_type, FPDF_WIDESTRING p_encode, FPDF_WIDESTRING p_header,
                                    FPDF_BSTR *p_response)
    {
        Self *self = owner(p_this);
        return self && self->postRequestURL(p_url, p_data, p_type, p_encode, p_header, p_response) ? 1 : 0;
    }
    static FPDF_BOOL putRequestURL(FPDF_FORMFILLINFO *p_this, FPDF_WIDESTRING p_url, FPDF_WIDESTRING p_data,
                                   FPDF_WIDESTRING p_encode)
    {
        Self *self = owner(p_this);
        return self && self->putRequestURL(p_url, p_data, p_encode) ? 1 : 0;
    }
    static void onFocusChange(FPDF_FORMFILLINFO *p_this, FPDF_ANNOTATION p_annotation, int p_page)
    {
        if (Self *self = owner(p_this))
            self->onFocusChange(p_annotation, p_page);
    }
    // Separate from doURIAction above: the key modifiers come with the address, and the engine
    // calls one or the other, so a subclass that follows links has to handle both.
    static void doURIActionWithKeyboardModifier(FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_uri, int p_modifiers)
    {
        if (Self *self = owner(p_this))
            self->doURIActionWithKeyboardModifier(p_uri ? QString::fromUtf8(p_uri) : QString(), p_modifiers);
    }
};

// Both records start as all zero bytes, so before setDocument they hold no callback and no owner.
ZoPDFDocumentFormField::ZoPDFDocumentFormField()
{
    std::memset(static_cast<void *>(&jsPlatform), 0, sizeof(jsPlatform));
    std::memset(static_cast<void *>(&formFillInfo), 0, sizeof(formFillInfo));
}

ZoPDFDocumentFormField::~ZoPDFDocumentFormField()
{
    // The subclass is gone already: callbacks made while the environment ends find no owner.
    jsPlatform.owner = nullptr;
    formFillInfo.owner = nullptr;
    auto locker = lockEngine();
    // The engine has kept the address of formFillInfo.record since the environment was created and
    // may still call through it while ending. The exit therefore has to happen here, while the
    // records still exist, and after the owners have been cleared.
    if (handle)
        FPDFDOC_ExitFormFillEnvironment(handle);
    handle = nullptr;
}

// Binds a document and builds its form-fill environment. A null document, one that did not load,
// or a second call while one is bound is ignored without a message. The order of the steps
// matters: isXFA needs the bound document, fillRecords needs xfa, the engine needs the filled
// record, and the owners come last.
void ZoPDFDocumentFormField::setDocument(ZoPDFDocument *p_document)
{
    if (boundDocument || !p_document || p_document->loadStatus() != ZoPDFDocument::LoadOk)
        return;
    auto locker = lockEngine();
    // Must be set before isXFA is called below, which answers false as long as no document is
    // bound.
    boundDocument = p_document;
    // Connected before the environment exists; the page slots test handle themselves and do
    // nothing until it is there.
    connect(p_document, &ZoPDFDocument::sAfterPageLoaded, this, &ZoPDFDocumentFormField::onAfterPageLoaded);
    connect(p_document, &ZoPDFDocument::sBeforePageClose, this, &ZoPDFDocumentFormField::onBeforePageClose);
    connect(p_document, &ZoPDFDocument::sBeforeSave, this, &ZoPDFDocumentFormField::onBeforeSave);
    connect(p_document, &ZoPDFDocument::sAfterSave, this, &ZoPDFDocumentFormField::onAfterSave);
    connect(p_document, &ZoPDFDocument::sBeforePrint, this, &ZoPDFDocumentFormField::onBeforePrint);
    connect(p_document, &ZoPDFDocument::sAfterPrint, this, &ZoPDFDocumentFormField::onAfterPrint);
    // Stored now because fillRecords reads it to decide whether the engine gets any callbacks.
    xfa = isXFA();
    fillRecords();
    // The engine keeps this address, not a copy, so the record must stay in place until the
    // destructor ends the environment. Callbacks made during this call find no owner yet and get
    // the empty answers.
    handle = FPDFDOC_InitFormFillEnvironment(p_document->engineDocument(), &formFillInfo.record);
    // Has to follow fillRecords, which clears the whole record and the owner with it.
    jsPlatform.owner = this;
    formFillInfo.owner = this;
    // Called without a test of handle, so an implementation has to check that the environment was
    // really created before it uses it.
    onEnvironmentReady();
}

// Starts from zero on every call, so whatever is not assigned below stays null. For an XFA form
// that means all callbacks: just the versions, xfa_disabled and the links between the two records
// are set.
void ZoPDFDocumentFormField::fillRecords()
{
    using C = ZoPDFFormFillCallbacks;
    std::memset(static_cast<void *>(&jsPlatform), 0, sizeof(jsPlatform));
    std::memset(static_cast<void *>(&formFillInfo), 0, sizeof(formFillInfo));
    IPDF_JSPLATFORM &js = jsPlatform.record;
    js.version = 3;
    // The two records point at each other, so they have to live equally long; as members of the
    // same object they do.
    js.m_pFormfillinfo = &formFillInfo.record;
    FPDF_FORMFILLINFO &info = formFillInfo.record;
    // The engine reads the later members of the record, such as FFI_OpenFile or
    // FFI_PostRequestURL, only from version 2 on.
    info.version = 2;
    info.m_pJsPlatform = &js;
    info.xfa_disabled = 0;
    // An XFA form is shown and printed only: the engine gets no way to reach the program.
    if (xfa)
        return;
    // Each member gets the function that looks up the owner, never a method directly, because the
    // engine's C interface has no room for an object pointer other than the record.
    js.app_alert = &C::appAlert;
    js.app_beep = &C::appBeep;
    js.app_response = &C::appResponse;
    js.Doc_getFilePath = &C::docGetFilePath;
    js.Doc_mail = &C::docMail;
    js.Doc_print = &C::docPrint;
    js.Doc_submitForm = &C::docSubmitForm;
    js.Doc_gotoPage = &C::docGotoPage;
    js.Field_browse = &C::fieldBrowse;

    info.Release = &C::release;
    info.FFI_Invalidate = &C::invalidate;
    info.FFI_SetCursor = &C::setCursor;
    info.FFI_SetTimer = &C::setTimer;
    info.FFI_KillTimer = &C::killTimer;
    info.FFI_GetLocalTime = &C::getLocalTime;
    info.FFI_OnChange = &C::onChange;
    info.FFI_GetPage = &C::getPage;
    info.FFI_GetCurrentPage = &C::getCurrentPage;
    info.FFI_GetRotation = &C::getRotation;
    info.FFI_ExecuteNamedAction = &C::executeNamedAction;
    info.FFI_SetTextFieldFocus = &C::setTextFieldFocus;
    info.FFI_DoURIAction = &C::doURIAction;
    info.FFI_DoGoToAction = &C::doGoToAction;
    info.FFI_ExecuteGoToAction = &C::executeGoToAction;
    info.FFI_ExecuteRemoteGoToAction = &C::executeRemoteGoToAction;
    info.FFI_ExecuteLaunchAction = &C::executeLaunchAction;
    info.FFI_ExecuteResetFormAction = &C::executeResetFormAction;
    info.FFI_IsJavaScriptAllowed = &C::isJavaScriptAllowed;
    info.FFI_DisplayCaret = &C::displayCaret;
    info.FFI_GetCurrentPageIndex = &C::getCurrentPageIndex;
    info.FFI_SetCurrentPage = &C::setCurrentPage;
    info.FFI_GotoURL = &C::gotoURL;
    info.FFI_GetPageViewRect = &C::getPageViewRect;
    info.FFI_PageEvent = &C::pageEvent;
    info.FFI_PopupMenu = &C::popupMenu;
    info.FFI_OpenFile = &C::openFile;
    info.FFI_EmailTo = &C::emailTo;
    info.FFI_UploadTo = &C::uploadTo;
    info.FFI_GetPlatform = &C::getPlatform;
    info.FFI_GetLanguage = &C::getLanguage;
    info.FFI_DownloadFromURL = &C::downloadFromURL;
    info.FFI_PostRequestURL = &C::postRequestURL;
    info.FFI_PutRequestURL = &C::putRequestURL;
    info.FFI_OnFocusChange = &C::onFocusChange;
    info.FFI_DoURIActionWithKeyboardModifier = &C::doURIActionWithKeyboardModifier;
}

// Asks the engine each time rather than keeping the answer. Without a document it is false, so
// false here does not mean that the form is of the XFA kind.
bool ZoPDFDocumentFormField::isAcroForm() const
{
    auto locker = lockEngine();
    return boundDocument && FPDF_GetFormType(boundDocument->engineDocument()) == FORMTYPE_ACRO_FORM;
}

// Both XFA kinds count, full and foreground. setDocument calls this with the engine lock already
// held.
bool ZoPDFDocumentFormField::isXFA() const
{
    auto locker = lockEngine();
    if (!boundDocument)
        return false;
    const int type = FPDF_GetFormType(boundDocument->engineDocument());
    return type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND;
}

// A hook for subclasses, reached as the last step of setDocument with the owners already set; from
// then on callbacks reach the object.
void ZoPDFDocumentFormField::onEnvironmentReady()
{
}

// Runs the document's own scripts or one of its event actions. The save and print slots of this
// class are empty and do not call it, so a subclass has to choose the moment. The interactive test
// is made under the lock, as in the operations below, and a value outside the listed ones does
// nothing.
void ZoPDFDocumentFormField::runDocumentAction(int p_type)
{
    auto locker = lockEngine();
    if (!isInteractive())
        return;
    switch (p_type) {
    case DocumentScripts:
        FORM_DoDocumentJSAction(handle);
        break;
    case DocumentOpen:
        FORM_DoDocumentOpenAction(handle);
        break;
    case DocumentWillClose:
        // This and the cases below share one engine call and differ in the event flag:
        // DocumentDidSave, for example, becomes FPDFDOC_AACTION_DS.
        FORM_DoDocumentAAction(handle, FPDFDOC_AACTION_WC);
        break;
    case DocumentWillSave:
        FORM_DoDocumentAAction(handle, FPDFDOC_AACTION_WS);
        break;
    case DocumentDidSave:
        FORM_DoDocumentAAction(handle, FPDFDOC_AACTION_DS);
        break;
    case DocumentWillPrint:
        FORM_DoDocumentAAction(handle, FPDFDOC_AACTION_WP);
        break;
    case DocumentDidPrint:
        FORM_DoDocumentAAction(handle, FPDFDOC_AACTION_DP);
        break;
    default:
        break;
    }
}

// Here p_type is already the engine's own value. Anything but open and close is refused, as is a
// null page.
void ZoPDFDocumentFormField::runPageAction(int p_type, FPDF_PAGE p_page)
{
    auto locker = lockEngine();
    if (!isInteractive() || !p_page || (p_type != FPDFPAGE_AACTION_OPEN && p_type != FPDFPAGE_AACTION_CLOSE))
        return;
    FORM_DoPageAAction(p_page, handle, p_type);
}

// Runs one event for every widget the engine lists on a page. The first call, with a null array,
// gives the count and the second fills the array. p_type goes to the engine as given.
void ZoPDFDocumentFormField::runWidgetPageActions(int p_type, int p_pageIndex)
{
    auto locker = lockEngine();
    if (!isInteractive() || !boundDocument)
        return;
    FPDF_DOCUMENT engineDocument = boundDocument->engineDocument();
    const int count = FPDFZoAcroFormField_GetPageWidgets(engineDocument, p_pageIndex, nullptr, 0);
    if (count <= 0)
        return;
    std::vector<FPDF_ZOACROFORMFIELD> widgets(size_t(count), nullptr);
    const int fetched = FPDFZoAcroFormField_GetPageWidgets(engineDocument, p_pageIndex, widgets.data(), count);
    // The smaller number wins, so neither unfilled entries nor places past the array are touched:
    // with room for 3 and 2 fetched, 2 actions run; with 5 reported, 3 run; a negative result runs
    // none.
    for (int i = 0; i < std::min(count, fetched); ++i)
        FORM_DoWidgetPageAAction(handle, widgets[size_t(i)], p_type);
}

// Tells the form environment about a page once it is loaded; PDFium needs this before the page's
// fields can be worked with. It tests handle and not isInteractive, since the notice belongs to
// the environment itself.
void ZoPDFDocumentFormField::onAfterPageLoaded(int p_pageIdx)
{
    auto locker = lockEngine();
    if (p_pageIdx < 0 || !boundDocument || !handle)
        return;
    // The strong reference keeps the page object alive until the engine call is over. If the page
    // is already gone it is null and nothing happens.
    const QSharedPointer<ZoPDFPage> page = boundDocument->getPage(p_pageIdx, false).toStrongRef();
    if (page && page->status() == 0 && page->enginePage())
        FORM_OnAfterLoadPage(page->enginePage(), handle);
}

// The counterpart of onAfterPageLoaded. It has to run while the engine's page is still open, which
// is why it is tied to the signal sent before closing.
void ZoPDFDocumentFormField::onBeforePageClose(int p_pageIdx)
{
    auto locker = lockEngine();
    if (p_pageIdx < 0 || !boundDocument || !handle)
        return;
    const QSharedPointer<ZoPDFPage> page = boundDocument->getPage(p_pageIdx, false).toStrongRef();
    if (page && page->status() == 0 && page->enginePage())
        FORM_OnBeforeClosePage(page->enginePage(), handle);
}

// This and the three slots below are connected in setDocument but do nothing here; a subclass can
// run the matching document actions from them.
void ZoPDFDocumentFormField::onBeforeSave()
{
}

void ZoPDFDocumentFormField::onAfterSave()
{
}

void ZoPDFDocumentFormField::onBeforePrint()
{
}

void ZoPDFDocumentFormField::onAfterPrint()
{
}

// Resets the whole form and reports nothing, so a caller cannot tell a reset from a form that was
// not interactive.
void ZoPDFDocumentFormField::resetForm()
{
    auto locker = lockEngine();
    if (isInteractive())
        FORM_ResetForm(handle);
}

// Lets the engine carry out a reset action from the document. The executeResetFormAction callback
// of this class does not call it; a subclass that wants such actions to work has to pass the
// action on.
bool ZoPDFDocumentFormField::doResetFormAction(FPDF_ACTION p_action)
{
    auto locker = lockEngine();
    return isInteractive() && FORM_DoResetFormAction(handle, p_action) != 0;
}

// Resets the fields of the selection, or leaves the choice to the engine when the selection has no
// list. False can mean a form that is not interactive or a refusal by the engine.
bool ZoPDFDocumentFormField::resetFields(const ZoPDFFormFieldSelection &p_selection)
{
    auto locker = lockEngine();
    if (!isInteractive())
        return false;
    FieldListArguments list(p_selection);
    return FORM_ResetFields(handle, list.useList, list.exclude, list.data(), list.count()) != 0;
}

// False has two meanings: the engine's check did not pass, or there is no interactive form to
// check. A caller that must tell them apart has to ask isInteractive first.
bool ZoPDFDocumentFormField::checkRequiredFields()
{
    auto locker = lockEngine();
    return isInteractive() && FORM_CheckRequiredFields(handle) != 0;
}

bool ZoPDFDocumentFormField::checkListedRequiredFields(const ZoPDFFormFieldSelection &p_selection)
{
    auto locker = lockEngine();
    if (!isInteractive())
        return false;
    FieldListArguments list(p_selection);
    return FORM_CheckListedRequiredFields(handle, list.useList, list.exclude, list.data(), list.count()) != 0;
}

// The lock is held over both passes of exportedBytes, so the size and the bytes describe the same
// state of the form. An empty array is the answer for a form that is not interactive.
QByteArray ZoPDFDocumentFormField::exportFormToFDF()
{
    auto locker = lockEngine();
    if (!isInteractive())
        return QByteArray();
    return exportedBytes([this](char *p_buffer, unsigned long p_length) {
        return FORM_ExportFormToFDF(handle, p_buffer, p_length);
    });
}

QByteArray ZoPDFDocumentFormField::exportFieldsToFDF(const ZoPDFFormFieldSelection &p_selection)
{
    auto locker = lockEngine();
    if (!isInteractive())
        return QByteArray();
    FieldListArguments list(p_selection);
    // The list is captured by reference, which is enough because exportedBytes calls the function
    // before it returns. Both passes thus see the same array.
    return exportedBytes([this, &list](char *p_buffer, unsigned long p_length) {
        return FORM_ExportFieldsToFDF(handle, p_buffer, p_length, list.useList, list.exclude, list.data(),
                                      list.count());
    });
}

// From here on come the plain answers of the base class: 0, false, null or nothing, the same as a
// callback without an owner gives. A subclass replaces those it supports.
int ZoPDFDocumentFormField::appAlert(const QString &, const QString &, int, int)
{
    return 0;
}

void ZoPDFDocumentFormField::appBeep(int)
{
}

// The buffer stays unwritten, and the 0 says that it holds no answer.
int ZoPDFDocumentFormField::appResponse(const QString &, const QString &, const QString &, const QString &, bool,
                                        void *, int)
{
    return 0;
}

int ZoPDFDocumentFormField::docGetFilePath(void *, int)
{
    return 0;
}

void ZoPDFDocumentFormField::docMail(void *, int, bool, const QString &, const QString &, const QString &,
                                     const QString &, const QString &)
{
}

void ZoPDFDocumentFormField::docPrint(bool, int, int, bool, bool, bool, bool, bool)
{
}

void ZoPDFDocumentFormField::docSubmitForm(void *, int, const QString &)
{
}

void ZoPDFDocumentFormField::docGotoPage(int)
{
}

int ZoPDFDocumentFormField::fieldBrowse(void *, int)
{
    return 0;
}

void ZoPDFDocumentFormField::release()
{
}

void ZoPDFDocumentFormField::invalidate(FPDF_PAGE, double, double, double, double)
{
}

void ZoPDFDocumentFormField::setCursor(int)
{
}

// No timer is started and the callback is not kept, so killTimer below has nothing to undo.
int ZoPDFDocumentFormField::setTimer(int, TimerCallback)
{
    return 0;
}

void ZoPDFDocumentFormField::killTimer(int)
{
}

FPDF_SYSTEMTIME ZoPDFDocumentFormField::getLocalTime()
{
    return FPDF_SYSTEMTIME{};
}

void ZoPDFDocumentFormField::onChange()
{
}

FPDF_PAGE ZoPDFDocumentFormField::getPage(FPDF_DOCUMENT, int)
{
    return nullptr;
}

FPDF_PAGE ZoPDFDocumentFormField::getCurrentPage(FPDF_DOCUMENT)
{
    return nullptr;
}

// 0 stands for a page shown without rotation.
int ZoPDFDocumentFormField::getRotation(FPDF_PAGE)
{
    return 0;
}

void ZoPDFDocumentFormField::executeNamedAction(const QString &)
{
}

void ZoPDFDocumentFormField::setTextFieldFocus(FPDF_WIDESTRING, FPDF_DWORD, bool)
{
}

void ZoPDFDocumentFormField::doURIAction(const QString &)
{
}

// Does not lead to doURIAction, so replacing that one alone leaves links with modifiers without
// effect.
void ZoPDFDocumentFormField::doURIActionWithKeyboardModifier(const QString &, int)
{
}

void ZoPDFDocumentFormField::doGoToAction(int, int, float *, int)
{
}

void ZoPDFDocumentFormField::executeGoToAction(FPDF_ACTION)
{
}

void ZoPDFDocumentFormField::executeRemoteGoToAction(FPDF_ACTION)
{
}

void ZoPDFDocumentFormField::executeLaunchAction(FPDF_ACTION)
{
}

void ZoPDFDocumentFormField::executeResetFormAction(FPDF_ACTION)
{
}

// Scripts stay off unless a subclass answers otherwise.
bool ZoPDFDocumentFormField::isJavaScriptAllowed()
{
    return false;
}

void ZoPDFDocumentFormField::onFocusChange(FPDF_ANNOTATION, int)
{
}

void ZoPDFDocumentFormField::displayCaret(FPDF_PAGE, bool, double, double, double, double)
{
}

// 0 is also the index of the first page, so the engine takes that page as the current one whatever
// is on screen.
int ZoPDFDocumentFormField::getCurrentPageIndex(FPDF_DOCUMENT)
{
    return 0;
}

void ZoPDFDocumentFormField::setCurrentPage(FPDF_DOCUMENT, int)
{
}

void ZoPDFDocumentFormField::gotoURL(FPDF_DOCUMENT, const QString &)
{
}

// Leaves all four output values as they were.
void ZoPDFDocumentFormField::getPageViewRect(FPDF_PAGE, double *, double *, double *, double *)
{
}

void ZoPDFDocumentFormField::pageEvent(int, FPDF_DWORD)
{
}

bool ZoPDFDocumentFormField::popupMenu(FPDF_PAGE, FPDF_WIDGET, int, float, float)
{
    return false;
}

FPDF_FILEHANDLER *ZoPDFDocumentFormField::openFile(int, FPDF_WIDESTRING, const char *)
{
    return nullptr;
}

void ZoPDFDocumentFormField::emailTo(FPDF_FILEHANDLER *, FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING,
                                     FPDF_WIDESTRING, FPDF_WIDESTRING)
{
}

void ZoPDFDocumentFormField::uploadTo(FPDF_FILEHANDLER *, int, FPDF_WIDESTRING)
{
}

int ZoPDFDocumentFormField::getPlatform(void *, int)
{
    return 0;
}

int ZoPDFDocumentFormField::getLanguage(void *, int)
{
    return 0;
}

FPDF_FILEHANDLER *ZoPDFDocumentFormField::downloadFromURL(FPDF_WIDESTRING)
{
    return nullptr;
}

// The response is not written; false is the only sign that nothing was sent.
bool ZoPDFDocumentFormField::postRequestURL(FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING,
                                            FPDF_WIDESTRING, FPDF_BSTR *)
{
    return false;
}

bool ZoPDFDocumentFormField::putRequestURL(FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING)
{
    return false;
}

// Copies a zero-terminated UTF-16 text of the engine. Null gives a null string. The units H, i, 0
// give length 2 and the string "Hi"; a text without a terminator is cut after 4194304 units.
QString ZoPDFDocumentFormField::fromEngineText(FPDF_WIDESTRING p_text)
{
    if (!p_text)
        return QString();
    int length = 0;
    while (length < MaxEngineTextUnits && p_text[length] != 0)
        ++length;
    // The length is passed along so that Qt does not search for the terminator itself, which would
    // defeat the limit above.
    return QString::fromUtf16(p_text, length);
}

// Helper for callbacks that return bytes through an engine buffer. It returns the full size even
// when less was copied, so the engine can ask with a null buffer first: 10 bytes into room for 4
// copies 4 and returns 10, and a null buffer copies nothing and returns 10. No terminator is
// added; where one is expected, p_bytes must contain it.
int ZoPDFDocumentFormField::copyOut(const QByteArray &p_bytes, void *p_buffer, int p_length)
{
    if (p_buffer && p_bytes.size() > 0 && p_length > 0)
        std::memcpy(p_buffer, p_bytes.constData(), size_t(std::min(p_bytes.size(), p_length)));
    return p_bytes.size();
}
