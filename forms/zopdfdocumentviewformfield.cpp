// The form layer of a document view and its answers to the engine's callbacks.
#include "forms/zopdfdocumentviewformfield.h"

#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "engine_ext/fpdf_zoaction.h"
#include "engine/fpdf_fwlevent.h"
#include "engine_ext/fpdf_zoform.h"
#include "forms/zopdfacroformfieldhelper.h"
#include "forms/zopdfformhttpsubmission.h"
#include "forms/zopdfformmailsender.h"
#include "forms/zopdfjavascriptsecuritycheckwidget.h"
#include "pdf/zocursor.h"
#include "pdf/zofpdfzoacroformfieldreportentity.h"
#include "pdf/zopdfactionhelper.h"
#include "pdf/zopdfchangereport.h"
#include "pdf/zopdfdestination.h"
#include "pdf/zopdfdocument.h"
#include "pdf/zopdfenginestrings.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdfpage.h"
#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "print/zopdfprintcommandarguments.h"
#include "view/zopdfcursorlayers.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentscrollview.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace {

// Returned by value without copying, as C++17 builds the result in the caller's variable. Locks
// nest on one thread: onSingleView_ViewChanged holds one while mouseMoveEvent, reached through
// syncHoverState, takes another, so the engine mutex has to allow relocking by its owner.
QMutexLocker lockEngine()
{
    return QMutexLocker(ZoPDFLibrary::instance()->engineMutex());
}

using Graph = ZoPDFDocSingleViewTransformGraph;

} // namespace

// Scope guard for the time a callback waits for the user. A nested event loop keeps delivering
// input and timer events, so takesInput and timerEvent look at the depth and turn them away, while
// the two members hold back rendering and scripts for exactly as long as the guard lives.
class ZoPDFDocumentViewFormField::UserWait
{
public:
    // A counter rather than a flag, because waits nest: a will-print script that shows an alert
    // during docPrint takes the depth from 1 to 2, and closing the alert must bring it back to 1,
    // not end the outer wait.
    explicit UserWait(ZoPDFDocumentViewFormField *p_owner) : owner(p_owner) { ++owner->waitDepth; }
    ~UserWait() { --owner->waitDepth; }
    // A copy would lower the depth on destruction without ever having raised it.
    UserWait(const UserWait &) = delete;
    UserWait &operator=(const UserWait &) = delete;

private:
    // Not owned, and written again in the destructor, so the form field must outlive the guard.
    ZoPDFDocumentViewFormField *owner;
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
};

ZoPDFDocumentViewFormField::ZoPDFDocumentViewFormField() = default;

ZoPDFDocumentViewFormField::~ZoPDFDocumentViewFormField()
{
    // The base destructor, which ends the engine environment, runs after this body. By then
    // virtual calls resolve to the base versions, so callbacks made during that teardown do not
    // reach the overrides of this class.
    boundView = nullptr;
    timers.clear();
}

