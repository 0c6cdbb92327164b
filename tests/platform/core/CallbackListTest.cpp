/*
 * Drives CallbackList through Listener, whose methods write to a log the test owns, so the log
 * shows which callbacks ran and in what order. Each test registers pairs of object and operation,
 * calls the list and compares the result. The later tests end a target's life while it is still
 * registered, first through the engine and then by reusing its storage.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Engine.h"

namespace sleigh {
namespace {

struct Listener {
    std::vector<std::string>* log;
    CallbackList<>* list = nullptr;
    void A() { log->push_back("A"); }
    void B() { log->push_back("B"); }
    void AddB() {
        log->push_back("AddB");
        // Runs while Call is still going through the same list, so the list grows during its own
        // pass. The list pointer must have been set, which Listener does not do by default.
        list->Register(this, &Listener::B);
    }
    void Boom() { throw NullReference("boom"); }
    void Take(int v) { log->push_back(std::to_string(v)); }
};

TEST(CallbackListTest, RegistersEachObjectAndOperationOnce) {
    std::vector<std::string> log;
    Listener l{&log};
    CallbackList<> list;
    list.Register(&l, &Listener::A);
    // The pair of object and operation is the key, so this repeat adds nothing, while B on the
    // same object is a new entry: the log reads A, B and not A, A, B.
    list.Register(&l, &Listener::A);
    list.Register(&l, &Listener::B);
    list.Call();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    list.Unregister(&l, &Listener::A);
    log.clear();
    list.Call();
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    list.UnregisterAll();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(CallbackListTest, CallbacksAddedDuringACallRunInIt) {
    std::vector<std::string> log;
    CallbackList<> list;
    Listener l{&log, &list};
    list.Register(&l, &Listener::AddB);
    list.Call();
    EXPECT_EQ(log, (std::vector<std::string>{"AddB", "B"}));
}

TEST(CallbackListTest, AnErrorIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    std::vector<std::string> log;
    Listener l{&log};
    CallbackList<> list;
    list.Register(&l, &Listener::Boom);
    list.Register(&l, &Listener::A);
    list.Call();
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST(CallbackListTest, ArgumentsAndDestroyedTargets) {
    std::vector<std::string> log;
    Listener l{&log};
    CallbackList<int> list;
    list.Register(&l, &Listener::Take);
    list.Call(7);
    EXPECT_EQ(log, (std::vector<std::string>{"7"}));

    Engine engine;
    struct Target : Behaviour {
        void Hit() { ++hits; }
        int hits = 0;
    };
    CallbackList<> onShow;
    SceneObject& o = engine.CreateObject("T");
    onShow.Register(&o.AddComponent<Target>(), &Target::Hit);
    engine.DestroyImmediate(o);
    LogCapture capture;
    onShow.Call();  // the target is gone: an error, not a crash
    EXPECT_EQ(capture.ErrorCount(), 1);
}

// An object made where a destroyed one lay is another object: it registers, and its callback runs.
TEST(CallbackListTest, AnObjectAtTheAddressOfADestroyedOneIsANewListener) {
    struct Counter : Object {
        void Refresh() { ++refreshes; }
        int refreshes = 0;
    };
    alignas(Counter) unsigned char slot[sizeof(Counter)];
    CallbackList<> onChange;
    Counter* gone = new (slot) Counter;
    onChange.Register(gone, &Counter::Refresh);
    gone->~Counter();

    Counter* fresh = new (slot) Counter;
    // The rest proves something only if both objects share one address: matching on address and
    // operation alone would then take the registration below for a duplicate of the old one and
    // drop it.
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(gone));
    onChange.Register(fresh, &Counter::Refresh);
    LogCapture log;
    onChange.Call();
    EXPECT_EQ(fresh->refreshes, 1);
    onChange.Unregister(fresh, &Counter::Refresh);
    onChange.Call();
    EXPECT_EQ(fresh->refreshes, 1) << "unregistering removes the live listener";
    fresh->~Counter();
}

}  // namespace
}  // namespace sleigh
