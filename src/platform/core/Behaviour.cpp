/*
 * Holds the parts of Behaviour that need its owner, the engine or the registered type, and builds
 * the names used in messages.
 */
#include "platform/core/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace sleigh {

std::string DescribeType(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // Falls back to the raw name if demangling fails. Template names keep their scopes, because
    // the last "::" could lie inside the arguments.
    std::string text = status == 0 && name ? name.get() : type.name();
    // Keep the class name alone: "sleigh::(anonymous namespace)::Deer" reads "Deer".
    if (text.find('<') == std::string::npos) {
        const size_t colons = text.rfind("::");
        if (colons != std::string::npos) text.erase(0, colons + 2);
    }
    return text;
}

SceneNode& Behaviour::Node() const { return _owner->Node(); }

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Until the owner is live only the flag changes and the engine is not told.
    if (_owner && _owner->_live) Engine::Current().OnBehaviourEnabledChanged(*this);
}

void Behaviour::StopAllSequences() { Engine::Current().scheduler.KillFrameSequencesOf(Identity()); }

void Behaviour::Invoke(std::string_view operation, float delaySeconds) {
    Engine& engine = Engine::Current();
    // The name is copied, as the caller's string_view may no longer be valid when the delay ends.
    engine.scheduler.DelayCall(*this, std::string(operation), engine.time.time + delaySeconds);
}

std::string Behaviour::TypeName() const { return _type ? _type->name : DescribeType(typeid(*this)); }

std::string Behaviour::LogName() const {
    return (_owner ? _owner->Path() : std::string("(detached)")) + " (" + TypeName() + ")";
}

}  // namespace sleigh