// Binds the one view this layer ever serves and runs the document's opening actions. The engine
// environment should exist already, since applyHighlight does nothing without a form handle.
// p_silent suppresses only the overlay hints, not the scripts.
void ZoPDFDocumentViewFormField::setDocumentView(ZoPDFDocumentView *p_documentView, bool p_silent)
{
    // viewBound is not reset by releaseDocumentView, so a released layer cannot be bound again and
    // the opening actions run at most once.
    if (viewBound || !p_documentView)
        return;
    viewBound = true;
    // Set before any script runs: without a bound view isJavaScriptAllowed answers false and
    // alerts return 0.
    boundView = p_documentView;
    connect(p_documentView, &ZoPDFDocumentView::sSingleView_ViewChanged, this,
            &ZoPDFDocumentViewFormField::onSingleView_ViewChanged);
    connect(p_documentView, &ZoPDFDocumentView::sSingleViewActualPageNrChanged, this,
            &ZoPDFDocumentViewFormField::onSingleViewActualPageNrChanged);
    applyHighlight();
    // Pages drawn before the binding show no tint yet.
    repaintAllViews();
    // The document-level scripts define the functions the open action may call.
    runDocumentAction(DocumentScripts);
    runDocumentAction(DocumentOpen);
    // The page's own open actions come after those of the document. Loading is requested here
    // because the first page may not have been drawn yet.
    changeCurrentPage(0, true);
    // Tested again because the opening scripts may have kept an event loop running, during which
    // releaseDocumentView can have cleared the pointer.
    if (p_silent || !boundView)
        return;
    if (isAcroForm())
        boundView->showOverlayMessage(tr("Information"),
                                      tr("This document contains form fields that are currently highlighted. You "
                                         "can turn the highlighting on or off in the menu (Start -> Forms)."),
                                      0, QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"));
    if (isXFA())
        boundView->showOverlayMessage(tr("Warning"),
                                      tr("This document contains an XFA form. You can visualize and print the "
                                         "document, but interaction is disabled for security reasons."),
                                      1, QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show"));
}

ZoPDFDocumentView *ZoPDFDocumentViewFormField::documentView() const
{
    return boundView;
}

// From here on the callbacks that need a view return their "nothing done" answers. viewReleased
// stays set so that onChange stops marking the document as modified while its pages close.
void ZoPDFDocumentViewFormField::releaseDocumentView()
{
    if (boundView)
        disconnect(boundView, nullptr, this, nullptr);
    boundView = nullptr;
    viewReleased = true;
}

// Runs the closing actions from the inside out: current page, visible pages, then the document.
// Call it before releaseDocumentView, because scripts are refused once no view is bound.
void ZoPDFDocumentViewFormField::prepareClose(bool p_skip)
{
    if (p_skip)
        return;
    // Page -1 means no current page, so only the closing half of changeCurrentPage runs. Nothing
    // is loaded merely to be closed.
    changeCurrentPage(-1, false);
    setVisiblePages({});
    runDocumentAction(DocumentWillClose);
}

void ZoPDFDocumentViewFormField::applyHighlight()
{
    auto locker = lockEngine();
    if (!formHandle())
        return;
    // Field type 0 addresses every kind of field at once.
    FPDF_SetFormFieldHighlightColor(formHandle(), 0, HighlightColor);
    // Switching the tint off only makes it fully transparent; the colour stays set, so switching
    // it on again needs nothing but the alpha.
    FPDF_SetFormFieldHighlightAlpha(formHandle(), highlighted ? HighlightAlpha : 0);
}

void ZoPDFDocumentViewFormField::setFieldsHighlighted(bool p_on)
{
    // An unchanged setting returns early to spare a repaint of all views.
    if (p_on == highlighted)
        return;
    highlighted = p_on;
    applyHighlight();
    repaintAllViews();
}

void ZoPDFDocumentViewFormField::repaintAllViews()
{
    if (boundView)
        boundView->requestRepaint(true, true);
}

// Taking the focus away makes the engine store the edit in progress in its field. That is why
// saving, printing, resetting, checking and exporting all call this first: without it they would
// work with the value from before the edit. The parameter has no effect here.
void ZoPDFDocumentViewFormField::killFocus(bool)
{
    auto locker = lockEngine();
    if (formHandle())
        FORM_ForceToKillFocus(formHandle());
}

ZoPDFDocumentSingleView *ZoPDFDocumentViewFormField::activeView() const
{
    return boundView ? boundView->activeSingleView() : nullptr;
}

QWidget *ZoPDFDocumentViewFormField::dialogParent() const
{
    return boundView ? boundView->window() : nullptr;
}

// Moves the current page and runs the actions tied to leaving and entering it. Going from 2 to 5
// runs the close actions of 2, sets currentPage to 5, then runs the open actions of 5. Starting
// from -1 runs only the second half, going to -1 only the first.
void ZoPDFDocumentViewFormField::changeCurrentPage(int p_page, bool p_load)
{
    // Keeps a repeated notification for the same page from running its actions twice.
    if (p_page == currentPage)
        return;
    auto locker = lockEngine();
    ZoPDFDocument *doc = document();
    if (currentPage >= 0 && doc) {
        // The strong pointer keeps the page alive while its script runs. With p_load false a page
        // that is not at hand merely loses its page action; the widget actions go by index and run
        // regardless.
        const QSharedPointer<ZoPDFPage> page = doc->getPage(currentPage, p_load).toStrongRef();
        if (page && page->status() == 0 && page->enginePage())
            runPageAction(FPDFPAGE_AACTION_CLOSE, page->enginePage());
        runWidgetPageActions(FPDF_ZOWIDGET_AACTION_PAGECLOSE, currentPage);
    }
    // Switched before the open actions run, so a script that leads back here with the same page
    // returns at once. Any negative number is stored as -1.
    currentPage = p_page >= 0 ? p_page : -1;
    if (p_page >= 0 && doc) {
        const QSharedPointer<ZoPDFPage> page = doc->getPage(p_page, p_load).toStrongRef();
        if (page && page->status() == 0 && page->enginePage())
            runPageAction(FPDFPAGE_AACTION_OPEN, page->enginePage());
        runWidgetPageActions(FPDF_ZOWIDGET_AACTION_PAGEOPEN, currentPage);
    }
}

// Compares the new set of visible pages with the last one and runs the widget actions only for
// pages whose state changed. From {1, 2} to {2, 3}, page 1 gets the invisible action, page 3 the
// visible one, and page 2 none.
void ZoPDFDocumentViewFormField::setVisiblePages(const std::set<int> &p_pages)
{
    if (p_pages == visiblePages)
        return;
    // The union is a separate copy, so the loop stays valid if an action scrolls the view and this
    // method is entered again. Being a std::set, it runs the actions in ascending page order.
    std::set<int> all = visiblePages;
    all.insert(p_pages.begin(), p_pages.end());
    const std::set<int> before = visiblePages;
    // Stored before the actions run, so that a nested call compares against the new state and does
    // not repeat them.
    visiblePages = p_pages;
    for (const int page : all) {
        const bool wasVisible = before.count(page) > 0;
        const bool isVisible = p_pages.count(page) > 0;
        if (wasVisible && !isVisible)
            runWidgetPageActions(FPDF_ZOWIDGET_AACTION_PAGEINVISIBLE, page);
        else if (!wasVisible && isVisible)
            runWidgetPageActions(FPDF_ZOWIDGET_AACTION_PAGEVISIBLE, page);
    }
}

// Follows scrolling, zooming and the like in the active view: page visibility first, then the
// hover state, then the focus. Other panes are ignored, since the form has a single focus and a
// single set of visible pages.
void ZoPDFDocumentViewFormField::onSingleView_ViewChanged(ZoPDFDocumentSingleView *p_singleView,
                                                          bool p_isActiveSingleView, ZoPDFViewChangeCauses)
{
    if (!p_singleView || !p_isActiveSingleView)
        return;
    auto locker = lockEngine();
    const QList<int> &shown = p_singleView->visiblePages();
    setVisiblePages(std::set<int>(shown.begin(), shown.end()));
    syncHoverState(p_singleView);
    int pageIndex = -1;
    FPDF_ANNOTATION annotation = nullptr;
    // The call can succeed with no annotation when nothing has the focus, hence the separate tests
    // of the pointer below.
    if (formHandle() && FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annotation)) {
        // A field scrolled out of sight gives up the focus, which stores its edit; otherwise
        // typing would go on changing a field the user cannot see.
        if (annotation && !p_singleView->visiblePages().contains(pageIndex))
            killFocus(false);
        // The engine hands out a handle that the caller must close, whether or not the focus was
        // taken away.
        if (annotation)
            FPDFPage_CloseAnnot(annotation);
    }
}

void ZoPDFDocumentViewFormField::onSingleViewActualPageNrChanged(ZoPDFDocumentSingleView *p_singleView,
                                                                 bool p_isActiveSingleView, int p_previousPageNr,
                                                                 int p_currentPageNr)
{
    // Does not ask for the page to be loaded, so flipping quickly through a document does not load
    // each page passed just for its actions.
    if (p_singleView && p_isActiveSingleView && p_previousPageNr != p_currentPageNr)
        changeCurrentPage(p_currentPageNr, false);
}

// Scrolling moves the page under a resting pointer without any mouse event from Qt. A made-up move
// without buttons or modifiers, at the pointer's present position, lets the engine update which
// field is hovered and which cursor belongs there.
void ZoPDFDocumentViewFormField::syncHoverState(ZoPDFDocumentSingleView *p_singleView)
{
    if (!p_singleView || p_singleView != activeView())
        return;
    const QPointF pos = p_singleView->mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(p_singleView, &move);
}

void ZoPDFDocumentViewFormField::onBeforeSave()
{
    // First, so that both the will-save script and the file receive the value still being typed.
    killFocus(false);
    runDocumentAction(DocumentWillSave);
}

void ZoPDFDocumentViewFormField::onAfterSave()
{
    runDocumentAction(DocumentDidSave);
}

void ZoPDFDocumentViewFormField::onBeforePrint()
{
    // First, so that the will-print script and the printed page show the finished value instead of
    // an open edit.
    killFocus(false);
    runDocumentAction(DocumentWillPrint);
}

void ZoPDFDocumentViewFormField::onAfterPrint()
{
    runDocumentAction(DocumentDidPrint);
}

// Engine timers are Qt timers of this object: the Qt id is both the key in timers and the id the
// engine gets back. 0 tells the engine that no timer was started. A negative interval is raised to
// 0, which Qt fires whenever its event loop has nothing else to do.
int ZoPDFDocumentViewFormField::setTimer(int p_elapseMs, TimerCallback p_callback)
{
    const int id = QObject::startTimer(std::max(p_elapseMs, 0), Qt::CoarseTimer);
    if (id > 0)
        timers.insert(id, p_callback);
    return id > 0 ? id : 0;
}

void ZoPDFDocumentViewFormField::killTimer(int p_timerId)
{
    // Only ids that setTimer handed out are stopped, so an unknown id or a second call for the
    // same one does nothing. The qualification is needed because this method hides the one of
    // QObject.
    if (timers.remove(p_timerId) > 0)
        QObject::killTimer(p_timerId);
}

// Forwards a tick to the engine's callback. A tick that arrives during a wait is dropped, not
// queued; the timer itself keeps running, so the script continues with the next tick after the
// wait.
void ZoPDFDocumentViewFormField::timerEvent(QTimerEvent *p_event)
{
    QObject::timerEvent(p_event);
    // A script on a timer must not run behind a question or dialog.
    if (ZoPDFLibrary::instance()->isScriptPumpSuspended() || waitDepth > 0)
        return;
    // Taken out by value, so the callback may kill its own timer while it runs. Ids that are not
    // in the map give null.
    const TimerCallback callback = timers.value(p_event->timerId(), nullptr);
    if (!callback)
        return;
    auto locker = lockEngine();
    callback(p_event->timerId());
}

// --- input ---

int ZoPDFDocumentViewFormField::eventFlags(const QInputEvent *p_event)
{
    if (!p_event)
        return 0;
    int flags = 0;
    const Qt::KeyboardModifiers modifiers = p_event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        flags |= FWL_EVENTFLAG_ShiftKey;
    if (modifiers & Qt::ControlModifier)
        flags |= FWL_EVENTFLAG_ControlKey;
    if (modifiers & Qt::AltModifier)
        flags |= FWL_EVENTFLAG_AltKey;
    if (modifiers & Qt::MetaModifier)
        flags |= FWL_EVENTFLAG_MetaKey;
    if (modifiers & Qt::KeypadModifier)
        flags |= FWL_EVENTFLAG_KeyPad;
    Qt::MouseButtons buttons = Qt::NoButton;
    if (const auto *key = dynamic_cast<const QKeyEvent *>(p_event)) {
        if (key->isAutoRepeat())
            flags |= FWL_EVENTFLAG_AutoRepeat;
    } else if (const auto *mouse = dynamic_cast<const QMouseEvent *>(p_event)) {
        // These are the buttons still held after the event, so a release no longer carries the
        // flag of the button that was let go.
        buttons = mouse->buttons();
    } else if (const auto *wheel = dynamic_cast<const QWheelEvent *>(p_event)) {
        buttons = wheel->buttons();
    }
    if (buttons & Qt::LeftButton)
        flags |= FWL_EVENTFLAG_LeftButtonDown;
    if (buttons & Qt::MiddleButton)
        flags |= FWL_EVENTFLAG_MiddleButtonDown;
    if (buttons & Qt::RightButton)
        flags |= FWL_EVENTFLAG_RightButtonDown;
    return flags;
}

// Maps a Qt key to the engine's virtual key code; 0 means there is none. keyPressEvent then skips
// the key-down call but still sends the key's text as characters.
int ZoPDFDocumentViewFormField::virtualKeyCode(const QKeyEvent *p_event)
{
    if (!p_event)
        return 0;
    const int key = p_event->key();
    // Digits, letters and function keys are consecutive in both numberings, so an offset is
    // enough: Key_C becomes FWL_VKEY_A + 2 and Key_F5 becomes FWL_VKEY_F1 + 4.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return FWL_VKEY_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return FWL_VKEY_A + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return FWL_VKEY_F1 + (key - Qt::Key_F1);
    // Built once, on the first key outside the three ranges. Return and the keypad's Enter share
    // one code, so a field treats them alike.
    static const QHash<int, int> codes{
        {Qt::Key_Space, FWL_VKEY_Space},
        {Qt::Key_Asterisk, FWL_VKEY_Multiply},
        {Qt::Key_Plus, FWL_VKEY_Add},
        {Qt::Key_Comma, FWL_VKEY_Separator},
        {Qt::Key_Minus, FWL_VKEY_Subtract},
        {Qt::Key_Period, FWL_VKEY_Decimal},
        {Qt::Key_Slash, FWL_VKEY_Divide},
        {Qt::Key_Escape, FWL_VKEY_Escape},
        {Qt::Key_Tab, FWL_VKEY_Tab},
        {Qt::Key_Backspace, FWL_VKEY_Back},
        {Qt::Key_Return, FWL_VKEY_Return},
        {Qt::Key_Enter, FWL_VKEY_Return},
        {Qt::Key_Insert, FWL_VKEY_Insert},
        {Qt::Key_Delete, FWL_VKEY_Delete},
        {Qt::Key_Pause, FWL_VKEY_Pause},
        {Qt::Key_Print, FWL_VKEY_Snapshot},
        {Qt::Key_Clear, FWL_VKEY_Clear},
        {Qt::Key_Home, FWL_VKEY_Home},
        {Qt::Key_End, FWL_VKEY_End},
        {Qt::Key_Left, FWL_VKEY_Left},
        {Qt::Key_Up, FWL_VKEY_Up},
        {Qt::Key_Right, FWL_VKEY_Right},
        {Qt::Key_Down, FWL_VKEY_Down},
        {Qt::Key_PageUp, FWL_VKEY_Prior},
        {Qt::Key_PageDown, FWL_VKEY_Next},
        {Qt::Key_Shift, FWL_VKEY_Shift},
        {Qt::Key_Control, FWL_VKEY_Control},
        {Qt::Key_Meta, FWL_VKEY_LWin},
        {Qt::Key_Alt, FWL_VKEY_Menu},
        {Qt::Key_CapsLock, FWL_VKEY_Capital},
        {Qt::Key_NumLock, FWL_VKEY_NumLock},
        {Qt::Key_ScrollLock, FWL_VKEY_Scroll},
        {Qt::Key_Menu, FWL_VKEY_Apps},
        {Qt::Key_Help, FWL_VKEY_Help},
        {Qt::Key_Back, FWL_VKEY_BROWSER_Back},
        {Qt::Key_Forward, FWL_VKEY_BROWSER_Forward},
        {Qt::Key_Stop, FWL_VKEY_BROWSER_Stop},
        {Qt::Key_Refresh, FWL_VKEY_BROWSER_Refresh},
        {Qt::Key_VolumeDown, FWL_VKEY_VOLUME_Down},
        {Qt::Key_VolumeMute, FWL_VKEY_VOLUME_Mute},
        {Qt::Key_VolumeUp, FWL_VKEY_VOLUME_Up},
        {Qt::Key_MediaPlay, FWL_VKEY_MEDIA_PLAY_Pause},
        {Qt::Key_MediaStop, FWL_VKEY_MEDIA_Stop},
        {Qt::Key_MediaPrevious, FWL_VKEY_MEDIA_PREV_Track},
        {Qt::Key_MediaNext, FWL_VKEY_MEDIA_NEXT_Track},
        {Qt::Key_HomePage, FWL_VKEY_BROWSER_Home},
        {Qt::Key_Favorites, FWL_VKEY_BROWSER_Favorites},
        {Qt::Key_Search, FWL_VKEY_BROWSER_Search},
        {Qt::Key_LaunchMail, FWL_VKEY_MEDIA_LAUNCH_Mail},
        {Qt::Key_LaunchMedia, FWL_VKEY_MEDIA_LAUNCH_MEDIA_Select},
        {Qt::Key_Launch0, FWL_VKEY_MEDIA_LAUNCH_APP1},
        {Qt::Key_Launch1, FWL_VKEY_MEDIA_LAUNCH_APP2},
        {Qt::Key_Select, FWL_VKEY_Select},
        {Qt::Key_Printer, FWL_VKEY_Print},
        {Qt::Key_Execute, FWL_VKEY_Execute},
        {Qt::Key_Sleep, FWL_VKEY_Sleep},
        {Qt::Key_Play, FWL_VKEY_Play},
        {Qt::Key_Zoom, FWL_VKEY_Zoom},
    };
    return codes.value(key, 0);
}

// Converts Qt's wheel angle to whole steps, 120 units being one notch. Fine movements are raised
// to a full step and the rest is cut towards zero: 40 gives 1, 180 gives 1, -300 gives -2 and 0
// stays 0.
int ZoPDFDocumentViewFormField::wheelSteps(int p_angleDelta)
{
    // Divided as floating point, because integer division would turn the small deltas of touchpads
    // into 0 and lose their direction.
    const double steps = p_angleDelta / 120.0;
    if (steps == 0.0)
        return 0;
    return int(std::copysign(std::max(std::fabs(steps), 1.0), steps));
}

// The gate every input handler passes first. Once it returns true, the handlers use the form
// handle, the document, the view and the event without further null checks. Only the active pane
// may feed the form.
bool ZoPDFDocumentViewFormField::takesInput(ZoPDFDocumentSingleView *p_singleView, const QEvent *p_event) const
{
    // While a callback waits for the user the engine is inside a call: input must wait too.
    return formHandle() && isInteractive() && document() && p_singleView && p_event && waitDepth == 0 &&
           boundView && p_singleView == boundView->activeSingleView();
}

// Finds the page at a view position and converts the position to PDF user space, the coordinates
// the engine's form calls expect. Call it only after takesInput, since document() is used
// unchecked. The result is null between pages or when the page cannot be loaded; the strong
// pointer keeps the page alive during the caller's engine call.
QSharedPointer<ZoPDFPage> ZoPDFDocumentViewFormField::pageUnder(ZoPDFDocumentSingleView *p_singleView,
                                                                const QPointF &p_viewPoint,
                                                                QPointF *p_pagePoint) const
{
    int pageIndex = p_singleView->pageAt(p_viewPoint);
    if (pageIndex < 0)
        return {};
    *p_pagePoint = p_singleView->mapPoint(p_viewPoint, Graph::SpaceViewPixels, Graph::SpacePDFUserSpace, &pageIndex);
    QSharedPointer<ZoPDFPage> page = document()->getPage(pageIndex, true).toStrongRef();
    if (!page || !page->enginePage())
        return {};
    return page;
}

// Other handlers follow the same path: gate, lock, page lookup, engine call. The event is accepted
// only if the form used the click. Buttons other than left and right are not passed on.
void ZoPDFDocumentViewFormField::mousePressEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    QPointF point;
    const QSharedPointer<ZoPDFPage> page = pageUnder(p_view, p_event->localPos(), &point);
    if (!page)
        return;
    const int flags = eventFlags(p_event);
    bool handled = false;
    if (p_event->button() == Qt::LeftButton)
        handled = FORM_OnLButtonDown(formHandle(), page->enginePage(), flags, point.x(), point.y());
    else if (p_event->button() == Qt::RightButton)
        handled = FORM_OnRButtonDown(formHandle(), page->enginePage(), flags, point.x(), point.y());
    if (handled)
        p_event->accept();
}

