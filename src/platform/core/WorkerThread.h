#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sleigh {

/// One background thread that runs jobs in the order they were queued; its place comes from the
/// ThreadBudget. With no thread to be had (a budget of 1, or none could be started) a posted job is
/// dropped at once: background work only prepares what the main thread makes anyway where it needs it. A job
/// must not touch scene objects, the engine or anything a frame uses: it reads what it was given and hands
/// its results over under a lock or through a future. Destroying the worker drops the jobs not yet started,
/// asks the running one to stop (`Stopping`) and joins the thread.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Queues a job; the thread starts with the first one (or the job is dropped, see above).
    void Post(std::function<void()> job);
    /// True once the worker is being shut down: a long job stops between its steps.
    bool Stopping() const { return _stopping.load(std::memory_order_relaxed); }
    /// The flag behind Stopping(), for work that polls it itself (a parse).
    const std::atomic<bool>& StopFlag() const { return _stopping; }
    /// Drops the queued jobs, lets the running one end and joins the thread (Post starts a new one).
    void Stop();
    /// Returns once every job queued so far has run (tests and tools that need the work done).
    void Wait();

private:
    /// Starts the thread when the budget gives it a place. Under the lock.
    bool Start();
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;  ///< a job is running
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace sleigh
