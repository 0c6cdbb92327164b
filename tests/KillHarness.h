#pragma once
// The fork-and-kill harness of the tests that kill a saving child at random instants.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <random>
#include <thread>

namespace sleigh::testing {

/// What every saving child shows the parent: that it has begun, and whether a save is under way.
struct ChildFlags {
    std::atomic<int> started{0};  ///< the child has loaded and begun saving
    std::atomic<int> busy{0};     ///< 1 while a save is under way
};

/// A T in memory that the parent and its forked children share.
template <class T>
class Shared {
public:
    Shared() {
        void* memory = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        _value = new (memory) T;
    }
    ~Shared() {
        _value->~T();
        munmap(_value, sizeof(T));
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    T* operator->() const { return _value; }
    T& operator*() const { return *_value; }

private:
    T* _value;
};

/// `kills` times: forks a child that runs `work` (which never returns), waits until it has started,
/// lets it run a random 0..maxDelayMicros, kills it with SIGKILL and calls `afterKill`. Gives how many
/// kills came while a save was under way (a test that wants most of its kills there checks it).
inline int KillRepeatedly(int kills, unsigned seed, int maxDelayMicros, ChildFlags& flags,
                          const std::function<void()>& work, const std::function<void()>& afterKill) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
    int insideASave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        flags.busy = 0;
        flags.started = 0;
        const pid_t child = fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return insideASave;
        }
        if (child == 0) {
            work();
            std::_Exit(0);
        }
        // The kill falls at a random instant of the saving, not of the start-up.
        for (int wait = 0; wait < 2000 && !flags.started; ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        insideASave += flags.busy.load();
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        afterKill();
    }
    return insideASave;
}

}  // namespace sleigh::testing
