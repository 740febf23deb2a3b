// Threads that draw the rows of a frame side by side: a job is a number of tasks (row bands of the
// image) that the calling thread and the workers take one by one until none is left.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace graphicsdb {

class RenderWorkers {
public:
    // At most this many threads draw one frame, the caller included.
    static constexpr unsigned kMaxThreads = 8;

    // Starts threads - 1 workers (none for one thread); a worker that cannot be started leaves fewer.
    explicit RenderWorkers(unsigned threads);
    ~RenderWorkers();
    RenderWorkers(const RenderWorkers &) = delete;
    RenderWorkers &operator=(const RenderWorkers &) = delete;

    // The threads a frame may use here: the processors this process may run on, within kMaxThreads.
    static unsigned available();
    // Threads working on a job, the caller included.
    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Runs task(0) .. task(count - 1), each once, spread over the threads; returns when all are done.
    // The first exception a task threw, on whichever thread, is thrown here once all are done.
    void run(int count, const std::function<void(int)> &task);
    // Starts task(0) .. task(count - 1) on the workers alone and returns; the task must stay alive until
    // wait() or abandon() has returned. Without workers the tasks run here and now.
    void start(int count, const std::function<void(int)> &task);
    // Returns once the job last started is done, running here the tasks no worker has taken yet; throws
    // as run() does.
    void wait();
    // Hands out no more tasks of the job last started and returns once those taken are done, dropping
    // any exception: for leaving a frame that is being given up.
    void abandon() noexcept;
    // Runs task(first, last) over rows 0 .. rows - 1 cut into one band a thread.
    void runRows(int rows, const std::function<void(int first, int last)> &task);

private:
    void work();
    // Takes and runs tasks of the current job until none is left.
    void drain(std::unique_lock<std::mutex> &lock);
    // Under the lock: makes task the current job of count tasks and wakes the workers.
    void beginJob(int count, const std::function<void(int)> &task);
    // Runs every task on this thread, then throws the first exception one of them threw.
    static void runHere(int count, const std::function<void(int)> &task);
    // After a job: forgets its task and throws what one of its tasks threw, if any.
    void endJob(std::unique_lock<std::mutex> &lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)> *task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int running_ = 0;
    unsigned long long job_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};

} // namespace graphicsdb
