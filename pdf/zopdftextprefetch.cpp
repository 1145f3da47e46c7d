// The search's page-text workers: one engine text reader per worker, pages claimed in the
// walk's order, results handed back under one mutex.
#include "pdf/zopdftextprefetch.h"

#include "pdf/zopdflibrary.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include <sched.h>

namespace {

// Pages each worker may read ahead of the walk: enough to keep it busy while the walk
// searches, few enough that a stopped search has read little for nothing and the texts
// waiting stay small.
constexpr int PagesAheadPerWorker = 4;
constexpr int MaxWorkers = 8;

std::atomic<int> g_workerCount{-1};

struct Result
{
    bool ok;
    QByteArray text;
};

// Workers whose search has ended but who still close their readers: the process waits for
// them as it ends, so that none runs while the process goes away.
struct LiveWorkers
{
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;

    ~LiveWorkers()
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return count == 0; });
    }
};

LiveWorkers &liveWorkers()
{
    static LiveWorkers workers;
    return workers;
}

} // namespace

struct ZoPDFTextPrefetch::Shared
{
    // Holds the bytes of a document from memory for as long as a reader may read them.
    QByteArray memory;
    // A plain vector, filled before the workers start: reading an implicitly shared QVector
    // through its non-const accessors detaches it, which threads reading it at once must not.
    std::vector<int> order;
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex: a worker takes its reader out of the list before it closes it.
    std::vector<FPDF_ZOTEXTREADER> readers;
    int nextPosition = 0;
    int walkPosition = 0;
    int window = 0;
    bool stopping = false;
    std::map<int, Result> results;
};

ZoPDFTextPrefetch::ZoPDFTextPrefetch(FPDF_DOCUMENT p_document, const QByteArray &p_password,
                                     const QByteArray &p_memory, const QVector<int> &p_pages, int p_workers)
    : shared(std::make_shared<Shared>())
{
    shared->memory = p_memory;
    shared->order.assign(p_pages.cbegin(), p_pages.cend());
    for (int i = 0; i < p_pages.size(); ++i)
        positions.insert(p_pages[i], i);
    const int count = std::min({p_workers, MaxWorkers, static_cast<int>(p_pages.size())});
    if (!p_document || count < 1)
        return;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        for (int i = 0; i < count; ++i) {
            FPDF_ZOTEXTREADER reader =
                FPDF_ZoOpenTextReader(p_document, p_password.isNull() ? nullptr : p_password.constData());
            if (!reader)
                break;
            shared->readers.push_back(reader);
        }
    }
    started = static_cast<int>(shared->readers.size());
    shared->window = started * PagesAheadPerWorker;
    LiveWorkers &live = liveWorkers();
    for (int i = 0; i < started; ++i) {
        {
            std::lock_guard<std::mutex> guard(live.mutex);
            ++live.count;
        }
        std::thread(&ZoPDFTextPrefetch::work, shared, i).detach();
    }
}

ZoPDFTextPrefetch::~ZoPDFTextPrefetch()
{
    stop();
}

void ZoPDFTextPrefetch::stop()
{
    {
        std::lock_guard<std::mutex> guard(shared->mutex);
        shared->stopping = true;
        for (FPDF_ZOTEXTREADER reader : shared->readers)
            FPDF_ZoStopTextReader(reader);
    }
    shared->changed.notify_all();
}

QVector<QPair<int, QByteArray>> ZoPDFTextPrefetch::takeUnused()
{
    QVector<QPair<int, QByteArray>> unused;
    std::lock_guard<std::mutex> guard(shared->mutex);
    for (auto &entry : shared->results) {
        if (entry.second.ok)
            unused.append(qMakePair(shared->order[static_cast<size_t>(entry.first)], std::move(entry.second.text)));
    }
    shared->results.clear();
    return unused;
}

ZoPDFTextPrefetch::Outcome ZoPDFTextPrefetch::take(int p_page, int p_waitMs, QByteArray *p_text)
{
    const int position = positions.value(p_page, -1);
    if (position < 0 || started == 0)
        return TextFailed;
    Shared &state = *shared;
    std::unique_lock<std::mutex> lock(state.mutex);
    if (position > state.walkPosition) {
        state.walkPosition = position;
        state.results.erase(state.results.begin(), state.results.lower_bound(position));
        state.changed.notify_all();
    }
    // A page the workers will not reach (the walk went back, or it lies beyond them) is read
    // by the walk itself.
    if (position < state.walkPosition)
        return TextFailed;
    const auto ready = [&] { return state.results.count(position) > 0 || state.stopping; };
    if (!state.changed.wait_for(lock, std::chrono::milliseconds(std::max(p_waitMs, 0)), ready))
        return TextPending;
    const auto found = state.results.find(position);
    if (found == state.results.end())
        return TextFailed;
    const bool ok = found->second.ok;
    if (ok)
        *p_text = std::move(found->second.text);
    state.results.erase(found);
    return ok ? TextReady : TextFailed;
}

void ZoPDFTextPrefetch::work(std::shared_ptr<Shared> p_shared, int p_worker)
{
    Shared &state = *p_shared;
    FPDF_ZOTEXTREADER reader = state.readers[static_cast<size_t>(p_worker)];
    for (;;) {
        int position;
        {
            std::unique_lock<std::mutex> lock(state.mutex);
            state.changed.wait(lock, [&] {
                return state.stopping || state.nextPosition >= static_cast<int>(state.order.size()) ||
                       state.nextPosition < state.walkPosition + state.window;
            });
            if (state.stopping || state.nextPosition >= static_cast<int>(state.order.size()))
                break;
            // Pages the walk has passed are not worth reading any more.
            state.nextPosition = std::max(state.nextPosition, state.walkPosition);
            position = state.nextPosition++;
        }
        Result result = {false, QByteArray()};
        const int count = FPDF_ZoTextReaderLoadPage(reader, state.order[static_cast<size_t>(position)]);
        if (count >= 0) {
            result.ok = true;
            if (count > 0) {
                result.text = QByteArray(count * 3, Qt::Uninitialized);
                FPDF_ZoTextReaderGetPage(reader, reinterpret_cast<unsigned short *>(result.text.data()),
                                         reinterpret_cast<unsigned char *>(result.text.data() + count * 2), count);
            }
        }
        {
            std::lock_guard<std::mutex> guard(state.mutex);
            if (state.stopping)
                break;
            if (position >= state.walkPosition)
                state.results[position] = std::move(result);
        }
        state.changed.notify_all();
    }
    // Out of the list first, so that stop no longer reaches it; closed beside the other
    // workers and mostly before the walk ends, not by the document's thread.
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        state.readers[static_cast<size_t>(p_worker)] = nullptr;
    }
    FPDF_ZoCloseTextReader(reader);
    p_shared.reset();
    LiveWorkers &live = liveWorkers();
    std::lock_guard<std::mutex> guard(live.mutex);
    --live.count;
    live.done.notify_all();
}

void ZoPDFTextPrefetch::setWorkerCount(int p_count)
{
    g_workerCount.store(p_count < 0 ? -1 : std::min(p_count, MaxWorkers));
}

int ZoPDFTextPrefetch::workerCount()
{
    const int set = g_workerCount.load();
    return set >= 0 ? set : idleCores();
}

int ZoPDFTextPrefetch::idleCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int cores = 1;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    return std::clamp(cores - 1, 0, MaxWorkers);
}