void ZoPDFDocumentViewFormField::mouseReleaseEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    QPointF point;
    const QSharedPointer<ZoPDFPage> page = pageUnder(p_view, p_event->localPos(), &point);
    if (!page)
        return;
    const int flags = eventFlags(p_event);
    bool handled = false;
    if (p_event->button() == Qt::LeftButton)
        handled = FORM_OnLButtonUp(formHandle(), page->enginePage(), flags, point.x(), point.y());
    else if (p_event->button() == Qt::RightButton)
        handled = FORM_OnRButtonUp(formHandle(), page->enginePage(), flags, point.x(), point.y());
    // The engine sees the release before the menu opens, so its press and release stay paired. The
    // menu does not depend on whether the form handled the click.
    if (p_event->button() == Qt::RightButton)
        showPropertiesMenu(p_view, p_event, page->index(), point);
    if (handled) {
        p_event->accept();
        // The click may have run an action that moved the view or changed the fields, so the hover
        // state is worked out afresh.
        syncHoverState(p_view);
    }
}

void ZoPDFDocumentViewFormField::mouseDoubleClickEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!takesInput(p_view, p_event) || p_event->button() != Qt::LeftButton)
        return;
    auto locker = lockEngine();
    QPointF point;
    const QSharedPointer<ZoPDFPage> page = pageUnder(p_view, p_event->localPos(), &point);
    if (page &&
        FORM_OnLButtonDoubleClick(formHandle(), page->enginePage(), eventFlags(p_event), point.x(), point.y()))
        p_event->accept();
}

