#include "core/chat/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct WorkerPool::Line {
    explicit Line(int max) : maxThreads(std::max(max, 1)) {}

    const int maxThreads;
    std::mutex mutex;
    // Guarded by `mutex`.
    std::deque<std::pair<std::uint64_t, Job>> jobs;
    std::uint64_t nextJob = 0;
    int threads = 0;
};

WorkerPool::WorkerPool(int maxThreads) : line_(std::make_shared<Line>(maxThreads)) {}

WorkerPool::~WorkerPool() = default;

int WorkerPool::threads() const {
    const std::lock_guard lock(line_->mutex);
    return line_->threads;
}

bool WorkerPool::post(Job job) {
    std::unique_lock lock(line_->mutex);
    const std::uint64_t id = line_->nextJob++;
    line_->jobs.emplace_back(id, std::move(job));
    if (line_->threads >= line_->maxThreads) {
        return true;
    }
    ++line_->threads;
    lock.unlock();
    try {
        std::thread(&WorkerPool::work, line_).detach();
        return true;
    } catch (const std::system_error&) {
    }
    lock.lock();
    --line_->threads;
    if (line_->threads > 0) {
        return true; // a running thread takes it in turn
    }
    // No thread runs, so none took the job: it goes back to the caller as not done.
    const auto posted = std::find_if(line_->jobs.begin(), line_->jobs.end(),
                                     [id](const auto& entry) { return entry.first == id; });
    if (posted == line_->jobs.end()) {
        return true;
    }
    // Whatever the job holds is let go of outside the lock.
    const Job unrun = std::move(posted->second);
    line_->jobs.erase(posted);
    lock.unlock();
    return false;
}

void WorkerPool::work(const std::shared_ptr<Line>& line) {
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(line->mutex);
            if (line->jobs.empty()) {
                --line->threads;
                return;
            }
            job = std::move(line->jobs.front().second);
            line->jobs.pop_front();
        }
        job();
    }
}
