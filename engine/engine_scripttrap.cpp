// The watchdog trap behind the time limit of script runs (engine_scripttrap.h).
#include "engine/engine_scripttrap.h"

#include <mujs.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_SCRIPT_TRAP_UNAVAILABLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_SCRIPT_TRAP_UNAVAILABLE 1
#endif
#endif

namespace {

// MuJS 1.3.2's private layout (jsi.h, jsvalue.h), as far as the trap needs it.
constexpr int MuJsEnvLimit = 128;
constexpr int MuJsTryLimit = 64;
constexpr double MuJsGcFactor = 5.0;
constexpr char MuJsTypeObject = 7;
constexpr int MuJsClassObject = 0;

struct MuJsValue
{
    union {
        int boolean;
        double number;
        char shortString[8];
        void *pointer;
    } u;
    char pad[7];
    char type;
};

struct MuJsProperty
{
    const char *name;
    MuJsProperty *left;
    MuJsProperty *right;
    int level;
    int atts;
    MuJsValue value;
    void *getter;
    void *setter;
};

struct MuJsObject
{
    int type;
    int extensible;
    MuJsProperty *properties;
    int count;
    MuJsObject *prototype;
};

struct MuJsStackTrace
{
    const char *name;
    const char *file;
    int line;
};

struct MuJsJumpbuf
{
    jmp_buf buf;
    void *environment;
    int envtop;
    int tracetop;
    int top;
    int bot;
    int strict;
    unsigned short *pc;
};

struct MuJsState
{
    void *actx;
    void *uctx;
    void *alloc;
    void *report;
    void *panic;
    void *strings;
    int defaultStrict;
    int strict;
    const char *filename;
    const char *source;
    int line;
    struct
    {
        char *text;
        int len;
        int cap;
    } lexbuf;
    int lexline;
    int lexchar;
    int lasttoken;
    int newline;
    int astdepth;
    int lookahead;
    const char *text;
    double number;
    void *gcast;
    void *prototypes[15];
    unsigned int seed;
    char scratch[12];
    int nextref;
    void *registry;
    void *global;
    void *environment;
    void *globalEnvironment;
    int top;
    int bot;
    MuJsValue *stack;
    int gcpause;
    int gcmark;
    unsigned int gccounter;
    unsigned int gcthresh;
    void *gcenv;
    void *gcfun;
    void *gcobj;
    void *gcstr;
    void *gcroot;
    int envtop;
    void *envstack[MuJsEnvLimit];
    int tracetop;
    MuJsStackTrace trace[MuJsEnvLimit];
    int trytop;
    MuJsJumpbuf trybuf[MuJsTryLimit];
};

// How often the watchdog repeats its writes once the deadline has passed: a collection that
// was already under way when it wrote resets the collector's threshold.
constexpr auto RepeatInterval = std::chrono::milliseconds(5);

constexpr long long NoDeadline = std::numeric_limits<long long>::max();

struct Trap
{
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    // Set by the GUI thread under the mutex; read by the fault handler.
    std::atomic<ZoScriptTrapTarget *> armed{nullptr};
    long long deadlineMs = 0;
    pthread_t thread{};
    int baseTry = 0;
    const char *message = nullptr;
    std::atomic<bool> fired{false};
    void *guard = nullptr;
    size_t guardSize = 0;
    struct sigaction previous = {};
    bool handlerInstalled = false;
    // The collector's pause counter when the run began, and how much of it the watchdog took
    // away to let the collector run inside a sort (see watchdog).
    int pauseAtArm = 0;
    int pauseTaken = 0;
    bool pauseTouched = false;
};

Trap &trap()
{
    static Trap *instance = new Trap;
    return *instance;
}

} // namespace

struct ZoScriptTrapTarget
{
    MuJsState *state;
    MuJsObject *watch;
    MuJsProperty *watchProperties;
    // Whether a sort was seen to raise the pause counter where the layout says it is.
    bool sortPauseKnown;
};

