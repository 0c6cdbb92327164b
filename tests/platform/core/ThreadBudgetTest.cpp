#include "platform/core/ThreadBudget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/WorkerThread.h"

namespace sleigh {
namespace {

/// Each test sets the process's budget itself and gives the one it found back.
class ThreadBudgetTest : public ::testing::Test {
protected:
    void TearDown() override { ThreadBudget::Set(_before); }

private:
    unsigned _before = ThreadBudget::Threads();
};

TEST_F(ThreadBudgetTest, ABudgetOfOneOrNoneRunsEveryJobOnTheThreadThatNeedsIt) {
    for (const unsigned threads : {0u, 1u}) {
        ThreadBudget::Set(threads);
        EXPECT_EQ(ThreadBudget::Threads(), 1u);
        ThreadBudget::Job<std::thread::id> job = ThreadBudget::Run([] { return std::this_thread::get_id(); });
        EXPECT_FALSE(job.Threaded());
        EXPECT_EQ(job.Get(), std::this_thread::get_id());
        // The worker starts no thread: its job is dropped, and waiting for it returns at once.
        WorkerThread worker;
        bool ran = false;
        worker.Post([&] { ran = true; });
        worker.Wait();
        EXPECT_FALSE(ran);
    }
}

// Helpers take what the main thread and a running worker leave; one finding the budget spent runs on
// the thread that asks for its result, and a place given back is taken again.
TEST_F(ThreadBudgetTest, HelpersTakeOnlyThePlacesLeft) {
    ThreadBudget::Set(3);
    WorkerThread worker;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker.Post([released] { released.wait(); });
    ThreadBudget::Job<void> first = ThreadBudget::Run([released] { released.wait(); });
    ThreadBudget::Job<std::thread::id> second = ThreadBudget::Run([] { return std::this_thread::get_id(); });
    EXPECT_TRUE(first.Threaded());
    EXPECT_FALSE(second.Threaded()) << "main, worker and one helper fill a budget of 3";
    EXPECT_EQ(second.Get(), std::this_thread::get_id());
    release.set_value();
    first.Get();
    worker.Stop();
    ThreadBudget::Job<std::thread::id> third = ThreadBudget::Run([] { return std::this_thread::get_id(); });
    EXPECT_TRUE(third.Threaded());
    EXPECT_NE(third.Get(), std::this_thread::get_id());
}

// An authoring run makes an engine of its own inside the running game: the game's budget outlives it.
TEST_F(ThreadBudgetTest, AnEngineMadeInsideAnotherGivesItsBudgetBack) {
    EngineConfig one;
    one.threads = 1;
    Engine game(one);
    {
        EngineConfig four;
        four.threads = 4;
        Engine inner(four);
        EXPECT_EQ(ThreadBudget::Threads(), 4u);
    }
    EXPECT_EQ(ThreadBudget::Threads(), 1u);
}

TEST_F(ThreadBudgetTest, TheEnvironmentSetsTheDefaultWhenItIsANumber) {
    const char* before = std::getenv("SLEIGH_THREADS");
    const std::string kept = before ? before : "";
    struct Case {
        const char* value;
        unsigned expected;  // 0: the machine's default
    };
    const Case cases[] = {{"1", 1}, {"0", 1}, {"6", 6}, {"two", 0}, {"3x", 0}, {"", 0}};
    ::unsetenv("SLEIGH_THREADS");
    const unsigned machine = ThreadBudget::Default();
    EXPECT_GE(machine, 1u);
    EXPECT_LE(machine, ThreadBudget::kDefaultThreads);
    for (const Case& c : cases) {
        ::setenv("SLEIGH_THREADS", c.value, 1);
        EXPECT_EQ(ThreadBudget::Default(), c.expected ? c.expected : machine) << c.value;
    }
    if (before)
        ::setenv("SLEIGH_THREADS", kept.c_str(), 1);
    else
        ::unsetenv("SLEIGH_THREADS");
}

}  // namespace
}  // namespace sleigh
