#include "platform/render/MeshLibrary.h"

#include <stdexcept>
#include <utility>

#include "platform/render/Primitives.h"

namespace sleigh {

MeshLibrary MeshLibrary::WithPrimitives() {
    const std::pair<const char*, MeshData> primitives[] = {
        {"cube", Primitives::Cube()},         {"sphere", Primitives::Sphere()},
        {"cylinder", Primitives::Cylinder()}, {"cone", Primitives::Cone()},
        {"capsule", Primitives::Capsule()},   {"plane", Primitives::Plane()},
        {"quad", Primitives::Quad()}};
    MeshLibrary library;
    for (const auto& [name, data] : primitives)
        library._entries[library.Register(name, data)].permanent = true;
    return library;
}

std::string MeshLibrary::Validate(const MeshData& data) {
    if (data.normals.size() != data.positions.size()) {
        return std::to_string(data.positions.size()) + " positions but " +
               std::to_string(data.normals.size()) + " normals";
    }
    if (data.indices.size() % 3 != 0) {
        return std::to_string(data.indices.size()) + " indices is not a whole number of triangles";
    }
    for (size_t i = 0; i < data.indices.size(); ++i) {
        if (data.indices[i] >= data.positions.size()) {
            return "index " + std::to_string(i) + " is " + std::to_string(data.indices[i]) + ", past the " +
                   std::to_string(data.positions.size()) + " vertices";
        }
    }
    return {};
}

MeshId MeshLibrary::Register(const std::string& name, MeshData data) {
    if (name.empty()) throw std::invalid_argument("MeshLibrary: a mesh needs a name");
    if (const auto existing = Find(name)) {
        Replace(*existing, std::move(data));
        return *existing;
    }
    if (const std::string problem = Validate(data); !problem.empty()) {
        throw std::invalid_argument("MeshLibrary: mesh \"" + name + "\": " + problem);
    }
    MeshId id = static_cast<MeshId>(_entries.size());
    if (_freeSlots.empty()) {
        _entries.emplace_back();
    } else {
        id = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Entry& entry = _entries[id];
    entry.name = name;
    entry.data = std::move(data);
    entry.version = 1;
    entry.users = 0;
    entry.permanent = false;
    entry.live = true;
    ++entry.generation;
    return id;
}

void MeshLibrary::Replace(MeshId id, MeshData data) {
    At(id);
    Entry& entry = _entries[id];
    if (const std::string problem = Validate(data); !problem.empty()) {
        throw std::invalid_argument("MeshLibrary: mesh \"" + entry.name + "\": " + problem);
    }
    entry.data = std::move(data);
    ++entry.version;
}

void MeshLibrary::AddUser(MeshId id) {
    At(id);
    ++_entries[id].users;
}

void MeshLibrary::RemoveUser(MeshId id) {
    if (!Contains(id)) return;
    Entry& entry = _entries[id];
    if (entry.users > 0) --entry.users;
    if (entry.users == 0 && !entry.permanent) Remove(id);
}

void MeshLibrary::Remove(MeshId id) {
    Entry& entry = _entries[id];
    entry.live = false;
    entry.name.clear();
    entry.data = MeshData{};
    _freeSlots.push_back(id);
    ++_removals;
}

std::optional<MeshId> MeshLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].live && _entries[i].name == name) return static_cast<MeshId>(i);
    }
    return std::nullopt;
}

MeshId MeshLibrary::Get(std::string_view name) const {
    if (const auto id = Find(name)) return *id;
    throw std::out_of_range("MeshLibrary: no mesh named \"" + std::string(name) + "\"");
}

const MeshLibrary::Entry& MeshLibrary::At(MeshId id) const {
    if (!Contains(id)) {
        throw std::out_of_range("MeshLibrary: no mesh with id " + std::to_string(id) + " (" +
                                std::to_string(Count()) + " registered)");
    }
    return _entries[id];
}

const MeshData& MeshLibrary::Data(MeshId id) const {
    return At(id).data;
}
const std::string& MeshLibrary::Name(MeshId id) const {
    return At(id).name;
}
uint32_t MeshLibrary::Version(MeshId id) const {
    return At(id).version;
}

}  // namespace sleigh
