// The search's page-text workers: one engine text reader per worker, pages claimed in the
// walk's order, results handed back under one mutex.
#include "pdf/zopdftextprefetch.h"

#include "pdf/zopdflibrary.h"

#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <sched.h>

namespace {

// Pages each worker may read ahead of the walk: enough to keep it busy while the walk
// searches, few enough that a stopped search has read little for nothing and the texts
// waiting stay small.
constexpr int PagesAheadPerWorker = 4;
constexpr int MaxWorkers = 8;

std::atomic<int> g_workerCount{-1};

} // namespace

ZoPDFTextPrefetch::ZoPDFTextPrefetch(FPDF_DOCUMENT p_document, const QByteArray &p_password,
                                     const QByteArray &p_memory, const QVector<int> &p_pages, int p_workers)
    : memory(p_memory), order(p_pages)
{
    for (int i = 0; i < order.size(); ++i)
        positions.insert(order[i], i);
    const int count = std::min({p_workers, MaxWorkers, static_cast<int>(order.size())});
    if (!p_document || count < 1)
        return;
    {
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        for (int i = 0; i < count; ++i) {
            FPDF_ZOTEXTREADER reader =
                FPDF_ZoOpenTextReader(p_document, p_password.isNull() ? nullptr : p_password.constData());
            if (!reader)
                break;
            readers.push_back(reader);
        }
    }
    window = static_cast<int>(readers.size()) * PagesAheadPerWorker;
    for (int i = 0; i < static_cast<int>(readers.size()); ++i)
        workers.emplace_back(&ZoPDFTextPrefetch::work, this, i);
}

ZoPDFTextPrefetch::~ZoPDFTextPrefetch()
{
    stop();
    // Those whose worker never started.
    for (FPDF_ZOTEXTREADER reader : readers)
        FPDF_ZoCloseTextReader(reader);
}

void ZoPDFTextPrefetch::stop()
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
        for (FPDF_ZOTEXTREADER reader : readers)
            FPDF_ZoStopTextReader(reader);
    }
    changed.notify_all();
    for (std::thread &worker : workers)
        worker.join();
    workers.clear();
}

QVector<QPair<int, QByteArray>> ZoPDFTextPrefetch::takeUnused()
{
    QVector<QPair<int, QByteArray>> unused;
    std::lock_guard<std::mutex> guard(mutex);
    for (auto &entry : results) {
        if (entry.second.ok)
            unused.append(qMakePair(order[entry.first], std::move(entry.second.text)));
    }
    results.clear();
    return unused;
}

ZoPDFTextPrefetch::Outcome ZoPDFTextPrefetch::take(int p_page, int p_waitMs, QByteArray *p_text)
{
    const int position = positions.value(p_page, -1);
    if (position < 0 || workers.empty())
        return TextFailed;
    std::unique_lock<std::mutex> lock(mutex);
    if (position > walkPosition) {
        walkPosition = position;
        results.erase(results.begin(), results.lower_bound(position));
        changed.notify_all();
    }
    // A page the workers will not reach (the walk went back, or it lies beyond them) is read
    // by the walk itself.
    if (position < walkPosition)
        return TextFailed;
    const auto ready = [&] { return results.count(position) > 0 || stopping; };
    if (!changed.wait_for(lock, std::chrono::milliseconds(std::max(p_waitMs, 0)), ready))
        return TextPending;
    const auto found = results.find(position);
    if (found == results.end())
        return TextFailed;
    const bool ok = found->second.ok;
    if (ok)
        *p_text = std::move(found->second.text);
    results.erase(found);
    return ok ? TextReady : TextFailed;
}

void ZoPDFTextPrefetch::work(int p_worker)
{
    FPDF_ZOTEXTREADER reader = readers[static_cast<size_t>(p_worker)];
    // Each worker closes its own reader once it is done, beside the others and mostly before
    // the walk ends, instead of the document's thread closing them all one after the other.
    // Taken out of the list first, so that stop no longer reaches it.
    const auto closeReader = qScopeGuard([&] {
        {
            std::lock_guard<std::mutex> guard(mutex);
            readers[static_cast<size_t>(p_worker)] = nullptr;
        }
        FPDF_ZoCloseTextReader(reader);
    });
    for (;;) {
        int position;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] {
                return stopping || nextPosition >= order.size() || nextPosition < walkPosition + window;
            });
            if (stopping || nextPosition >= order.size())
                return;
            // Pages the walk has passed are not worth reading any more.
            nextPosition = std::max(nextPosition, walkPosition);
            position = nextPosition++;
        }
        Result result = {false, QByteArray()};
        const int count = FPDF_ZoTextReaderLoadPage(reader, order[position]);
        if (count >= 0) {
            result.ok = true;
            if (count > 0) {
                result.text = QByteArray(count * 3, Qt::Uninitialized);
                FPDF_ZoTextReaderGetPage(reader, reinterpret_cast<unsigned short *>(result.text.data()),
                                         reinterpret_cast<unsigned char *>(result.text.data() + count * 2), count);
            }
        }
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (stopping)
                return;
            if (position >= walkPosition)
                results[position] = std::move(result);
        }
        changed.notify_all();
    }
}

void ZoPDFTextPrefetch::setWorkerCount(int p_count)
{
    g_workerCount.store(p_count < 0 ? -1 : std::min(p_count, MaxWorkers));
}

int ZoPDFTextPrefetch::idleCores()
{
    const int set = g_workerCount.load();
    if (set >= 0)
        return set;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int cores = 1;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    return std::clamp(cores - 1, 0, MaxWorkers);
}