void ZoPDFDocumentViewFormField::mouseMoveEvent(ZoPDFDocumentSingleView *p_view, QMouseEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    QPointF point;
    const QSharedPointer<ZoPDFPage> page = pageUnder(p_view, p_event->localPos(), &point);
    if (!page)
        return;
    // Over a field the engine chooses the cursor through setCursor. When the form has no use for
    // the move, a default cursor replaces the one left in this layer, or the text beam would
    // remain after leaving a field.
    if (!FORM_OnMouseMove(formHandle(), page->enginePage(), eventFlags(p_event), point.x(), point.y()))
        p_view->setCursorLayer(ZoPDFCursorLayers::FormFieldLayer, ZoCursor());
}

void ZoPDFDocumentViewFormField::wheelEvent(ZoPDFDocumentSingleView *p_view, QWheelEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    // Taken from the global position, so the point is relative to the single view whichever widget
    // the wheel event was addressed to.
    const QPointF viewPoint = p_view->mapFromGlobal(p_event->globalPosition().toPoint());
    QPointF point;
    const QSharedPointer<ZoPDFPage> page = pageUnder(p_view, viewPoint, &point);
    if (!page)
        return;
    const FS_POINTF pagePoint{float(point.x()), float(point.y())};
    const QPoint delta = p_event->angleDelta();
    if (FORM_OnMouseWheel(formHandle(), page->enginePage(), eventFlags(p_event), &pagePoint, wheelSteps(delta.x()),
                          wheelSteps(delta.y())))
        p_event->accept();
}

