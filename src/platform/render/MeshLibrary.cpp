#include "platform/render/MeshLibrary.h"

#include <stdexcept>

#include "platform/render/Primitives.h"

namespace sleigh {

MeshLibrary MeshLibrary::WithPrimitives() {
    MeshLibrary library;
    library.Register("cube", Primitives::Cube());
    library.Register("sphere", Primitives::Sphere());
    library.Register("cylinder", Primitives::Cylinder());
    library.Register("cone", Primitives::Cone());
    library.Register("capsule", Primitives::Capsule());
    library.Register("plane", Primitives::Plane());
    library.Register("quad", Primitives::Quad());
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
    _entries.push_back({name, std::move(data), 1});
    return static_cast<MeshId>(_entries.size() - 1);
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

std::optional<MeshId> MeshLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].name == name) return static_cast<MeshId>(i);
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
                                std::to_string(_entries.size()) + " registered)");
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
