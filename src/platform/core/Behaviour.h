#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace sleigh {

class Collider;
class SceneNode;
class SceneObject;
struct Collision;
struct TypeInfo;

/// Base of every component. The engine calls the hooks, on the main thread only, in this life cycle:
///   Created      once, the first time its object is active in the hierarchy, before any other hook
///                (at once for an object made or cloned during a frame; at the load for a scene's);
///   Enabled      each time it becomes active and enabled (after Created the first time);
///   FirstFrame   once, in the first behaviour pass after that, before its first EveryFrame (one made
///                during the pass starts in the next frame's);
///   PhysicsStep  once per fixed step (zero, one or several per frame), before the world's step;
///   TriggerEntered, CollisionBegan, CollisionEnded   after the world's step the contact happened in;
///   EveryFrame   once per frame, in hierarchy order, after the frame's fixed steps;
///   Destroyed    when its object is destroyed (only if it had Created).
/// An inactive object gets no hooks, a disabled behaviour only Created and Destroyed; there is no hook
/// for becoming inactive or disabled.
/// The frame around the hooks, what a hook may change and when that takes effect: docs/engine.md.
/// A subclass that replaces a base hook without calling it is an override that does not call the base.
/// The base EveryFrame and PhysicsStep do nothing but note that the type has no hook of its own, so the
/// engine stops calling them; an override never calls them.
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    virtual void Created() {}
    virtual void Enabled() {}
    virtual void FirstFrame() {}
    virtual void EveryFrame() { _noEveryFrame = true; }
    virtual void PhysicsStep() { _noPhysicsStep = true; }
    virtual void TriggerEntered(Collider& /*other*/) {}
    virtual void CollisionBegan(const Collision& /*collision*/) {}
    virtual void CollisionEnded(const Collision& /*collision*/) {}
    virtual void Destroyed() {}

    SceneObject& Owner() const { return *_owner; }
    SceneNode& Node() const;
    /// The first behaviour of type T on the same object.
    template <class T, class O = SceneObject>
    T* GetComponent() const {
        return static_cast<O*>(_owner)->template GetComponent<T>();
    }

    bool IsEnabled() const { return _enabled; }
    /// Enables or disables the behaviour; a behaviour that becomes active and enabled gets Enabled.
    void SetEnabled(bool enabled);
    /// The object is active in the hierarchy and the behaviour is enabled (inline, in SceneObject.h).
    inline bool IsActiveAndEnabled() const;
    bool HadFirstFrame() const { return _started; }

    /// Ends every FrameSequence of this behaviour.
    void StopAllSequences();
    /// Calls the public operation `operation` of this behaviour after `delaySeconds` of scaled time.
    void Invoke(std::string_view operation, float delaySeconds);

    /// The registered type name (or the C++ name for types built in code only).
    std::string TypeName() const;
    /// "Path/Of/Object (TypeName)", for log lines.
    std::string LogName() const;
    const TypeInfo* Type() const { return _type; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class TypeRegistry;
    friend class ContentLibrary;
    friend class ComponentType;

    SceneObject* _owner = nullptr;
    mutable uint32_t _classId = 0;  ///< given by ComponentType on first use
    const TypeInfo* _type = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _on = false;  ///< Enabled has run and no deactivation since
    bool _started = false;
    bool _noEveryFrame = false;   ///< the base EveryFrame ran: nothing to call each frame
    bool _noPhysicsStep = false;  ///< the base PhysicsStep ran: nothing to call each step
};

}  // namespace sleigh
