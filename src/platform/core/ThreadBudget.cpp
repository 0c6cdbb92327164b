#include "platform/core/ThreadBudget.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace sleigh {
namespace {

std::atomic<unsigned>& Limit() {
    static std::atomic<unsigned> limit{ThreadBudget::Default()};
    return limit;
}

/// Threads of the budget running now besides the main one.
std::atomic<unsigned>& InUse() {
    static std::atomic<unsigned> inUse{0};
    return inUse;
}

}  // namespace

unsigned ThreadBudget::Default() {
#ifdef __EMSCRIPTEN__
    return 1;  // the page runs on one thread: a thread would need a cross-origin isolated host
#endif
    if (const char* given = std::getenv("SLEIGH_THREADS")) {
        unsigned threads = 0;
        const char* end = given + std::strlen(given);
        const auto [stop, error] = std::from_chars(given, end, threads);
        if (error == std::errc() && stop == end && stop != given) return std::max(threads, 1u);
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultThreads);
}

void ThreadBudget::Set(unsigned threads) { Limit() = std::max(threads, 1u); }

unsigned ThreadBudget::Threads() { return Limit().load(std::memory_order_relaxed); }

bool ThreadBudget::ClaimLongLived() {
    if (!Threaded()) return false;
    InUse().fetch_add(1);
    return true;
}

void ThreadBudget::ReturnLongLived() { InUse().fetch_sub(1); }

bool ThreadBudget::ClaimHelper() {
    unsigned inUse = InUse().load();
    do {
        if (inUse + 1 >= Threads()) return false;  // the main thread holds one place
    } while (!InUse().compare_exchange_weak(inUse, inUse + 1));
    return true;
}

void ThreadBudget::ReturnHelper() { InUse().fetch_sub(1); }

}  // namespace sleigh
