#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;
template <class S>
class RecordBuilder;

/// Animation parameters of an object: named floats, ints, bools and triggers, each with a default.
class Animator : public Behaviour {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
        static void DescribeRecord(RecordBuilder<Parameter>& r);
    };

    std::vector<Parameter> parameters;

    const std::vector<Parameter>& Parameters() const { return parameters; }
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    bool GetBool(std::string_view name) const;  ///< also a trigger's state

    static void Describe(TypeBuilder& t);

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        bool set = false;
    };
    Value& ValueOf(std::string_view name, ParameterType type);
    /// The declared parameter that a read or write of `type` may use; null (logged) when there is none.
    const Parameter* Declared(std::string_view name, ParameterType type) const;
    Value* Writable(std::string_view name, ParameterType type);
    const Value* Find(std::string_view name) const;
    std::vector<std::pair<std::string, Value>> _values;
};

}  // namespace sleigh
