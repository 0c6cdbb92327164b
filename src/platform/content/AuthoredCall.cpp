#include "platform/content/AuthoredCall.h"

#include <nlohmann/json.hpp>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace sleigh {

void AuthoredCall::Invoke() const {
    SceneObject* object = target.Get();
    if (!object) {
        Log::Error("authored call " + call + ": its target is missing or destroyed");
        return;
    }
    Engine& engine = Engine::Current();
    Behaviour* receiver = nullptr;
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
    engine.Guard(*receiver, call, [&] {
        const nlohmann::json args = nlohmann::json::parse(argsJson);
        engine.Registry().Call(*receiver, call, &args);
    });
}

void InvokeAll(const std::vector<AuthoredCall>& calls) {
    for (const AuthoredCall& c : calls) c.Invoke();
}

}  // namespace sleigh
