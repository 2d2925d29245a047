// The chat's worker threads: a few at once, the rest of the jobs in line.

#include "core/chat/WorkerPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::seconds kWait{10};

// Jobs that record when they start and then hold their thread until released.
class HeldJobs {
public:
    WorkerPool::Job job(int number) {
        return [this, number] {
            std::unique_lock lock(mutex_);
            started_.push_back(number);
            ++running_;
            maxRunning_ = std::max(maxRunning_, running_);
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_ || permits_ > 0; });
            if (!released_) {
                --permits_;
            }
            --running_;
            ++finished_;
            changed_.notify_all();
        };
    }
    bool waitUntilRunning(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWait, [&] { return running_ == count; });
    }
    bool waitUntilStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWait, [&] { return started_.size() == count; });
    }
    bool waitUntilFinished(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWait, [&] { return finished_ == count; });
    }
    // Lets one job end, whichever.
    void releaseOne() {
        const std::lock_guard lock(mutex_);
        ++permits_;
        changed_.notify_all();
    }
    void release() {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::vector<int> started() const {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    int maxRunning() const {
        const std::lock_guard lock(mutex_);
        return maxRunning_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> started_;
    int running_ = 0;
    int maxRunning_ = 0;
    int finished_ = 0;
    int permits_ = 0;
    bool released_ = false;
};

bool waitForNoThreads(const WorkerPool& pool) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (pool.threads() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(WorkerPool, runsAFewJobsAtOnceAndTheRestInTheOrderPosted) {
    HeldJobs jobs;
    WorkerPool pool(3);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(pool.post(jobs.job(i)));
    }
    ASSERT_TRUE(jobs.waitUntilRunning(3));
    EXPECT_EQ(pool.threads(), 3);
    // The first three start together, in any order; each job that ends lets the first one
    // still in line start.
    for (std::size_t next = 3; next < 10; ++next) {
        jobs.releaseOne();
        ASSERT_TRUE(jobs.waitUntilStarted(next + 1));
        EXPECT_EQ(jobs.started()[next], static_cast<int>(next));
        EXPECT_EQ(pool.threads(), 3);
    }
    jobs.release();
    ASSERT_TRUE(jobs.waitUntilFinished(10));
    EXPECT_EQ(jobs.maxRunning(), 3);
    // An idle pool holds no thread.
    EXPECT_TRUE(waitForNoThreads(pool));
    // And starts one again for the next job.
    ASSERT_TRUE(pool.post(jobs.job(10)));
    ASSERT_TRUE(jobs.waitUntilFinished(11));
}

TEST(WorkerPool, jobsWaitingWhenThePoolGoesStillRun) {
    HeldJobs jobs;
    {
        WorkerPool pool(2);
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(pool.post(jobs.job(i)));
        }
        ASSERT_TRUE(jobs.waitUntilRunning(2));
    }
    jobs.release();
    ASSERT_TRUE(jobs.waitUntilFinished(6));
    EXPECT_EQ(jobs.maxRunning(), 2);
}

} // namespace
