#pragma once
#include <string>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"

namespace sleigh {

/// An optional reference to a live object; Unwrap fails when there is none.
template <class T>
class OptionalRef {
public:
    OptionalRef() = default;
    explicit OptionalRef(Ref<T> ref) : _ref(ref) {}

    bool HasValue() const { return _ref.Alive(); }
    explicit operator bool() const { return HasValue(); }
    T& Unwrap() const {
        if (!_ref.Alive()) throw NullReference("no live " + DescribeType(typeid(T)));
        return *_ref.Get();
    }
    T* Get() const { return _ref.Get(); }

private:
    Ref<T> _ref;
};

/// Base of behaviours with one live instance, reached through the static accessor. The instance is
/// the most recently constructed T that still exists (active or not).
template <class T>
class SceneSingleton : public Behaviour {
public:
    static OptionalRef<T> Instance() {
        Ref<SceneSingleton>& slot = Slot();
        if (!slot.Alive() && Engine::HasCurrent()) slot = FindAny();
        // The object is complete by now, so the downcast is sound (it is not inside the constructor).
        return OptionalRef<T>(Ref<T>(static_cast<T*>(slot.Get())));
    }

protected:
    /// Registers while the T is still being built: only the base is kept until the accessor is used.
    SceneSingleton() { Slot() = Ref<SceneSingleton>(this); }

private:
    /// After the registered one is gone: the first active T, else the first inactive one.
    static Ref<T> FindAny() {
        Engine& engine = Engine::Current();
        if (T* active = engine.FindFirstActive<T>()) return Ref<T>(active);
        std::vector<T*> all;
        engine.FindAll(all, true);
        return all.empty() ? Ref<T>() : Ref<T>(all.front());
    }
    static Ref<SceneSingleton>& Slot() {
        static Ref<SceneSingleton> slot;
        return slot;
    }
};

}  // namespace sleigh
