#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace sleigh {

class SceneObject;

/// An authored binding that calls a public operation by name: a button's click, a volume's event.
/// In content: {"target": "Screens/Victory", "call": "EarnCoinsFromVictory", "args": [50]}, with an
/// optional "component" naming the type when the object carries several with that operation.
/// Besides a path within the same file, "target" may be "$self" (the object whose component holds the
/// binding), "$other" (the object that entered a trigger volume) or "$find:TypeName" (the first active
/// component of that type in the loaded scenes, for calls into another scene).
struct AuthoredCall {
    Ref<SceneObject> target;
    std::string targetQuery;  ///< "$self", "$other" or "$find:TypeName"; empty when `target` is a path
    std::string component;
    std::string call;
    std::string argsJson = "[]";  ///< the arguments, as authored

    /// Runs the call; an error is logged with the target and the operation and ends only this call.
    void Invoke(SceneObject* self = nullptr, SceneObject* other = nullptr) const;
};

/// Runs every binding in order; each failure is logged on its own.
void InvokeAll(const std::vector<AuthoredCall>& calls, SceneObject* self = nullptr,
               SceneObject* other = nullptr);

}  // namespace sleigh
