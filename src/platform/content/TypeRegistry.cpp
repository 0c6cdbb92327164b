/*
 * Keeps one TypeInfo for each registration and finds it by content name or C++ type, to create
 * components and call their operations. _types owns the infos and both maps point into them;
 * nothing is removed while the registry lives. Components made by Create carry a pointer to their
 * info, which Call uses first.
 */
#include "platform/content/TypeRegistry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"

namespace sleigh {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const auto& o : operations)
        if (o.name == operation) return &o;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation, size_t arity) const {
    for (const auto& o : operations)
        if (o.name == operation && o.arity == arity) return &o;
    // Without an overload of that arity the first one is returned, so that calling it reports the
    // wrong argument count and not an unknown operation.
    return FindOperation(operation);
}

TypeRegistry::TypeRegistry() { RegisterPlatformTypes(*this); }

void TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo* raw = info.get();
    // Checked before anything is stored, so a duplicate name leaves the registry unchanged.
    if (_byName.count(raw->name)) throw std::logic_error("component type " + raw->name + " registered twice");
    _byName[raw->name] = raw;
    _byType[raw->type] = raw;
    _types.push_back(std::move(info));
}

void TypeRegistry::Tag(Behaviour& behaviour, const TypeInfo& info) { behaviour._type = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::unique_ptr<Behaviour> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    return info ? info->create() : nullptr;
}

void TypeRegistry::Call(Behaviour& target, std::string_view operation, const nlohmann::json* args) const {
    // A component built in code may carry no tag; its dynamic class is then looked up, and stays
    // unknown if that class was not registered.
    const TypeInfo* info = target.Type() ? target.Type() : Find(std::type_index(typeid(target)));
    static const nlohmann::json kNoArgs = nlohmann::json::array();
    if (!args) args = &kNoArgs;
    const size_t given = args->is_array() ? args->size() : 0;
    const OperationInfo* op = info ? info->FindOperation(operation, given) : nullptr;
    if (!op) throw std::invalid_argument(target.TypeName() + " has no operation " + std::string(operation));
    op->call(target, args);
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : _types) names.push_back(t->name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sleigh
