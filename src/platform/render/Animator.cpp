/*
 * Holds the current values of an object's animation parameters apart from their declarations.
 * Setters and getters first go through Declared, which matches name and type and logs a warning on
 * failure; a refused write then does nothing and a refused read gives zero or false. An entry in
 * `_values` appears only on the first accepted write, and until then reads fall back to the
 * declared default.
 */
#include "platform/render/Animator.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTypes.h"

namespace sleigh {

namespace {

const char* TypeLabel(Animator::ParameterType type) {
    return EnumNames<Animator::ParameterType>::names[static_cast<int>(type)];
}

// The rule works one way: GetBool and SetBool reach a trigger, but SetTrigger on a plain bool is
// refused.
bool Accepts(Animator::ParameterType declared, Animator::ParameterType wanted) {
    // A trigger is a bool that stays set until reset, so bool reads and writes reach it too.
    using T = Animator::ParameterType;
    return declared == wanted || (wanted == T::Bool && declared == T::Trigger);
}

}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Writable(name, ParameterType::Float)) v->f = value;
}

void Animator::SetInt(std::string_view name, int value) {
    if (Value* v = Writable(name, ParameterType::Int)) v->i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Writable(name, ParameterType::Bool)) v->b = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Reading does not consume the trigger: it stays true until ResetTrigger or SetBool with false
    // clears it.
    if (Value* v = Writable(name, ParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Writable(name, ParameterType::Trigger)) v->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Declared(name, ParameterType::Float);
    if (!p) return 0.0f;
    const Value* v = Find(name);
    return v && v->set ? v->f : p->defaultFloat;
}

int Animator::GetInt(std::string_view name) const {
    const Parameter* p = Declared(name, ParameterType::Int);
    if (!p) return 0;
    const Value* v = Find(name);
    return v && v->set ? v->i : p->defaultInt;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Declared(name, ParameterType::Bool);
    if (!p) return false;
    const Value* v = Find(name);
    if (v && v->set) return v->b;
    // A trigger that was never written reads false even if its declaration has defaultBool true.
    return p->type == ParameterType::Trigger ? false : p->defaultBool;
}

const Animator::Parameter* Animator::Declared(std::string_view name, ParameterType type) const {
    for (const Parameter& p : parameters) {
        if (p.name != name) continue;
        // The first declaration of a name decides; a later duplicate is not tried, even if its
        // type would fit.
        if (Accepts(p.type, type)) return &p;
        Log::Warning(LogName() + ": parameter \"" + std::string(name) + "\" is of type " + TypeLabel(p.type) +
                     ", not " + TypeLabel(type));
        return nullptr;
    }
    Log::Warning(LogName() + ": no parameter \"" + std::string(name) + "\"");
    return nullptr;
}

Animator::Value* Animator::Writable(std::string_view name, ParameterType type) {
    // The pointer leads into `_values`, where adding an entry may move the others, so the setters
    // write through it at once and don't keep it.
    return Declared(name, type) ? &ValueOf(name, type) : nullptr;
}

Animator::Value& Animator::ValueOf(std::string_view name, ParameterType /*type*/) {
    for (auto& [key, value] : _values) {
        if (key == name) {
            // Marked before the caller stores its value, so this is for writers only; reads use
            // Find, which adds and marks nothing.
            value.set = true;
            return value;
        }
    }
    _values.emplace_back(std::string(name), Value{});
    Value& fresh = _values.back().second;
    fresh.set = true;
    return fresh;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    for (const auto& [key, value] : _values)
        if (key == name) return &value;
    return nullptr;
}

void Animator::Parameter::DescribeRecord(RecordBuilder<Parameter>& r) {
    r.Add("name", &Parameter::name)
        .Add("type", &Parameter::type)
        .Add("defaultFloat", &Parameter::defaultFloat)
        .Add("defaultInt", &Parameter::defaultInt)
        .Add("defaultBool", &Parameter::defaultBool);
}

void Animator::Describe(TypeBuilder& t) { t.Field("parameters", &Animator::parameters); }

}  // namespace sleigh
