#pragma once

namespace sleigh {

/// A facility that joins the frame loop (physics, audio listener, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After the PhysicsStep hooks of one fixed step: simulate `dt` seconds and dispatch contacts.
    virtual void FixedStep(float /*dt*/) {}
    /// After the per-frame hooks and timed work, before destroys.
    virtual void LateFrame() {}
};

}  // namespace sleigh
