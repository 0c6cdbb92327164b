/*
 * Runs coroutine sequences and delayed operations, and hands over delayed destroy requests once
 * they are due. A sequence that waits passes through Suspend into one of two lists, for real time
 * or for frames; the matching pass picks it up and Resume runs it until it waits again or ends.
 * Liveness is checked through identities, at each suspend and each resume, so owners may go while
 * their sequences wait. Kills destroy waiting sequences directly but only flag running ones.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace sleigh {

Scheduler::~Scheduler() { KillAll(); }

// Index 0 means no owner, which never stops a sequence. The behaviour's identity is tested before
// its pointer is followed. Without frameBound, a sequence runs on while its object is inactive.
bool Scheduler::ShouldStop(const detail::SequencePromiseBase& promise) {
    if (promise.killed) return true;
    if (promise.ownerObject.index != 0 && !promise.ownerObject.Alive()) return true;
    if (promise.frameBound && promise.ownerBehaviour.index != 0) {
        if (!promise.ownerBehaviour.Alive()) return true;
        if (!promise.behaviour->Owner().ActiveInHierarchy()) return true;
    }
    return false;
}

// May destroy the coroutine, and the promise with it, so the caller must use neither afterwards.
void Scheduler::Suspend(std::coroutine_handle<> handle, detail::SequencePromiseBase& promise, WaitKind kind,
                        double seconds) {
    if (ShouldStop(promise)) {
        handle.destroy();
        return;
    }
    const TimeState& t = Engine::Current().time;
    // Stamped with the frame of the latest pass: a sequence that waits again during frame 7 is not
    // resumed before frame 8, even after a wait of zero seconds.
    Entry e{handle, &promise, kind, 0.0, _frameNow};
    switch (kind) {
        case WaitKind::RealSeconds:
            e.wakeTime = t.realtimeSinceStartup + seconds;
            break;
        case WaitKind::ScaledSeconds:
            e.wakeTime = t.time + seconds;
            break;
        case WaitKind::NextFrame:
            e.wakeTime = 0.0;
            break;
    }
    (kind == WaitKind::RealSeconds ? _real : _frame).push_back(e);
}

void Scheduler::Resume(Entry entry) {
    if (ShouldStop(*entry.promise)) {
        entry.handle.destroy();
        return;
    }
    // Lets the kill methods find a sequence that is executing, whose frame cannot be destroyed;
    // its next Suspend sees the flag and destroys it.
    _running.push_back(entry.promise);
    entry.handle.resume();  // errors are caught by the promise; the frame may be gone afterwards
    _running.pop_back();
}

void Scheduler::Compact(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.handle; }),
               list.end());
}

void Scheduler::RunRealTime(double realNow, long frame) {
    _frameNow = frame;
    // Resumed sequences may append to the list: the fixed count leaves those for a later pass, and
    // the entry is copied because growth can move the storage.
    const size_t count = _real.size();
    for (size_t i = 0; i < count; ++i) {
        Entry e = _real[i];
        if (!e.handle || e.queuedFrame >= frame || e.wakeTime > realNow) continue;
        // Cleared before resuming, so that a kill from inside the sequence does not destroy the
        // running frame.
        _real[i].handle = nullptr;
        Resume(e);
    }
    Compact(_real);
}

void Scheduler::RunFrameSequences(double scaledNow, long frame) {
    _frameNow = frame;
    const size_t count = _frame.size();
    for (size_t i = 0; i < count; ++i) {
        Entry e = _frame[i];
        if (!e.handle || e.queuedFrame >= frame) continue;
        if (e.kind == WaitKind::ScaledSeconds && e.wakeTime > scaledNow) continue;
        _frame[i].handle = nullptr;
        Resume(e);
    }
    Compact(_frame);
}

void Scheduler::DelayCall(Behaviour& target, std::string operation, double dueScaledTime) {
    _calls.push_back({&target, target.Identity(), std::move(operation), dueScaledTime});
}

void Scheduler::RunDelayedCalls(double scaledNow) {
    _dueCalls.clear();
    for (auto& call : _calls)
        if (call.due <= scaledNow) _dueCalls.push_back(std::move(call));
    // The move above emptied the operation but left the due time readable.
    std::erase_if(_calls, [scaledNow](const DelayedCall& c) { return c.due <= scaledNow; });
    for (auto& call : _dueCalls) {
        if (!call.identity.Alive()) continue;
        Engine::Current().CallOperation(*call.target, call.operation);
    }
}

void Scheduler::DelayDestroy(SceneObject& target, double dueScaledTime) {
    _destroys.push_back({&target, target.Identity(), dueScaledTime});
}

// Appends to `out` without destroying anything; an object with two due requests appears twice.
void Scheduler::TakeDueDestroys(double scaledNow, std::vector<SceneObject*>& out) {
    for (const auto& d : _destroys)
        if (d.due <= scaledNow && d.identity.Alive()) out.push_back(d.target);
    std::erase_if(_destroys,
                  [scaledNow](const DelayedDestroy& d) { return d.due <= scaledNow || !d.identity.Alive(); });
}

void Scheduler::KillFrameSequencesOf(ObjectIdentity behaviour) {
    for (auto* list : {&_frame, &_real}) {
        for (auto& e : *list) {
            if (e.handle && e.promise->frameBound && e.promise->ownerBehaviour == behaviour) {
                e.handle.destroy();
                e.handle = nullptr;
            }
        }
    }
    for (auto* p : _running)
        if (p->frameBound && p->ownerBehaviour == behaviour) p->killed = true;
}

void Scheduler::KillAllOf(ObjectIdentity object) {
    for (auto* list : {&_frame, &_real}) {
        for (auto& e : *list) {
            if (e.handle && e.promise->ownerObject == object) {
                e.handle.destroy();
                e.handle = nullptr;
            }
        }
    }
    for (auto* p : _running)
        if (p->ownerObject == object) p->killed = true;
}

void Scheduler::KillAll() {
    for (auto* list : {&_frame, &_real}) {
        for (auto& e : *list)
            if (e.handle) e.handle.destroy();
        list->clear();
    }
    for (auto* p : _running) p->killed = true;
    _calls.clear();
    _destroys.clear();
}

// Entries already resumed in the current pass have no handle and are not counted.
size_t Scheduler::PendingCount() const {
    size_t n = 0;
    for (const auto& e : _real) n += e.handle ? 1 : 0;
    for (const auto& e : _frame) n += e.handle ? 1 : 0;
    return n;
}

}  // namespace sleigh
