#pragma once
// Threads kept for evaluating expressions over many elements, so that a run does not start
// threads of its own. The caller's thread takes part in every run.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Types.hpp"

namespace MirelEF {

class EvaluationPool {
public:
    // One thread per core of the machine, the caller's thread counted.
    static EvaluationPool& GetShared ();

    // Threads that run at once, the caller's included; at least one.
    explicit EvaluationPool (unsigned concurrency);
    EvaluationPool (const EvaluationPool&) = delete;
    EvaluationPool& operator= (const EvaluationPool&) = delete;
    ~EvaluationPool ();

    unsigned GetConcurrency () const { return unsigned (workers.size ()) + 1; }

    // Runs task (0) to task (count - 1), at most GetConcurrency () of them at once, and
    // returns when all are done. The first exception a task throws is thrown here (the other
    // tasks still run). Runs from several threads take turns.
    void Run (unsigned count, const std::function<void (unsigned)>& task);

private:
    void Work ();
    // Takes tasks of the current run until none is left.
    void TakeTasks ();

    std::vector<std::thread> workers;
    std::mutex runMutex;   // one run at a time
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    Tavi::UInt64 generation = 0;
    bool stopping = false;
    const std::function<void (unsigned)>* task = nullptr;
    unsigned taskCount = 0;
    unsigned nextTask = 0;
    unsigned finishedTasks = 0;
    std::exception_ptr failure;
};

}  // namespace MirelEF
