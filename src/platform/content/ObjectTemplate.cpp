/*
 * Answers questions about a template from whichever source it has: Describe prefers the file name,
 * while AuthoredRotation asks the live object first.
 */
#include "platform/content/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quat.h"

namespace sleigh {

std::string ObjectTemplate::Describe() const {
    if (!file.empty()) return file;
    if (const SceneObject* o = live.Get()) return o->Path();
    return "(no template)";
}

Quat ObjectTemplate::AuthoredRotation() const {
    if (const SceneObject* o = live.Get()) return o->Node().LocalRotation();
    if (!object || !object->contains("rotation")) return Quat::Identity();
    const nlohmann::json& euler = (*object)["rotation"];
    // Anything but a list of exactly three entries counts as no rotation; a text among the three
    // makes get<float> throw.
    if (!euler.is_array() || euler.size() != 3) return Quat::Identity();
    return Quat::Euler(euler[0].get<float>(), euler[1].get<float>(), euler[2].get<float>());
}

}  // namespace sleigh
