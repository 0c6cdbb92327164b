#pragma once
#include <coroutine>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace sleigh {

class Behaviour;
class SceneObject;

/// Owns every suspended sequence and every delayed call or destroy, and resumes them from the frame
/// loop in the order they were queued.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Suspend(std::coroutine_handle<> handle, detail::SequencePromiseBase& promise, WaitKind kind,
                 double seconds);

    /// Resumes real-time sequences whose pause has elapsed (each at most once per frame).
    void RunRealTime(double realNow, long frame);
    /// Runs delayed calls that are due in scaled time.
    void RunDelayedCalls(double scaledNow);
    /// Resumes frame sequences waiting for this frame or for scaled time that has elapsed.
    void RunFrameSequences(double scaledNow, long frame);

    void DelayCall(Behaviour& target, std::string operation, double dueScaledTime);
    void DelayDestroy(SceneObject& target, double dueScaledTime);
    /// Objects whose delayed destroy is due; the caller destroys them.
    void TakeDueDestroys(double scaledNow, std::vector<SceneObject*>& out);

    /// Ends the frame sequences of a behaviour (deactivation, StopAllSequences, destroy).
    void KillFrameSequencesOf(ObjectIdentity behaviour);
    /// Ends every sequence owned by an object (it is being destroyed).
    void KillAllOf(ObjectIdentity object);
    void KillAll();

    size_t PendingCount() const;

private:
    struct Entry {
        std::coroutine_handle<> handle;
        detail::SequencePromiseBase* promise = nullptr;
        WaitKind kind = WaitKind::NextFrame;
        double wakeTime = 0.0;
        long queuedFrame = 0;
    };
    struct DelayedCall {
        Behaviour* target = nullptr;
        ObjectIdentity identity;
        std::string operation;
        double due = 0.0;
    };
    struct DelayedDestroy {
        SceneObject* target = nullptr;
        ObjectIdentity identity;
        double due = 0.0;
    };

    void Resume(Entry entry);
    static bool ShouldStop(const detail::SequencePromiseBase& promise);
    static void Compact(std::vector<Entry>& list);

    std::vector<Entry> _real;
    std::vector<Entry> _frame;
    std::vector<DelayedCall> _calls;
    std::vector<DelayedCall> _dueCalls;
    std::vector<DelayedDestroy> _destroys;
    std::vector<detail::SequencePromiseBase*> _running;
    long _frameNow = 0;
};

}  // namespace sleigh
