// The threads that draw a frame's row bands: every task runs once, a task's exception reaches the caller
// instead of ending the process, and a job given up waits only for the tasks already taken.
#include "graphicsdb/render/RenderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using graphicsdb::RenderWorkers;

// The parameter is the thread count given to the RenderWorkers constructor. Each test builds its
// own workers, so no job or failure carries over from one test to another.
class RenderWorkersTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RenderWorkersTest, EveryTaskRunsOnceWhateverTheCount)
{
    RenderWorkers workers(GetParam());
    for (int count : {0, 1, 2, 7, 100}) {
        // One counter per index, so that a task run twice cannot make up for one left out, as it
        // could in a total. A count of 0 checks only that the calls return.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        workers.run(count, [&](int index) { ++runs[static_cast<std::size_t>(index)]; });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1) << "task " << i << " of " << count;
        }
        std::vector<std::atomic<int>> started(static_cast<std::size_t>(count));
        // With several threads, tasks may still run after start returns, so the counters captured
        // by reference must live until wait has returned.
        const std::function<void(int)> task = [&](int index) { ++started[static_cast<std::size_t>(index)]; };
        workers.start(count, task);
        workers.wait();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(started[static_cast<std::size_t>(i)], 1) << "started task " << i << " of " << count;
        }
    }
}

TEST_P(RenderWorkersTest, ATaskThatThrowsReachesTheCallerAfterTheOthersRan)
{
    RenderWorkers workers(GetParam());
    std::atomic<int> ran{0};
    // The count goes up before the throw, so ran reaches 16 only if the 15 other tasks run despite
    // the failure.
    const auto throwingAtThree = [&](int index) {
        ++ran;
        if (index == 3) {
            throw std::runtime_error("band 3");
        }
    };
    EXPECT_THROW(workers.run(16, throwingAtThree), std::runtime_error);
    EXPECT_EQ(ran, 16);

    ran = 0;
    const std::function<void(int)> task = throwingAtThree;
    // With one thread, start runs the tasks itself and so throws; otherwise the exception comes
    // out of wait.
    if (workers.threads() > 1) {
        workers.start(16, task);
        EXPECT_THROW(workers.wait(), std::runtime_error);
    } else {
        EXPECT_THROW(workers.start(16, task), std::runtime_error);
    }
    EXPECT_EQ(ran, 16);
    // The failure belongs to that job alone: the next runs clean.
    ran = 0;
    EXPECT_NO_THROW(workers.run(16, [&](int) { ++ran; }));
    EXPECT_EQ(ran, 16);
}

TEST_P(RenderWorkersTest, AnAbandonedJobWaitsOnlyForTheTasksTaken)
{
    RenderWorkers workers(GetParam());
    if (workers.threads() == 1) {
        GTEST_SKIP() << "without workers a started job has run before start returns";
    }
    std::atomic<int> ran{0};
    const std::function<void(int)> slow = [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++ran;
    };
    // At 2 ms or more each, 10000 tasks take at least 5 s even on four threads, so the abandon
    // about 5 ms later comes long before the end.
    workers.start(10000, slow);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    workers.abandon();
    const int atAbandon = ran;
    EXPECT_LT(atAbandon, 10000);
    // Five times a task's sleep: a task still running after abandon would have time to raise ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ran, atAbandon) << "no task may run once abandon has returned";
    // The same workers must take a new job after an abandoned one; a leftover slow task would also
    // raise ran and could push it past 8.
    ran = 0;
    workers.run(8, [&](int) { ++ran; });
    EXPECT_EQ(ran, 8);
}

INSTANTIATE_TEST_SUITE_P(Threads, RenderWorkersTest, ::testing::Values(1u, 2u, 4u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return std::to_string(info.param) + "Threads";
                         });

} // namespace
