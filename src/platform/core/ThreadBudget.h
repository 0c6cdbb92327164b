#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <type_traits>
#include <utility>

namespace sleigh {

/// How many threads the process's work may run on at once, the main thread counted. Every thread the
/// engine starts draws from it: the worker that prepares the next level, the helpers of an edge-map
/// build and of the start-up check. With a budget of 0 or 1 no thread is ever started and every job
/// runs on the thread that needs its result (the browser build has no threads at all).
///
/// The budget is the process's; the engine sets it from its configuration. What a job computes does
/// not depend on where it ran, so the results are the same for every budget.
class ThreadBudget {
public:
    /// At most this many threads by default: the main thread, the worker and two edge-map helpers.
    static constexpr unsigned kDefaultThreads = 4;

    /// The budget a process starts with: SLEIGH_THREADS from the environment when it is a number (the
    /// tests run once with 1), else the machine's cores up to kDefaultThreads.
    static unsigned Default();
    /// Sets the budget; 0 counts as 1.
    static void Set(unsigned threads);
    static unsigned Threads();
    /// Whether any thread besides the main one may run.
    static bool Threaded() { return Threads() > 1; }

    /// A long-lived thread (the worker) claims its place; false, and nothing to give back, when the
    /// budget allows no thread besides the main one. The worker may briefly stand beside helpers that
    /// hold the whole budget: it must not wait for them.
    static bool ClaimLongLived();
    static void ReturnLongLived();

    /// The result of a job that runs on a thread of the budget or, when none was free, on the first
    /// thread that asks for it (no thread is started then).
    template <class T>
    class Job {
    public:
        Job() = default;
        /// The job's result, waited for (or computed now, when it was left to this thread).
        T Get() {
            if (_deferred) return std::exchange(_deferred, {})();
            return _future.get();
        }
        /// True when the job runs on a thread of its own.
        bool Threaded() const { return _future.valid(); }

    private:
        friend class ThreadBudget;
        std::future<T> _future;  ///< joined by its destructor, so nothing it reads goes first
        std::function<T()> _deferred;
    };

    /// Starts `job` on a thread of its own when the budget has one free, else leaves it to Get().
    template <class F>
    static Job<std::invoke_result_t<F&>> Run(F job) {
        using T = std::invoke_result_t<F&>;
        Job<T> result;
        if (ClaimHelper()) {
            try {
                result._future = std::async(std::launch::async, [job = std::move(job)]() mutable -> T {
                    const HelperClaim claim;
                    return job();
                });
                return result;
            } catch (const std::system_error&) {
                ReturnHelper();  // no thread to be had after all
            }
        }
        result._deferred = std::move(job);
        return result;
    }

private:
    /// Gives a helper's place back when its job ends, also by an exception.
    struct HelperClaim {
        ~HelperClaim() { ReturnHelper(); }
    };
    static bool ClaimHelper();
    static void ReturnHelper();
};

}  // namespace sleigh
