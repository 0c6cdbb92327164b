#include "platform/core/WorkerThread.h"

#include <system_error>

#include "platform/core/ThreadBudget.h"

namespace sleigh {

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Post(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (!_thread.joinable() && !Start()) return;  // no thread to be had: the job is dropped
    _jobs.push_back(std::move(job));
    _wake.notify_one();
}

bool WorkerThread::Start() {
    if (!ThreadBudget::ClaimLongLived()) return false;
    _stopping = false;
    try {
        _thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        ThreadBudget::ReturnLongLived();
        return false;
    }
    return true;
}

void WorkerThread::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
        ThreadBudget::ReturnLongLived();
    }
    _idle.notify_all();
}

void WorkerThread::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return (_jobs.empty() && !_busy) || !_thread.joinable(); });
}

void WorkerThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) {
            _idle.notify_all();
            return;
        }
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // Background work only prepares what the main thread would otherwise make: a failure there
            // loses nothing and is met again, and reported, where the work is really needed.
        }
        job = nullptr;  // whatever the job held goes before the next one waits
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

}  // namespace sleigh
