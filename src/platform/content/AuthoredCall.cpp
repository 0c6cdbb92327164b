/*
 * Turns an authored binding into a call on a live component. FindTarget() picks the object and may
 * fill in the component type, Invoke() takes that object's first component whose registered type
 * has the operation, and the engine's guard runs the registry call with the parsed arguments. A
 * missing target or operation is logged and ends only that call, so InvokeAll() goes on to the
 * next.
 */
#include "platform/content/AuthoredCall.h"

#include <nlohmann/json.hpp>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace sleigh {

namespace {

SceneObject* FindTarget(const AuthoredCall& c, SceneObject* self, SceneObject* other,
                        std::string& component) {
    if (c.targetQuery.empty()) return c.target.Get();
    if (c.targetQuery == "$self") return self;
    if (c.targetQuery == "$other") return other;
    const std::string_view prefix = "$find:";
    if (c.targetQuery.rfind(prefix, 0) == 0) {
        const std::string type = c.targetQuery.substr(prefix.size());
        // The searched type also narrows Invoke()'s choice, unless the content names a component
        // itself: "$find:Shop" looks for the operation on Shop, not on another component of the
        // same object.
        if (component.empty()) component = type;
        std::vector<Behaviour*> all;
        Engine::Current().FindAll(all, false);
        for (Behaviour* b : all)
            if (b->TypeName() == type && b->IsActiveAndEnabled()) return &b->Owner();
    }
    return nullptr;
}

}  // namespace

void AuthoredCall::Invoke(SceneObject* self, SceneObject* other) const {
    std::string wanted = component;
    SceneObject* object = FindTarget(*this, self, other, wanted);
    if (!object) {
        Log::Error("authored call " + call + ": its target " +
                   (targetQuery.empty() ? "" : targetQuery + " ") + "is missing or destroyed");
        return;
    }
    Engine& engine = Engine::Current();
    Behaviour* receiver = nullptr;
    const std::string& component = wanted;
    for (const auto& b : object->Behaviours()) {
        const TypeInfo* info = b->Type();
        if (!info || (!component.empty() && info->name != component)) continue;
        if (info->FindOperation(call)) {
            receiver = b.get();
            break;
        }
    }
    if (!receiver) {
        Log::Error("authored call " + call + ": " + object->Path() + " has no " +
                   (component.empty() ? std::string("component") : component) + " with that operation");
        return;
    }
    // The arguments are parsed inside the guard, so text that does not parse throws there, like an
    // error of the operation itself.
    engine.Guard(*receiver, call, [&] {
        const nlohmann::json args = nlohmann::json::parse(argsJson);
        engine.Registry().Call(*receiver, call, &args);
    });
}

void InvokeAll(const std::vector<AuthoredCall>& calls, SceneObject* self, SceneObject* other) {
    for (const AuthoredCall& c : calls) c.Invoke(self, other);
}

}  // namespace sleigh
