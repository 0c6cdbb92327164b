/*
 * Ties a sequence's promise to its owning behaviour and to the current engine's scheduler. The
 * promise records both the behaviour's and the scene object's identity, a pause hands the
 * suspended handle to the scheduler, and an escaped exception becomes a log line.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sleigh::detail {

void SequencePromiseBase::BindOwner(const Behaviour& owner) {
    ownerBehaviour = owner.Identity();
    behaviour = &owner;
    ownerObject = owner.Owner().Identity();
}

void SequencePromiseBase::LogError(std::exception_ptr error) const {
    // The owner's name is only looked up here, so starting a sequence allocates no text.
    const bool named = behaviour && ownerBehaviour.Alive();
    const std::string who = named ? "a sequence of " + behaviour->LogName() : std::string("a sequence");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(who + " stopped: " + e.what());
    } catch (...) {
        Log::Error(who + " stopped: unknown error");
    }
}

}  // namespace sleigh::detail

namespace sleigh {

void SequenceWait::Suspend(std::coroutine_handle<> handle, detail::SequencePromiseBase& promise) const {
    // With no engine to resume it, the coroutine frame is destroyed here. The awaited object can
    // live in that frame, so nothing may be touched afterwards.
    if (!Engine::HasCurrent()) {
        handle.destroy();
        return;
    }
    Engine::Current().scheduler.Suspend(handle, promise, kind, seconds);
}

}  // namespace sleigh