// Chooses the page that key events are sent to: that of the focused field if it is visible,
// otherwise the one nearest the pointer. A press is also offered to the clipboard handling here,
// where the focused page is known. Releases pass null, so one Ctrl+V does not paste twice.
int ZoPDFDocumentViewFormField::keyPage(ZoPDFDocumentSingleView *p_singleView, QKeyEvent *p_pressEvent)
{
    int page = p_singleView->nearestPageAt(p_singleView->mapFromGlobal(QCursor::pos()));
    int pageIndex = -1;
    FPDF_ANNOTATION annotation = nullptr;
    if (FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annotation) && annotation) {
        if (pageIndex >= 0 && p_singleView->visiblePages().contains(pageIndex)) {
            if (p_pressEvent)
                handleClipboardKeys(p_pressEvent, pageIndex);
            page = pageIndex;
        }
        // Closed on both paths, also when the focused page is out of sight and the page near the
        // pointer is used.
        FPDFPage_CloseAnnot(annotation);
    }
    return page;
}

void ZoPDFDocumentViewFormField::keyPressEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    const int pageIndex = keyPage(p_view, p_event);
    if (pageIndex < 0)
        return;
    const QSharedPointer<ZoPDFPage> page = document()->getPage(pageIndex, true).toStrongRef();
    if (!page || !page->enginePage())
        return;
    const int code = virtualKeyCode(p_event);
    const int flags = eventFlags(p_event);
    bool handled = false;
    // The key-down call serves navigation and editing keys, the character calls below insert text.
    // Code 0 would mean nothing to the engine and is left out.
    if (code != 0)
        handled = FORM_OnKeyDown(formHandle(), page->enginePage(), code, flags);
    const QString text = p_event->text();
    // Qt usually gives Delete the control character 127 as its text. Sent as a character, it would
    // reach the field in addition to the key-down that already deletes.
    if (!text.isEmpty() && code != FWL_VKEY_Delete) {
        // Characters go out as single UTF-16 units, so one outside the basic plane arrives as two
        // calls, high surrogate first.
        for (const QChar unit : text) {
            if (FORM_OnChar(formHandle(), page->enginePage(), unit.unicode(), flags))
                handled = true;
        }
    }
    if (handled)
        p_event->accept();
}

void ZoPDFDocumentViewFormField::keyReleaseEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!takesInput(p_view, p_event))
        return;
    auto locker = lockEngine();
    const int pageIndex = keyPage(p_view, nullptr);
    if (pageIndex < 0)
        return;
    const QSharedPointer<ZoPDFPage> page = document()->getPage(pageIndex, true).toStrongRef();
    const int code = virtualKeyCode(p_event);
    if (page && page->enginePage() && code != 0 &&
        FORM_OnKeyUp(formHandle(), page->enginePage(), code, eventFlags(p_event)))
        p_event->accept();
}

// The entry point for key events of the view, sorting them into press and release. Other event
// types, including shortcut overrides for keys other than Tab, are ignored.
void ZoPDFDocumentViewFormField::keyEvent(ZoPDFDocumentSingleView *p_view, QKeyEvent *p_event)
{
    if (!p_event)
        return;
    // Qt hands a widget Tab first as a shortcut override, and the view keeps the press from
    // moving the focus whether or not the override was taken: the override is the press.
    const bool tabOverride = p_event->type() == QEvent::ShortcutOverride && p_event->key() == Qt::Key_Tab;
    if (p_event->type() == QEvent::KeyPress || tabOverride)
        keyPressEvent(p_view, p_event);
    else if (p_event->type() == QEvent::KeyRelease)
        keyReleaseEvent(p_view, p_event);
}

// Carries out Ctrl+C, Ctrl+X and Ctrl+V between the system clipboard and the focused field. It
// relies on keyPage having been reached through takesInput, which vouches for the document and the
// form handle.
void ZoPDFDocumentViewFormField::handleClipboardKeys(QKeyEvent *p_event, int p_pageIndex)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || p_pageIndex < 0 || !(p_event->modifiers() & Qt::ControlModifier))
        return;
    const QSharedPointer<ZoPDFPage> page = document()->getPage(p_pageIndex, true).toStrongRef();
    if (!page || !page->enginePage())
        return;
    FPDF_PAGE enginePage = page->enginePage();
    const int key = p_event->key();
    if (key == Qt::Key_C || key == Qt::Key_X) {
        const QByteArray bytes = ZoPDFEngineStrings::readBytes([&](void *p_buffer, unsigned long p_length) {
            return FORM_GetSelectedText(formHandle(), enginePage, p_buffer, p_length);
        });
        QString text = ZoPDFEngineStrings::fromUtf16Le(bytes);
        // The engine's text comes with its terminating zero, which must not end up on the
        // clipboard.
        text.remove(QChar(0));
        // With nothing selected the clipboard keeps its content, and a cut leaves the field alone.
        if (text.isEmpty())
            return;
        clipboard->setText(text);
        if (key == Qt::Key_X) {
            // Cutting is copying followed by replacing the selection with an empty text. The byte
            // array is a named variable because the engine reads through its pointer during the
            // call.
            const QByteArray empty = ZoPDFEngineStrings::toUtf16Le(QString());
            FORM_ReplaceSelection(formHandle(), enginePage, reinterpret_cast<FPDF_WIDESTRING>(empty.constData()));
        }
    } else if (key == Qt::Key_V) {
        const QString text = clipboard->text();
        if (text.isEmpty())
            return;
        const QByteArray bytes = ZoPDFEngineStrings::toUtf16Le(text);
        FORM_ReplaceSelection(formHandle(), enginePage, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()));
    }
}

// Offers the properties of the widget under a right click. Choosing the entry does not open
// anything directly: it sends a selection change for that widget through the document view, and
// the receivers of the report decide what to show.
void ZoPDFDocumentViewFormField::showPropertiesMenu(ZoPDFDocumentSingleView *p_singleView, QMouseEvent *p_event,
                                                    int p_pageIndex, const QPointF &p_pagePoint)
{
    FPDF_ZOACROFORMFIELD widget =
        ZoPDFAcroFormFieldHelper::widgetAt(document()->engineDocument(), p_pageIndex, p_pagePoint);
    if (!widget)
        return;
    // Declared outside the block so that the menu and the wait are both gone before the report
    // goes out; its receivers then find input and scripts running again.
    bool chosen = false;
    {
        const UserWait wait(this);
        QMenu menu(p_singleView);
        QAction *properties = menu.addAction(tr("Properties"));
        // A dismissed menu returns null, which differs from the entry and counts as not chosen.
        chosen = menu.exec(p_event->globalPos()) == properties;
    }
    ZoPDFDocumentView *view = p_singleView->documentView();
    if (!chosen || !view)
        return;
    const ZoPDFChangeReport report(ZoPDFChangeReportSource(ZoPDFChangeReportSource::FormLayer, -1),
                                   ZoPDFChangeReport::SelectionChanged, ZoPDFChangeReport::FormFields,
                                   {new ZoFPDFZoAcroFormFieldReportEntity(widget, p_pageIndex)}, nullptr);
    view->dispatchChangeReport(report);
}

