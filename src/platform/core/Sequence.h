#pragma once
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/Object.h"

namespace sleigh {

class Behaviour;

namespace detail {

/// What every sequence's promise carries: its owner and whether it was told to stop.
struct SequencePromiseBase {
    ObjectIdentity ownerObject;     ///< the scene object the sequence belongs to (none for free functions)
    ObjectIdentity ownerBehaviour;  ///< the behaviour (FrameSequence: stops with it)
    const Behaviour* behaviour = nullptr;  ///< valid while ownerBehaviour is alive
    bool frameBound = false;               ///< FrameSequence: stops when the object is deactivated
    bool killed = false;

    void BindOwner(const Behaviour& owner);
    void LogError(std::exception_ptr error) const;
};

template <bool FrameBound>
struct SequencePromise : SequencePromiseBase {
    SequencePromise() { frameBound = FrameBound; }
    template <class Self, class... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, Behaviour> SequencePromise(Self& self, Args&&...) {
        frameBound = FrameBound;
        BindOwner(self);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { LogError(std::current_exception()); }
};

}  // namespace detail

/// A method that runs as steps separated by real-time pauses (co_await WaitRealSeconds(s)).
/// The first step runs inside the call; later steps resume on the main thread in the frame loop,
/// at most one step per frame, and stop when the owner object is gone. An error inside a step is
/// logged and ends this sequence only; it never reaches the caller.
struct RealTimeSequence {
    struct promise_type : detail::SequencePromise<false> {
        using detail::SequencePromise<false>::SequencePromise;
        RealTimeSequence get_return_object() noexcept { return {}; }
    };
};

/// A method of a behaviour that runs as steps resumed by the frame loop: co_await NextFrame() or
/// co_await WaitScaledSeconds(s). It stops when its object is deactivated or destroyed, or on
/// StopAllSequences() of its behaviour.
struct FrameSequence {
    struct promise_type : detail::SequencePromise<true> {
        using detail::SequencePromise<true>::SequencePromise;
        FrameSequence get_return_object() noexcept { return {}; }
    };
};

enum class WaitKind { RealSeconds, ScaledSeconds, NextFrame };

/// The awaitable of every pause. The scheduler owns the suspended handle.
struct SequenceWait {
    WaitKind kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        Suspend(handle, handle.promise());
    }
    void await_resume() const noexcept {}

private:
    void Suspend(std::coroutine_handle<> handle, detail::SequencePromiseBase& promise) const;
};

inline SequenceWait WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
inline SequenceWait WaitScaledSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
inline SequenceWait NextFrame() { return {WaitKind::NextFrame, 0.0}; }

}  // namespace sleigh
