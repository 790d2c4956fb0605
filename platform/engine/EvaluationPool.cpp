/*
 * Spreads the numbered tasks of one run over waiting worker threads and the calling thread. Run
 * publishes the task and its counters under the mutex and raises the generation, which wakes the
 * workers; all threads then draw indices in TakeTasks until none is left. Run returns once the
 * finished count reaches the task count.
 */
#include "engine/EvaluationPool.hpp"

#include <algorithm>
#include <utility>

namespace MirelEF {

EvaluationPool& EvaluationPool::GetShared ()
{
    static EvaluationPool pool (std::max (1u, std::thread::hardware_concurrency ()));
    return pool;
}

EvaluationPool::EvaluationPool (unsigned concurrency)
{
    // Starts at 1 because the caller counts as a thread: a concurrency of 4 makes 3 workers, 0 or
    // 1 makes none.
    for (unsigned i = 1; i < std::max (1u, concurrency); ++i)
        workers.emplace_back ([this] { Work (); });
}

EvaluationPool::~EvaluationPool ()
{
    {
        // Set under the mutex so that a worker about to sleep cannot miss the wake-up.
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    wake.notify_all ();
    for (std::thread& worker : workers)
        worker.join ();
}

void EvaluationPool::Run (unsigned count, const std::function<void (unsigned)>& newTask)
{
    if (count == 0)
        return;
    // Held for the whole run, so a task must not call Run on its own pool.
    const std::lock_guard<std::mutex> runLock (runMutex);
    {
        const std::lock_guard<std::mutex> lock (mutex);
        task = &newTask;
        taskCount = count;
        nextTask = 0;
        finishedTasks = 0;
        failure = nullptr;
        ++generation;
    }
    if (count > 1)
        wake.notify_all ();
    TakeTasks ();
    std::unique_lock<std::mutex> lock (mutex);
    done.wait (lock, [this] { return finishedTasks == taskCount; });
    // A worker that wakes late finds no task and goes back to waiting.
    task = nullptr;
    if (failure != nullptr)
        std::rethrow_exception (std::exchange (failure, nullptr));
}

void EvaluationPool::Work ()
{
    Tavi::UInt64 seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
        }
        TakeTasks ();
    }
}

void EvaluationPool::TakeTasks ()
{
    std::unique_lock<std::mutex> lock (mutex);
    while (task != nullptr && nextTask < taskCount) {
        const unsigned index = nextTask++;
        // Stays valid while unlocked: Run cannot return before this task is counted as finished.
        const std::function<void (unsigned)>& run = *task;
        lock.unlock ();
        std::exception_ptr thrown;
        try {
            run (index);
        } catch (...) {
            thrown = std::current_exception ();
        }
        lock.lock ();
        if (thrown != nullptr && failure == nullptr)
            failure = thrown;
        if (++finishedTasks == taskCount)
            done.notify_all ();
    }
}

}  // namespace MirelEF