// --- form operations ---

void ZoPDFDocumentViewFormField::resetForm()
{
    if (!boundView)
        return;
    killFocus(false);
    ZoPDFDocumentFormField::resetForm();
    repaintAllViews();
}

bool ZoPDFDocumentViewFormField::doResetFormAction(FPDF_ACTION p_action)
{
    if (!boundView)
        return false;
    killFocus(false);
    const bool done = ZoPDFDocumentFormField::doResetFormAction(p_action);
    repaintAllViews();
    return done;
}

bool ZoPDFDocumentViewFormField::resetFields(const ZoPDFFormFieldSelection &p_selection)
{
    if (!boundView)
        return false;
    killFocus(false);
    const bool done = ZoPDFDocumentFormField::resetFields(p_selection);
    repaintAllViews();
    return done;
}

// Unlike the resets, the checks and exports do not require a bound view; killFocus and
// repaintAllViews cope without one. Ending the edit first means a required field just filled in
// counts as filled.
bool ZoPDFDocumentViewFormField::checkRequiredFields()
{
    killFocus(false);
    const bool done = ZoPDFDocumentFormField::checkRequiredFields();
    repaintAllViews();
    return done;
}

bool ZoPDFDocumentViewFormField::checkListedRequiredFields(const ZoPDFFormFieldSelection &p_selection)
{
    killFocus(false);
    const bool done = ZoPDFDocumentFormField::checkListedRequiredFields(p_selection);
    repaintAllViews();
    return done;
}

QByteArray ZoPDFDocumentViewFormField::exportFormToFDF()
{
    // The exported data then includes the value still being typed.
    killFocus(false);
    const QByteArray fdf = ZoPDFDocumentFormField::exportFormToFDF();
    repaintAllViews();
    return fdf;
}

QByteArray ZoPDFDocumentViewFormField::exportFieldsToFDF(const ZoPDFFormFieldSelection &p_selection)
{
    killFocus(false);
    const QByteArray fdf = ZoPDFDocumentFormField::exportFieldsToFDF(p_selection);
    repaintAllViews();
    return fdf;
}

// --- answers to form scripts ---

int ZoPDFDocumentViewFormField::appAlert(const QString &p_message, const QString &p_title, int p_buttonType,
                                         int p_iconType)
{
    if (!boundView)
        return 0;
    // Unknown button types keep this single OK button, so the box can be answered in every case.
    int buttons = ZoMessageBoxOk;
    switch (p_buttonType) {
    case 1:
        buttons = ZoMessageBoxOk | ZoMessageBoxCancel;
        break;
    case 2:
        buttons = ZoMessageBoxYes | ZoMessageBoxNo;
        break;
    case 3:
        buttons = ZoMessageBoxYes | ZoMessageBoxNo | ZoMessageBoxCancel;
        break;
    default:
        break;
    }
    int icon = ZoMessageBoxNoIcon;
    switch (p_iconType) {
    case 0:
        icon = ZoMessageBoxError;
        break;
    case 1:
        icon = ZoMessageBoxWarning;
        break;
    case 2:
        icon = ZoMessageBoxQuestion;
        break;
    case 3:
        icon = ZoMessageBoxInformation;
        break;
    default:
        break;
    }
    int pressed = 0;
    {
        const UserWait wait(this);
        // Shown as plain text, so markup in a script's message appears literally instead of being
        // rendered.
        pressed = execMessageBox(dialogParent(), p_title, p_message, buttons, icon, QSize(0, 0), false,
                                 Qt::PlainText);
    }
    switch (pressed) {
    case ZoMessageBoxOk:
        return 1;
    case ZoMessageBoxCancel:
        return 2;
    case ZoMessageBoxNo:
        return 3;
    case ZoMessageBoxYes:
        return 4;
    default:
        return 0;
    }
}

void ZoPDFDocumentViewFormField::appBeep(int p_type)
{
    // Indexed by the script's beep type: type 2 plays sound 4 and type 4 plays sound 0. The range
    // check below must match the table's five entries.
    static const int sounds[] = {1, 2, 4, 3, 0};
    if (p_type < 0 || p_type > 4)
        return;
    if (ZoApplication *app = ZoApplication::instance())
        app->playSound(sounds[p_type]);
}

// Asks the user for a line of text on behalf of a script. The result is the answer's full size in
// bytes, even if the buffer is too small or null and less was copied. Cancelling returns 0, and so
// does an empty answer.
int ZoPDFDocumentViewFormField::appResponse(const QString &p_question, const QString &p_title,
                                            const QString &p_defaultText, const QString &p_label, bool p_password,
                                            void *p_buffer, int p_length)
{
    if (!boundView)
        return 0;
    QString text = p_question;
    if (!p_label.isEmpty())
        text += QStringLiteral("\n\n") + p_label + QStringLiteral(":");
    ZoInputBoxResult answer;
    {
        const UserWait wait(this);
        answer = execInputBox(dialogParent(), p_title, text, p_defaultText, false, -1, MaxResponseLength,
                              Qt::PlainText, p_password, false);
    }
    if (answer.cancelled)
        return 0;
    QByteArray bytes = ZoPDFEngineStrings::toUtf16Le(answer.text);
    // Drops the two-byte UTF-16 terminator, because the size counts text only: "Yes" gives 6
    // bytes, not 8.
    bytes.chop(2);
    return copyOut(bytes, p_buffer, p_length);
}

int ZoPDFDocumentViewFormField::docGetFilePath(void *p_buffer, int p_length)
{
    if (!document())
        return 0;
    // Here the terminating zero belongs to the size, unlike in appResponse: a path of 10 bytes
    // returns 11. A call with a null buffer copies nothing and thus only asks for the size.
    return copyOut(document()->currentPath().toUtf8() + '\0', p_buffer, p_length);
}

void ZoPDFDocumentViewFormField::docMail(void *p_data, int p_length, bool p_withUI, const QString &p_to,
                                         const QString &p_subject, const QString &p_cc, const QString &p_bcc,
                                         const QString &p_message)
{
    if (!boundView)
        return;
    // The buffer is the engine's, so its bytes are copied before any dialog opens. Null or a
    // length of 0 or less gives empty data.
    const QByteArray data =
        p_data && p_length > 0 ? QByteArray(static_cast<const char *>(p_data), p_length) : QByteArray();
    const UserWait wait(this);
    ZoPDFFormMailSender::send(boundView, data, p_withUI, p_to, p_subject, p_cc, p_bcc, p_message);
}

