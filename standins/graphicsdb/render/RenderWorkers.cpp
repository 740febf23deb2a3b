/*
 * Shares numbered tasks among a fixed set of threads, one job at a time. beginJob() publishes the
 * task, its count and a new job number under mutex_, and drain(), run by workers and by a caller
 * in run() or wait(), hands out indices from next_. A job is over when no index is left and
 * running_ is zero; done_ signals that. The caller's task is held only by pointer, so it must
 * outlive the job, and each start() needs a wait() or abandon() before the next job.
 */
#include "graphicsdb/render/RenderWorkers.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace graphicsdb {

RenderWorkers::RenderWorkers(unsigned threads)
{
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // Letting the exception out would destroy the joinable threads already in workers_,
            // which terminates the process.
            break;   // fewer threads draw the same frame
        }
    }
}

RenderWorkers::~RenderWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &worker : workers_) {
        worker.join();
    }
}

unsigned RenderWorkers::available()
{
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    // The processors this process may run on (taskset, a container's cpuset), not all the machine has:
    // more threads than those would only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        processors = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    // hardware_concurrency() may return 0 when the number is unknown; the lower bound turns that
    // into one thread.
    return std::clamp(processors, 1u, kMaxThreads);
}

void RenderWorkers::run(int count, const std::function<void(int)> &task)
{
    if (workers_.empty() || count <= 1) {
        return runHere(count, task);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    beginJob(count, task);
    drain(lock);
    done_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
    endJob(lock);
}

void RenderWorkers::runRows(int rows, const std::function<void(int first, int last)> &task)
{
    const int bands = static_cast<int>(threads());
    // Neighbouring bands share the same division, so they meet without gap or overlap: 10 rows in
    // 4 bands give 0-1, 2-4, 5-6 and 7-9. With fewer rows than bands some come out empty, with
    // last = first - 1, and the task must accept that.
    run(bands, [&](int band) { task(band * rows / bands, (band + 1) * rows / bands - 1); });
}

void RenderWorkers::start(int count, const std::function<void(int)> &task)
{
    if (workers_.empty()) {
        return runHere(count, task);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    beginJob(count, task);
}

void RenderWorkers::beginJob(int count, const std::function<void(int)> &task)
{
    task_ = &task;
    count_ = count;
    next_ = 0;
    // Lets a worker tell this job from the one it drained last, even if both use the same task
    // object.
    ++job_;
    wake_.notify_all();
}

void RenderWorkers::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Tasks nobody has taken yet are run here rather than waited for.
    if (task_ != nullptr) {
        drain(lock);
    }
    done_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
    endJob(lock);
}

void RenderWorkers::runHere(int count, const std::function<void(int)> &task)
{
    std::exception_ptr failure;
    for (int i = 0; i < count; ++i) {
        try {
            task(i);
        } catch (...) {
            // Later tasks still run after a failure, as they do on the workers, and only the first
            // exception is kept.
            if (failure == nullptr) {
                failure = std::current_exception();
            }
        }
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
}

void RenderWorkers::abandon() noexcept
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Makes the indices look used up, so each drain() loop stops after its current task.
    next_ = count_;
    done_.wait(lock, [this] { return running_ == 0; });
    task_ = nullptr;
    failure_ = nullptr;
}

void RenderWorkers::endJob(std::unique_lock<std::mutex> &lock)
{
    task_ = nullptr;
    if (failure_ == nullptr) {
        return;
    }
    // Cleared before the throw so that the next job does not report this failure again.
    std::exception_ptr failure = failure_;
    failure_ = nullptr;
    lock.unlock();
    std::rethrow_exception(failure);
}

void RenderWorkers::drain(std::unique_lock<std::mutex> &lock)
{
    while (next_ < count_) {
        const int index = next_++;
        // Counted under the same lock that took the index; otherwise a waiter could see no index
        // left and nothing running, and release the task before it is called.
        ++running_;
        const std::function<void(int)> &task = *task_;
        lock.unlock();
        // A task that throws on a worker must not end the process; its job's caller gets the exception.
        std::exception_ptr thrown;
        try {
            task(index);
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        if (thrown != nullptr && failure_ == nullptr) {
            failure_ = thrown;
        }
        --running_;
    }
    if (running_ == 0) {
        done_.notify_all();
    }
}

void RenderWorkers::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    unsigned long long seen = 0;
    for (;;) {
        // The null check keeps a worker that wakes after the job has ended from draining a
        // forgotten task.
        wake_.wait(lock, [&] { return stopping_ || (job_ != seen && task_ != nullptr); });
        if (stopping_) {
            return;
        }
        seen = job_;
        drain(lock);
    }
}

} // namespace graphicsdb
