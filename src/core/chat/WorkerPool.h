#pragma once
// Runs jobs on a few threads of its own: at most `maxThreads` at once, a job posted while all
// are busy waiting in line for the first one free, in the order posted. A thread ends when it
// finds the line empty, so an idle pool holds no thread. The threads share the line with the
// pool and may outlive it: jobs still waiting when the pool goes are still run.

#include <functional>
#include <memory>

class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Puts `job` in line. False, keeping nothing, when no thread could be started and none is
    // running to take it.
    bool post(Job job);

    // Threads running now.
    int threads() const;

private:
    struct Line;
    static void work(const std::shared_ptr<Line>& line);

    std::shared_ptr<Line> line_;
};
