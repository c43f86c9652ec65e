// The connection's worker thread: one thread for every transfer, each job
// waited for before the next starts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/commworker.h"

namespace {

TEST(CommWorker, RunsEveryJobOnOneThreadOfItsOwn)
{
    std::set<std::thread::id> threads;
    int runs = 0;
    {
        CCommWorker worker;
        EXPECT_FALSE(worker.IsBusy());
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(worker.Start([&] {
                threads.insert(std::this_thread::get_id());
                ++runs;
            }));
            EXPECT_TRUE(worker.IsBusy());
            worker.Wait();
            EXPECT_FALSE(worker.IsBusy());
            // Waited for: what the job did is seen here.
            EXPECT_EQ(runs, i + 1);
        }
    }
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(CommWorker, AJobStillRunningIsWaitedForBeforeTheNextAndAtTheEnd)
{
    std::atomic<int> finished{0};
    const auto slowJob = [&finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
    };
    {
        CCommWorker worker;
        ASSERT_TRUE(worker.Start(slowJob));
        // Starting again first lets the running job end.
        ASSERT_TRUE(worker.Start(slowJob));
        EXPECT_GE(finished.load(), 1);
    }
    EXPECT_EQ(finished.load(), 2);
}

}  // namespace
