// A form-fill host that records every callback the environment makes, in order, as text
// ("goto", "question", "alert:title:message"), answers the JavaScript question as told and
// keeps the timers it was asked to start so that a test can fire them.
#pragma once

#include "engine/fpdf_formfill.h"
#include "tests/engine/enginetesthelpers.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace ZoFormTest {

// UTF-16LE with terminator from the engine as text.
inline QString text(FPDF_WIDESTRING p_text)
{
    QString result;
    // Accepts null, which gives an empty string, and stops at the first zero unit. Units are
    // copied one by one, so a surrogate pair stays intact as two QChars.
    for (const unsigned short *unit = p_text; unit && *unit; ++unit)
        result.append(QChar(*unit));
    return result;
}

// The engine calls back through plain function pointers that carry no host, only the address of
// the structure they belong to. A static table leads from that address back to the host, so a host
// must stay where it was constructed.
class RecordingHost
{
public:
    RecordingHost()
    {
        info.version = 2;
        // The two structures point at each other, so each can be reached from the other.
        info.m_pJsPlatform = &platform;
        platform.version = 3;
        platform.m_pFormfillinfo = &info;
        // Form callbacks receive the address of info and JavaScript callbacks that of platform, so
        // both must lead to this host.
        hosts()[&info] = this;
        hosts()[&platform] = this;

        // The lambdas capture nothing, as only then do they convert to C function pointers; they
        // reach the host through of().
        info.FFI_ExecuteGoToAction = [](FPDF_FORMFILLINFO *p_this, FPDF_ACTION) { of(p_this)->record("goto"); };
        info.FFI_ExecuteRemoteGoToAction = [](FPDF_FORMFILLINFO *p_this, FPDF_ACTION) { of(p_this)->record("gotor"); };
        info.FFI_ExecuteLaunchAction = [](FPDF_FORMFILLINFO *p_this, FPDF_ACTION) { of(p_this)->record("launch"); };
        info.FFI_ExecuteResetFormAction = [](FPDF_FORMFILLINFO *p_this, FPDF_ACTION) { of(p_this)->record("reset"); };
        info.FFI_DoGoToAction = [](FPDF_FORMFILLINFO *p_this, int, int, float *, int) { of(p_this)->record("dogoto"); };
        // Recorded under another prefix than the variant with a keyboard modifier, so that a test
        // can tell which of the two was called.
        info.FFI_DoURIAction = [](FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_uri) {
            of(p_this)->record(QStringLiteral("uri-plain:") + p_uri);
        };
        info.FFI_DoURIActionWithKeyboardModifier = [](FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_uri, int) {
            of(p_this)->record(QStringLiteral("uri:") + p_uri);
        };
        info.FFI_ExecuteNamedAction = [](FPDF_FORMFILLINFO *p_this, FPDF_BYTESTRING p_name) {
            of(p_this)->record(QStringLiteral("named:") + p_name);
        };
        info.FFI_IsJavaScriptAllowed = [](FPDF_FORMFILLINFO *p_this) {
            of(p_this)->record("question");
            return of(p_this)->allowScripts ? 1 : 0;
        };
        info.FFI_OnChange = [](FPDF_FORMFILLINFO *p_this) { of(p_this)->record("change"); };
        info.FFI_GetCurrentPageIndex = [](FPDF_FORMFILLINFO *, FPDF_DOCUMENT) { return 2; };
        // The callback is only stored here; it runs when a test calls fireTimers(), whatever
        // interval was asked for.
        info.FFI_SetTimer = [](FPDF_FORMFILLINFO *p_this, int p_elapse, TimerCallback p_callback) {
            const int id = nextTimerId()++;
            of(p_this)->timers[id] = p_callback;
            of(p_this)->record(QStringLiteral("settimer:%1").arg(p_elapse));
            return id;
        };
        // Leaves no entry in calls; a test sees the effect in timers.
        info.FFI_KillTimer = [](FPDF_FORMFILLINFO *p_this, int p_id) { of(p_this)->timers.remove(p_id); };

        platform.app_alert = [](IPDF_JSPLATFORM *p_this, FPDF_WIDESTRING p_message, FPDF_WIDESTRING p_title, int,
                                int) {
            of(p_this)->record(QStringLiteral("alert:") + text(p_title) + ":" + text(p_message));
            // Blocks the calling thread after the alert has been recorded, so script time passes
            // as it would with an open message box.
            if (of(p_this)->alertDelayMs > 0)
                QThread::msleep(static_cast<unsigned long>(of(p_this)->alertDelayMs));
            return 1;
        };
        platform.app_beep = [](IPDF_JSPLATFORM *p_this, int p_type) {
            of(p_this)->record(QStringLiteral("beep:%1").arg(p_type));
        };
        platform.app_response = [](IPDF_JSPLATFORM *p_this, FPDF_WIDESTRING p_question, FPDF_WIDESTRING,
                                   FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_BOOL, void *p_buffer, int p_length) {
            of(p_this)->record(QStringLiteral("response:") + text(p_question));
            // "abc" in UTF-16LE without a terminator, 6 bytes. The return value is 6 even if less
            // was copied: a buffer of 4 bytes receives "ab".
            static const char answer[] = {'a', 0, 'b', 0, 'c', 0};
            if (p_buffer && p_length > 0)
                std::memcpy(p_buffer, answer, std::min<size_t>(sizeof(answer), static_cast<size_t>(p_length)));
            return static_cast<int>(sizeof(answer));
        };
        platform.Doc_getFilePath = [](IPDF_JSPLATFORM *, void *p_buffer, int p_length) {
            return copyOut("/tmp/form.pdf", p_buffer, p_length);
        };
        platform.Field_browse = [](IPDF_JSPLATFORM *, void *p_buffer, int p_length) {
            return copyOut("/tmp/chosen.txt", p_buffer, p_length);
        };
        platform.Doc_submitForm = [](IPDF_JSPLATFORM *p_this, void *p_data, int p_length, FPDF_WIDESTRING p_url) {
            // Copies the bytes, as the data belongs to the caller. A further submission replaces
            // them, while calls keeps an entry for each.
            of(p_this)->submitted = QByteArray(static_cast<const char *>(p_data), p_length);
            of(p_this)->record(QStringLiteral("submit:") + text(p_url));
        };
        platform.Doc_gotoPage = [](IPDF_JSPLATFORM *p_this, int p_page) {
            of(p_this)->record(QStringLiteral("gotopage:%1").arg(p_page));
        };
        platform.Doc_print = [](IPDF_JSPLATFORM *p_this, FPDF_BOOL, int, int, FPDF_BOOL, FPDF_BOOL, FPDF_BOOL,
                                FPDF_BOOL, FPDF_BOOL) { of(p_this)->record("print"); };
        platform.Doc_mail = [](IPDF_JSPLATFORM *p_this, void *, int, FPDF_BOOL, FPDF_WIDESTRING p_to,
                               FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING, FPDF_WIDESTRING) {
            of(p_this)->record(QStringLiteral("mail:") + text(p_to));
        };
    }

