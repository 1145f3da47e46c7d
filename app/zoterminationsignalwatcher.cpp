// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread.
#include "app/zoterminationsignalwatcher.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A signal handler may do almost nothing; it writes the signal number into a pipe whose
// other end the event loop watches (the self-pipe pattern).
int pipeFds[2] = {-1, -1};
std::atomic<bool> watcherActive{false};
// Lock-free, so the handler may set it.
std::atomic<bool> arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");
const int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[3];

void onSignal(int p_signal)
{
    const int savedErrno = errno;
    arrived = true;
    const unsigned char number = static_cast<unsigned char>(p_signal);
    ssize_t written = ::write(pipeFds[1], &number, 1);
    (void)written;
    errno = savedErrno;
}

} // namespace

ZoTerminationSignalWatcher::ZoTerminationSignalWatcher(QObject *p_parent) : QObject(p_parent)
{
    bool expected = false;
    if (!watcherActive.compare_exchange_strong(expected, true))
        return;
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        watcherActive = false;
        return;
    }
    arrived = false;
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ZoTerminationSignalWatcher::onReadable);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof(handledSignals) / sizeof(handledSignals[0]); ++i)
        sigaction(handledSignals[i], &action, &previousActions[i]);
}

ZoTerminationSignalWatcher::~ZoTerminationSignalWatcher()
{
    if (!notifier)
        return;
    for (size_t i = 0; i < sizeof(handledSignals) / sizeof(handledSignals[0]); ++i)
        sigaction(handledSignals[i], &previousActions[i], nullptr);
    delete notifier;
    notifier = nullptr;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    watcherActive = false;
}

bool ZoTerminationSignalWatcher::signalArrived()
{
    return arrived;
}

void ZoTerminationSignalWatcher::onReadable()
{
    unsigned char number = 0;
    while (::read(pipeFds[0], &number, 1) == 1) {
        requested = true;
        emit sTerminationRequested(number);
    }
}