void ZoPDFDocumentViewFormField::docSubmitForm(void *p_data, int p_length, const QString &p_url)
{
    if (!boundView)
        return;
    const QByteArray data =
        p_data && p_length > 0 ? QByteArray(static_cast<const char *>(p_data), p_length) : QByteArray();
    // Covers the whole submission, so neither input nor script timers enter the form while it is
    // under way.
    const UserWait wait(this);
    ZoPDFFormHttpSubmission::submit(boundView, data, p_url);
}

// Prints for a script through the ordinary print command. The stored settings are loaded as a
// base, then everything the script decides is overwritten: range, order, copies, contents and
// scaling. The two unnamed parameters, silent and print-as-image, have no influence.
void ZoPDFDocumentViewFormField::docPrint(bool p_withUI, int p_start, int p_end, bool, bool p_shrinkToFit, bool,
                                          bool p_reverse, bool p_annotations)
{
    if (!boundView)
        return;
    ZoPDFPrintCommandArguments arguments;
    arguments.documentView = boundView;
    arguments.hasPrintSettings = true;
    // Must come before the setters below, since loading afterwards would replace the script's
    // choices with the stored ones.
    arguments.printSettings.load();
    arguments.printSettings.setPageRangeType(ZoPDFPrintSettings::PageRangeCustom);
    arguments.printSettings.setCustomPageRanges({{p_start, p_end}});
    arguments.printSettings.setPageRangeSubset(ZoPDFPrintSettings::SubsetAll);
    arguments.printSettings.setPageOrderReversed(p_reverse);
    // Fixed at one, so a copy count remembered from an earlier print does not multiply a script's
    // job.
    arguments.printSettings.setCopies(1);
    arguments.printSettings.setContents(p_annotations ? ZoPDFPrintSettings::ContentPage |
                                                            ZoPDFPrintSettings::ContentAnnotations
                                                      : ZoPDFPrintSettings::ContentPage);
    arguments.printSettings.setScaleMode(p_shrinkToFit ? ZoPDFPrintSettings::ScaleDownToArea
                                                       : ZoPDFPrintSettings::ScaleNone);
    arguments.printImmediately = !p_withUI;
    const UserWait wait(this);
    // This view's document, never the one in front: a script of a background tab must
    // not print another document.
    boundView->commandManager()->executeCommand(ZoCommandIds::PrintView, &arguments);
}

void ZoPDFDocumentViewFormField::docGotoPage(int p_pageNumber)
{
    ZoPDFDocumentSingleView *view = activeView();
    if (!view)
        return;
    // The third argument is true only when the target differs from the page already shown.
    view->goToPage(2, p_pageNumber, p_pageNumber != view->actualPageNr(), true, false);
}

// Returns the chosen file's path as UTF-8, its terminating zero included in the size. An empty
// path therefore still counts one byte.
int ZoPDFDocumentViewFormField::fieldBrowse(void *p_buffer, int p_length)
{
    if (!boundView)
        return 0;
    QString path;
    {
        const UserWait wait(this);
        path = QFileDialog::getOpenFileName(dialogParent(), QString(), QString(), QString());
    }
    return copyOut(path.toUtf8() + '\0', p_buffer, p_length);
}

// --- answers to the engine ---

void ZoPDFDocumentViewFormField::invalidate(FPDF_PAGE p_page, double p_left, double p_top, double p_right,
                                            double p_bottom)
{
    auto locker = lockEngine();
    if (!boundView || !document())
        return;
    // The engine names the page by handle while the views work with indexes. A handle this
    // document does not know gives a negative index, and there is nothing to repaint.
    int pageIndex = document()->pageIndexOf(p_page);
    if (pageIndex < 0)
        return;
    // Only the field's rectangle: a whole-view repaint at every keystroke rasterises every
    // visible page again.
    QList<ZoPDFDocumentSingleView *> views;
    // Every pane is served, not only the active one, because split panes may show the same field.
    // The active view is added only if it is not among them, so no view repaints twice.
    for (ZoPDFDocumentScrollView *pane : boundView->scrollViews()) {
        if (pane && pane->singleView())
            views << pane->singleView();
    }
    if (ZoPDFDocumentSingleView *active = boundView->activeSingleView()) {
        if (!views.contains(active))
            views << active;
    }
    for (ZoPDFDocumentSingleView *view : qAsConst(views)) {
        // Mapped separately for each view, as every pane has its own zoom and scroll position.
        const QPointF a = view->mapPoint(QPointF(p_left, p_top), Graph::SpacePDFUserSpace, Graph::SpaceViewPixels,
                                         &pageIndex);
        const QPointF b = view->mapPoint(QPointF(p_right, p_bottom), Graph::SpacePDFUserSpace,
                                         Graph::SpaceViewPixels, &pageIndex);
        // A pixel around it for anti-aliased edges and the caret.
        const QList<QRectF> rects{QRectF(a, b).normalized().adjusted(-2, -2, 2, 2)};
        view->requestRepaint(false, true, &rects);
    }
}

// Reduces the engine's cursor types to three shapes: 0 to 2 arrow, 3 and 4 text beam, 5 hand.
// Other values leave a default cursor. The form has a cursor layer of its own, which
// mouseMoveEvent resets once the pointer leaves the fields.
void ZoPDFDocumentViewFormField::setCursor(int p_cursorType)
{
    ZoPDFDocumentSingleView *view = activeView();
    if (!view)
        return;
    ZoCursor cursor;
    if (p_cursorType >= 0 && p_cursorType <= 2)
        cursor = ZoCursor(Qt::ArrowCursor);
    else if (p_cursorType == 3 || p_cursorType == 4)
        cursor = ZoCursor(Qt::IBeamCursor);
    else if (p_cursorType == 5)
        cursor = ZoCursor(Qt::PointingHandCursor);
    view->setCursorLayer(ZoPDFCursorLayers::FormFieldLayer, cursor);
}

FPDF_SYSTEMTIME ZoPDFDocumentViewFormField::getLocalTime()
{
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    FPDF_SYSTEMTIME result{};
    result.wYear = static_cast<unsigned short>(date.year());
    result.wMonth = static_cast<unsigned short>(date.month());
    // Qt counts Monday 1 to Sunday 7; the engine Sunday 0 to Saturday 6.
    result.wDayOfWeek = static_cast<unsigned short>(date.dayOfWeek() % 7);
    result.wDay = static_cast<unsigned short>(date.day());
    result.wHour = static_cast<unsigned short>(time.hour());
    result.wMinute = static_cast<unsigned short>(time.minute());
    result.wSecond = static_cast<unsigned short>(time.second());
    result.wMilliseconds = static_cast<unsigned short>(time.msec());
    return result;
}