    // Takes both addresses out of the table, because a later host may be constructed at the same
    // place. An environment using this host must be gone by then, so declare the host before it.
    ~RecordingHost()
    {
        hosts().remove(&info);
        hosts().remove(&platform);
    }

    RecordingHost(const RecordingHost &) = delete;
    RecordingHost &operator=(const RecordingHost &) = delete;

    // Fires every timer once, as the host's event loop would.
    void fireTimers()
    {
        // Iterates over a copy because a callback may start or stop timers and so change the map.
        // A timer started during the round waits for the next call.
        const QMap<int, TimerCallback> running = timers;
        for (auto timer = running.begin(); timer != running.end(); ++timer)
            timer.value()(timer.key());
    }

    void record(const QString &p_call) { calls.append(p_call); }

    FPDF_FORMFILLINFO info = {};
    IPDF_JSPLATFORM platform = {};
    QStringList calls;
    QByteArray submitted;
    // Read each time the question is asked, so a test may change it between two scripts.
    bool allowScripts = true;
    // How long the user takes to close a message box.
    int alertDelayMs = 0;
    // Keyed by id, so fireTimers() runs them in the order in which they were started.
    QMap<int, TimerCallback> timers;

private:
    // A static inside the function needs no definition in a source file and is created on first
    // use.
    static QHash<const void *, RecordingHost *> &hosts()
    {
        static QHash<const void *, RecordingHost *> map;
        return map;
    }
    // Null for an address that is not registered, and the callbacks use the result directly;
    // registration therefore has to span the whole time in which the engine may call.
    static RecordingHost *of(const void *p_record) { return hosts().value(p_record); }
    static int &nextTimerId()
    {
        // Unique in the process, as the engine requires of the host's timer ids.
        static int id = 100;
        return id;
    }
    // Returns the full size with terminator whether or not it copied: 14 for "/tmp/form.pdf". A
    // caller can thus ask with a null buffer first; a shorter buffer gets only the leading bytes,
    // without a terminator.
    static int copyOut(const char *p_text, void *p_buffer, int p_length)
    {
        const int size = static_cast<int>(std::strlen(p_text)) + 1;
        if (p_buffer && p_length > 0)
            std::memcpy(p_buffer, p_text, static_cast<size_t>(std::min(size, p_length)));
        return size;
    }
};

// The environment of a document for a host, exited on destruction.
struct Environment
{
    // Hands over the address of the host's info, not a copy, so the host has to outlive this
    // object.
    Environment(FPDF_DOCUMENT p_document, RecordingHost *p_host)
        : handle(FPDFDOC_InitFormFillEnvironment(p_document, &p_host->info))
    {
    }
    // Needs the document still open, so declare the environment after the document as well as
    // after the host.
    ~Environment() { FPDFDOC_ExitFormFillEnvironment(handle); }
    // Two copies would exit the same handle twice.
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;
    FPDF_FORMHANDLE handle;
};

} // namespace ZoFormTest
