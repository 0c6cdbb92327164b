#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sleigh {

class Behaviour;
class LoadContext;
class SaveContext;
class TypeBuilder;

/// One authored field of a component: read from and written to content by its name.
struct FieldInfo {
    std::string name;
    std::function<void(Behaviour&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Behaviour&, nlohmann::json&, SaveContext&)> write;
};

/// One public operation of a component, callable by name from content (controls, events, delayed calls).
struct OperationInfo {
    std::string name;
    size_t arity = 0;
    std::function<void(Behaviour&, const nlohmann::json* args)> call;
};

/// What content knows of a component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    /// The overload of that name taking `arity` arguments, else the first of that name (null: none).
    const OperationInfo* FindOperation(std::string_view operation, size_t arity) const;
};

/// Maps component names to factories, fields and operations. Types register explicitly (no static
/// initialisers), each through its own static `Describe(TypeBuilder&)`.
class TypeRegistry {
public:
    TypeRegistry();

    /// Registers T under `name` through T::Describe (defined in TypeBuilder.h).
    template <class T>
    void Add(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// A new component of the named type, tagged with its type info; null for an unknown name.
    std::unique_ptr<Behaviour> Create(std::string_view name) const;
    /// Calls an operation by name with JSON arguments (null: none); of operations sharing the name, the one
    /// taking that many arguments. Throws on an unknown operation or mismatched arguments.
    void Call(Behaviour& target, std::string_view operation, const nlohmann::json* args) const;
    std::vector<std::string> Names() const;

    // Used by Add<T>.
    void Insert(std::unique_ptr<TypeInfo> info);
    static void Tag(Behaviour& behaviour, const TypeInfo& info);

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

/// Registers the engine layer's own components (colliders, renderers, UI, tweens, ...).
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace sleigh
