// The pool of rasterising threads: each with a cloned context of its own, drawing bands of
// prepared renders while the engine lock is free for everyone else.
#include "engine/engine_render.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int MaxParallelism = 8;

struct BandJob
{
    bool (*band)(fz_context *, void *, int);
    void *data;
    int count;
    // Next band to hand out, bands finished, whether any failed; under the pool's mutex.
    int next;
    int done;
    bool failed;
};

// Never destroyed: worker threads may still wait on them while the process exits.
struct Pool
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<BandJob *> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
};

Pool &pool()
{
    static Pool *instance = new Pool;
    return *instance;
}

// Takes the next band of the oldest job with bands left; null when there is none. Under
// the pool's mutex.
BandJob *claim(Pool &p_pool, int *p_band)
{
    while (!p_pool.jobs.empty()) {
        BandJob *job = p_pool.jobs.front();
        if (job->next < job->count) {
            *p_band = job->next++;
            if (job->next == job->count)
                p_pool.jobs.pop_front();
            return job;
        }
        p_pool.jobs.pop_front();
    }
    return nullptr;
}

void finish(Pool &p_pool, BandJob *p_job, bool p_ok)
{
    if (!p_ok)
        p_job->failed = true;
    if (++p_job->done == p_job->count)
        p_pool.finished.notify_all();
}

void workerLoop(ZoWorkContext p_context)
{
    Pool &shared = pool();
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        int band = 0;
        BandJob *job = claim(shared, &band);
        if (!job) {
            if (shared.stopping)
                break;
            shared.wake.wait(lock);
            continue;
        }
        lock.unlock();
        const bool ok = job->band(p_context.ctx, job->data, band);
        lock.lock();
        finish(shared, job, ok);
    }
    lock.unlock();
    fz_drop_context(p_context.ctx);
}

} // namespace

int zo_render_parallelism()
{
    static const int processors = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        int count = 0;
        if (sched_getaffinity(0, sizeof(set), &set) == 0)
            count = CPU_COUNT(&set);
        if (count <= 0)
            count = static_cast<int>(std::thread::hardware_concurrency());
        return std::max(1, std::min(count, MaxParallelism));
    }();
    return processors;
}

void zo_render_pool_start()
{
    Pool &shared = pool();
    std::lock_guard<std::mutex> guard(shared.mutex);
    if (!shared.threads.empty() || zo_render_parallelism() < 2)
        return;
    shared.stopping = false;
    for (int i = 1; i < zo_render_parallelism(); ++i) {
        const ZoWorkContext context = zo_engine_take_context();
        if (!context.ctx)
            break;
        try {
            shared.threads.emplace_back(workerLoop, context);
        } catch (...) {
            // No thread to be had: the pool makes do with those it has.
            fz_drop_context(context.ctx);
            break;
        }
    }
}

void zo_render_pool_stop()
{
    Pool &shared = pool();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(shared.mutex);
        shared.stopping = true;
        threads.swap(shared.threads);
    }
    shared.wake.notify_all();
    // Workers finish the jobs still queued before they leave.
    for (std::thread &thread : threads)
        thread.join();
}

bool zo_render_pool_run(fz_context *p_callerCtx, int p_count, bool (*p_band)(fz_context *, void *, int),
                        void *p_data)
{
    BandJob job = {p_band, p_data, p_count, 0, 0, false};
    Pool &shared = pool();
    std::unique_lock<std::mutex> lock(shared.mutex);
    const bool helped = !shared.threads.empty() && p_count > 1;
    if (helped) {
        shared.jobs.push_back(&job);
        shared.wake.notify_all();
    }
    // The caller draws bands too, until none is left to hand out.
    while (job.next < job.count) {
        const int band = job.next++;
        lock.unlock();
        const bool ok = p_band(p_callerCtx, p_data, band);
        lock.lock();
        finish(shared, &job, ok);
    }
    if (helped) {
        shared.jobs.erase(std::remove(shared.jobs.begin(), shared.jobs.end(), &job), shared.jobs.end());
        shared.finished.wait(lock, [&job] { return job.done == job.count; });
    }
    return !job.failed;
}