namespace {

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A frame that Array.prototype.sort set up around its comparator calls: its handler puts the
// collector's pause back and throws on, so the script's own try statements below it would catch
// the stop, and a script that sorts in a loop would never end.
bool isSortFrame(const MuJsState *p_state, int p_index)
{
    const MuJsJumpbuf &frame = p_state->trybuf[p_index];
    if (frame.pc || frame.tracetop < 0 || frame.tracetop >= MuJsEnvLimit)
        return false;
    const MuJsStackTrace &call = p_state->trace[frame.tracetop];
    return call.name && call.file && std::strcmp(call.file, "native") == 0 &&
           std::strcmp(call.name, "Array.prototype.sort") == 0;
}

// The frame the stop unwinds to: the innermost one C code set up other than a sort's, and above
// it the sorts stacked directly on it, whose handlers then clean up and pass the stop down with
// no script frame in between. Sorts above a script frame are unwound past (their buffers leak).
int stopFrame(const MuJsState *p_state, int p_baseTry, bool p_skipSorts)
{
    int frame = p_baseTry;
    for (int index = p_state->trytop - 1; index >= p_baseTry; --index) {
        if (!p_state->trybuf[index].pc && !(p_skipSorts && isSortFrame(p_state, index))) {
            frame = index;
            break;
        }
    }
    while (p_skipSorts && frame + 1 < p_state->trytop && isSortFrame(p_state, frame + 1))
        ++frame;
    return frame;
}

int sortFramesAbove(const MuJsState *p_state, int p_frame)
{
    int count = 0;
    for (int index = p_frame + 1; index < p_state->trytop; ++index)
        count += isSortFrame(p_state, index) ? 1 : 0;
    return count;
}

void onFault(int p_signal, siginfo_t *p_info, void *p_context)
{
    Trap &t = trap();
    ZoScriptTrapTarget *target = t.armed.load();
    char *address = static_cast<char *>(p_info->si_addr);
    char *guard = static_cast<char *>(t.guard);
    if (!target || !guard || address < guard || address >= guard + t.guardSize ||
        !pthread_equal(pthread_self(), t.thread)) {
        // Not ours: the previous handler (or the default action) takes the repeated fault.
        sigaction(SIGSEGV, &t.previous, nullptr);
        (void)p_signal;
        (void)p_context;
        return;
    }
    MuJsState *state = target->state;
    const int frame = stopFrame(state, t.baseTry, target->sortPauseKnown);
    const int skippedSorts = target->sortPauseKnown ? sortFramesAbove(state, frame) : 0;
    {
        // The watchdog writes under the mutex; it never waits for this thread, and this thread
        // does not hold the mutex inside the collector, so taking it here cannot deadlock.
        std::lock_guard<std::mutex> lock(t.mutex);
        // The collector stopped in its marking phase before it freed anything; the next
        // collection marks afresh.
        target->watch->properties = target->watchProperties;
        state->gcroot = nullptr;
        state->gcthresh = static_cast<unsigned int>(state->gccounter * MuJsGcFactor) + 1;
        // A sort under way pauses the collector again until it ends.
        state->gcpause += t.pauseTaken;
        t.pauseTaken = 0;
        // Sorts unwound past never lower the pause they raised.
        if (skippedSorts) {
            state->gcpause -= skippedSorts;
            t.pauseTouched = true;
        }
    }
    t.fired = true;
    // Handlers of the script's own try statements would swallow the stop: unwind straight to
    // the innermost frame that C code set up (the run's own, or a nested run's).
    state->trytop = frame + 1;
    js_State *j = reinterpret_cast<js_State *>(state);
    js_pushliteral(j, t.message);
    js_throw(j);
}

void watchdog()
{
    Trap &t = trap();
    std::unique_lock<std::mutex> lock(t.mutex);
    for (;;) {
        ZoScriptTrapTarget *target = t.armed.load();
        if (!target) {
            t.wake.wait(lock);
            continue;
        }
        // While the host has the run waiting, no deadline is set; a timed wait that far ahead
        // would overflow the clock and return at once, and this thread would then hold the
        // mutex nearly all the time, starving the script thread that wants to resume.
        if (t.deadlineMs == NoDeadline) {
            t.wake.wait(lock);
            continue;
        }
        const long long remaining = t.deadlineMs - nowMs();
        if (remaining > 0) {
            t.wake.wait_for(lock, std::chrono::milliseconds(remaining));
            continue;
        }
        // The next collection, at the next instruction, scans the watch object and faults.
        target->watch->properties = static_cast<MuJsProperty *>(t.guard);
        target->state->gcthresh = 0;
        // Array.prototype.sort pauses the collector while it holds values the collector
        // cannot see, so a comparator that loops would never be stopped. The pause is lifted
        // only together with the poisoned watch object: that collection faults while marking,
        // before it could free anything, and the handler puts the pause back. The script
        // thread counts the pause up and down without atomics; exchanging it only when it
        // still holds what was read can at worst leave it too high (the collector paused
        // longer, until the next round here), never too low. A sort that ends after its pause
        // was taken counts below zero, which pauses too: that is taken back here as well.
        int *pause = &target->state->gcpause;
        int seen = __atomic_load_n(pause, __ATOMIC_SEQ_CST);
        if (target->sortPauseKnown && seen != 0
            && __atomic_compare_exchange_n(pause, &seen, 0, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
            t.pauseTaken += seen;
            t.pauseTouched = true;
        }
        t.wake.wait_for(lock, RepeatInterval);
    }
}

// Set by the probe comparator: the pause counter read where the layout says it is, while a
// sort runs. Only prepare uses it, under the engine lock.
int g_pauseSeenInSort = -1;

void sortProbe(js_State *p_j)
{
    g_pauseSeenInSort = reinterpret_cast<MuJsState *>(p_j)->gcpause;
    js_pushnumber(p_j, 0);
}

// Sorts a two-element array with a comparator that reads the pause counter: a sort must
// raise it by one, or the watchdog leaves it alone. Inside the caller's try.
bool sortPauseMatches(js_State *p_j, MuJsState *p_state)
{
    const int before = p_state->gcpause;
    g_pauseSeenInSort = -1;
    js_newarray(p_j);
    js_pushnumber(p_j, 2);
    js_setindex(p_j, -2, 0);
    js_pushnumber(p_j, 1);
    js_setindex(p_j, -2, 1);
    js_getproperty(p_j, -1, "sort");
    js_copy(p_j, -2);
    js_newcfunction(p_j, sortProbe, "probe", 2);
    js_call(p_j, 1);
    js_pop(p_j, 2);
    return g_pauseSeenInSort == before + 1 && p_state->gcpause == before;
}

bool layoutMatches(js_State *p_j, MuJsState *p_state)
{
    if (p_state->uctx != js_getcontext(p_j))
        return false;
    const int before = js_gettop(p_j);
    js_pushnumber(p_j, 1);
    js_pushnumber(p_j, 2);
    const bool stackMatches = p_state->top - p_state->bot == js_gettop(p_j) &&
                              p_state->stack[p_state->top - 1].type != MuJsTypeObject;
    js_pop(p_j, 2);
    if (!stackMatches || js_gettop(p_j) != before)
        return false;
    js_gc(p_j, 0);
    if (p_state->gcroot || p_state->gcpause ||
        p_state->gcthresh != static_cast<unsigned int>(p_state->gccounter * MuJsGcFactor))
        return false;
    const int tryTop = p_state->trytop;
    if (tryTop < 0 || tryTop >= MuJsTryLimit)
        return false;
    bool tryMatches = false;
    if (setjmp(static_cast<struct __jmp_buf_tag *>(js_savetry(p_j)))) {
        js_pop(p_j, 1);
        return false;
    }
    tryMatches = p_state->trytop == tryTop + 1 && !p_state->trybuf[tryTop].pc &&
                 p_state->trybuf[tryTop].top == p_state->top && p_state->trybuf[tryTop].bot == p_state->bot;
    js_endtry(p_j);
    return tryMatches && p_state->trytop == tryTop;
}

} // namespace

bool zo_script_trap_available()
{
#ifdef ZO_SCRIPT_TRAP_UNAVAILABLE
    return false;
#else
    return true;
#endif
}

ZoScriptTrapTarget *zo_script_trap_prepare(js_State *p_j)
{
    if (!zo_script_trap_available() || !p_j)
        return nullptr;
    MuJsState *state = reinterpret_cast<MuJsState *>(p_j);
    if (setjmp(static_cast<struct __jmp_buf_tag *>(js_savetry(p_j)))) {
        js_pop(p_j, 1);
        return nullptr;
    }
    if (!layoutMatches(p_j, state)) {
        js_endtry(p_j);
        return nullptr;
    }
    // A plain object nobody else can reach, kept alive in the registry: the collector scans it
    // in every collection, and only the collector reads its property tree.
    js_newobject(p_j);
    const MuJsValue &value = state->stack[state->top - 1];
    MuJsObject *watch = value.type == MuJsTypeObject ? static_cast<MuJsObject *>(value.u.pointer) : nullptr;
    js_setregistry(p_j, "zoScriptTrap");
    const bool sortPauseKnown = sortPauseMatches(p_j, state);
    js_endtry(p_j);
    if (!watch || watch->type != MuJsClassObject || watch->extensible != 1 || watch->count != 0 ||
        !watch->properties || watch->properties->level != 0)
        return nullptr;
    auto *target = new ZoScriptTrapTarget{state, watch, watch->properties, sortPauseKnown};
    return target;
}

void zo_script_trap_release(ZoScriptTrapTarget *p_target)
{
    delete p_target;
}

bool zo_script_trap_arm(ZoScriptTrapTarget *p_target, long long p_deadlineMs, const char *p_message)
{
    if (!p_target)
        return false;
    Trap &t = trap();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.armed.load())
        return false;
    if (!t.guard) {
        const long pageSize = sysconf(_SC_PAGESIZE);
        t.guardSize = pageSize > 0 ? static_cast<size_t>(pageSize) : 4096;
        void *guard = mmap(nullptr, t.guardSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (guard == MAP_FAILED)
            return false;
        t.guard = guard;
    }
    if (!t.handlerInstalled) {
        struct sigaction action = {};
        action.sa_sigaction = onFault;
        // No deferral: the handler leaves by longjmp, which would leave the signal blocked.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGSEGV, &action, &t.previous) != 0)
            return false;
        t.handlerInstalled = true;
    }
    if (!t.started) {
        std::thread(watchdog).detach();
        t.started = true;
    }
    t.thread = pthread_self();
    t.baseTry = p_target->state->trytop;
    t.pauseAtArm = p_target->state->gcpause;
    t.pauseTaken = 0;
    t.pauseTouched = false;
    t.deadlineMs = p_deadlineMs;
    t.message = p_message;
    t.fired = false;
    t.armed = p_target;
    t.wake.notify_all();
    return true;
}

long long zo_script_trap_pause()
{
    Trap &t = trap();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (!t.armed.load())
        return -1;
    const long long remaining = t.deadlineMs - nowMs();
    t.deadlineMs = NoDeadline;
    return remaining;
}

void zo_script_trap_resume(long long p_remainingMs)
{
    if (p_remainingMs < 0)
        return;
    Trap &t = trap();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.deadlineMs = nowMs() + p_remainingMs;
    t.wake.notify_all();
}

int zo_script_trap_collector_pause(ZoScriptTrapTarget *p_target)
{
    return p_target ? p_target->state->gcpause : -1;
}

bool zo_script_trap_disarm(ZoScriptTrapTarget *p_target)
{
    if (!p_target)
        return false;
    Trap &t = trap();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.armed.load() != p_target)
        return false;
    t.armed = nullptr;
    p_target->watch->properties = p_target->watchProperties;
    // The run has returned, so no sort of it is under way: the pause is what it was before.
    if (t.pauseTouched)
        p_target->state->gcpause = t.pauseAtArm;
    t.pauseTaken = 0;
    t.pauseTouched = false;
    if (p_target->state->gcthresh == 0)
        p_target->state->gcthresh = static_cast<unsigned int>(p_target->state->gccounter * MuJsGcFactor) + 1;
    const bool fired = t.fired;
    t.fired = false;
    return fired;
}
