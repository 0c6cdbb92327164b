#pragma once
#include <string>
#include <typeinfo>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace sleigh {

/// The game's own singleton base. `Instance()` returns the registered object, else the first active T
/// in the loaded scenes, else a new object named after the class with a new T attached. The Created hook
/// registers the object (the last one created wins); a subclass whose own Created does not call this one
/// is never registered and is found by search.
template <class T>
class Manager : public Behaviour {
public:
    static T& Instance() {
        Ref<T>& slot = Slot();
        if (slot.Alive()) return *slot.Get();
        Engine& engine = Engine::Current();
        slot = engine.FindFirstActive<T>();
        if (!slot.Alive()) {
            SceneObject& object = engine.CreateObject(DescribeType(typeid(T)));
            slot = &object.AddComponent<T>();
        }
        return *slot.Get();
    }

    void Created() override { Slot() = Ref<T>(static_cast<T*>(this)); }

private:
    static Ref<T>& Slot() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace sleigh