void ZoPDFDocumentViewFormField::onChange()
{
    // The pages' close commits the field in focus while the document itself closes; its
    // listeners may be half gone by then.
    if (document() && !viewReleased)
        document()->setModified(true);
}

// The engine passes its document handle with many callbacks. Comparing it with the bound document
// keeps a request for another one from being answered with pages of this one; null never matches.
bool ZoPDFDocumentViewFormField::pageBelongsHere(FPDF_DOCUMENT p_document) const
{
    return document() && p_document && p_document == document()->engineDocument();
}

FPDF_PAGE ZoPDFDocumentViewFormField::getPage(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (!pageBelongsHere(p_document))
        return nullptr;
    // Loads the page if necessary, since the engine may ask for one that has not been shown yet.
    const QSharedPointer<ZoPDFPage> page = document()->getPage(p_pageIndex, true).toStrongRef();
    return page ? page->enginePage() : nullptr;
}

FPDF_PAGE ZoPDFDocumentViewFormField::getCurrentPage(FPDF_DOCUMENT p_document)
{
    ZoPDFDocumentSingleView *view = activeView();
    // Goes through getPage, which makes the check for the right document.
    return view ? getPage(p_document, view->actualPageNr()) : nullptr;
}

int ZoPDFDocumentViewFormField::getCurrentPageIndex(FPDF_DOCUMENT p_document)
{
    ZoPDFDocumentSingleView *view = activeView();
    // 0 stands in when there is no view or the handle is foreign, so the caller cannot tell that
    // from the first page.
    return view && pageBelongsHere(p_document) ? view->actualPageNr() : 0;
}

void ZoPDFDocumentViewFormField::setCurrentPage(FPDF_DOCUMENT p_document, int p_pageIndex)
{
    if (pageBelongsHere(p_document))
        docGotoPage(p_pageIndex);
}

// Reports the view's rotation in quarter turns, whichever page is asked for. Values outside 1 to 3
// count as unrotated.
int ZoPDFDocumentViewFormField::getRotation(FPDF_PAGE)
{
    ZoPDFDocumentSingleView *view = activeView();
    const int turns = view ? view->rotation() : 0;
    return turns >= 1 && turns <= 3 ? turns : 0;
}

void ZoPDFDocumentViewFormField::executeNamedAction(const QString &p_name)
{
    if (ZoPDFDocumentSingleView *view = activeView())
        view->executeNamedAction(p_name, nullptr, nullptr);
}

void ZoPDFDocumentViewFormField::showWarning(const QString &p_text)
{
    const UserWait wait(this);
    execMessageBox(dialogParent(), tr("Warning"), p_text, ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0), false,
                   Qt::PlainText);
}

void ZoPDFDocumentViewFormField::doURIAction(const QString &p_uri)
{
    ZoPDFDocumentSingleView *view = activeView();
    if (!view)
        return;
    QString error;
    // A failure without an error text stays silent; a warning appears only when there is something
    // to tell the user.
    if (!view->executeUriAction(p_uri, nullptr, &error) && !error.isEmpty())
        showWarning(error);
}

void ZoPDFDocumentViewFormField::doURIActionWithKeyboardModifier(const QString &p_uri, int)
{
    // The modifiers are dropped: a link opens the same way whichever keys are held.
    doURIAction(p_uri);
}

void ZoPDFDocumentViewFormField::gotoURL(FPDF_DOCUMENT p_document, const QString &p_url)
{
    if (pageBelongsHere(p_document))
        doURIAction(p_url);
}

// Turns the engine's target into a destination for the active view. Zoom modes outside 1 to 8
// become 0, and at most four parameters are taken: a count of 6 passes on the first four, a null
// array none.
void ZoPDFDocumentViewFormField::doGoToAction(int p_pageIndex, int p_zoomMode, float *p_positions, int p_count)
{
    ZoPDFDocumentSingleView *view = activeView();
    if (!view)
        return;
    QList<float> parameters;
    for (int i = 0; p_positions && i < std::min(p_count, 4); ++i)
        parameters << p_positions[i];
    view->goToDestination(ZoPDFDestination(p_pageIndex, p_zoomMode >= 1 && p_zoomMode <= 8 ? p_zoomMode : 0,
                                           parameters));
}

// The common path of the four action callbacks below: it runs the action in the active view and
// shows the error text, if there is one. The lock covers reading the action as well as carrying it
// out.
void ZoPDFDocumentViewFormField::runViewAction(int p_kind, FPDF_ACTION p_action)
{
    auto locker = lockEngine();
    ZoPDFDocumentSingleView *view = activeView();
    // The action's own type must agree with the callback it came through. Otherwise a launch
    // action handed to the go-to callback would be read as something it is not.
    if (!view || !p_action || int(FPDFAction_GetType(p_action)) != p_kind)
        return;
    QString error;
    bool done = true;
    switch (p_kind) {
    case PDFACTION_GOTO:
        done = view->executeGoToAction(p_action, nullptr, &error);
        break;
    case PDFACTION_REMOTEGOTO:
        done = view->executeGoToRAction(ZoPDFActionHelper::filePath(p_action), p_action, nullptr, &error);
        break;
    case PDFACTION_LAUNCH:
        done = view->executeLaunchAction(ZoPDFActionHelper::filePath(p_action), nullptr, &error);
        break;
    case PDFACTION_RESETFORM:
        // This call fills no error text, so a failed reset gives no warning.
        done = view->executeResetFormAction(p_action, nullptr);
        break;
    default:
        return;
    }
    if (!done && !error.isEmpty())
        showWarning(error);
}

void ZoPDFDocumentViewFormField::executeGoToAction(FPDF_ACTION p_action)
{
    runViewAction(PDFACTION_GOTO, p_action);
}

void ZoPDFDocumentViewFormField::executeRemoteGoToAction(FPDF_ACTION p_action)
{
    runViewAction(PDFACTION_REMOTEGOTO, p_action);
}

void ZoPDFDocumentViewFormField::executeLaunchAction(FPDF_ACTION p_action)
{
    runViewAction(PDFACTION_LAUNCH, p_action);
}

void ZoPDFDocumentViewFormField::executeResetFormAction(FPDF_ACTION p_action)
{
    runViewAction(PDFACTION_RESETFORM, p_action);
}

// Decides for the engine whether the document's scripts may run; without a view the answer is no.
// The check may have to ask the user, so it runs inside a wait and no timer script or form input
// can get in before the answer.
bool ZoPDFDocumentViewFormField::isJavaScriptAllowed()
{
    if (!boundView)
        return false;
    const UserWait wait(this);
    return ZoPDFJavaScriptSecurityCheckWidget::checkJavaScript(dialogParent(), boundView);
}
