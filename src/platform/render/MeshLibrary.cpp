/*
 * Stores meshes in slots of one vector, where the slot number is the id, and counts the users of
 * each. Register fills a freed slot or adds one, AddUser and RemoveUser move the count, and the
 * last RemoveUser of a mesh that is not permanent either removes it or queues it as idle. Trim
 * then removes from the front of that queue until the idle bytes fit the budget. Registering a new
 * mesh and removing one both mark the draw state changed, so renderers look their names up again.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/render/DrawStamp.h"
#include "platform/render/Primitives.h"

namespace sleigh {

MeshLibrary MeshLibrary::WithPrimitives() {
    const std::pair<const char*, MeshData> primitives[] = {
        {"cube", Primitives::Cube()},         {"sphere", Primitives::Sphere()},
        {"cylinder", Primitives::Cylinder()}, {"cone", Primitives::Cone()},
        {"capsule", Primitives::Capsule()},   {"plane", Primitives::Plane()},
        {"quad", Primitives::Quad()}};
    MeshLibrary library;
    // Register clears the permanent flag, so it is set on the returned slot afterwards; RemoveUser
    // then leaves these meshes alone.
    for (const auto& [name, data] : primitives)
        library._entries[library.Register(name, data)].permanent = true;
    return library;
}

std::string MeshLibrary::Validate(const MeshData& data) {
    if (data.normals.size() != data.positions.size()) {
        return std::to_string(data.positions.size()) + " positions but " +
               std::to_string(data.normals.size()) + " normals";
    }
    for (const auto* colors : {&data.colors, &data.dimColors}) {
        if (!colors->empty() && colors->size() != data.positions.size()) {
            return std::to_string(data.positions.size()) + " positions but " +
                   std::to_string(colors->size()) + " vertex colours";
        }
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
    return Register(name, std::move(data), 0);
}

MeshId MeshLibrary::Register(const std::string& name, MeshData data, uint64_t sourceKey) {
    if (name.empty()) throw std::invalid_argument("MeshLibrary: a mesh needs a name");
    if (const auto existing = Find(name)) {
        Replace(*existing, std::move(data));
        _entries[*existing].sourceKey = sourceKey;
        return *existing;
    }
    // Checked before a slot is taken, so malformed data throws with the library unchanged.
    if (const std::string problem = Validate(data); !problem.empty()) {
        throw std::invalid_argument("MeshLibrary: mesh \"" + name + "\": " + problem);
    }
    // The next new slot unless a freed one can be reused: with 9 slots and slot 7 free the id is
    // 7, with none free it is 9.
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
    entry.sourceKey = sourceKey;
    entry.version = 1;
    entry.users = 0;
    entry.permanent = false;
    entry.live = true;
    // Version starts at 1 again in a reused slot, so the generation has to change for a copy of
    // the former mesh to be recognised as stale.
    ++entry.generation;
    MarkDrawStateChanged();  // a renderer may have been waiting for this name
    return id;
}

void MeshLibrary::Replace(MeshId id, MeshData data) {
    At(id);
    Entry& entry = _entries[id];
    if (const std::string problem = Validate(data); !problem.empty()) {
        throw std::invalid_argument("MeshLibrary: mesh \"" + entry.name + "\": " + problem);
    }
    // The old size must be subtracted while the old data is still there: replacing 1000 idle bytes
    // with 1500 takes a total of 5000 to 4000, then 5500.
    if (entry.idle) _idleBytes -= BytesOf(entry.data);
    entry.data = std::move(data);
    entry.sourceKey = 0;
    ++entry.version;
    if (entry.idle) {
        _idleBytes += BytesOf(entry.data);
        Trim();
    }
}

void MeshLibrary::AddUser(MeshId id) {
    At(id);
    // A mesh in use must not stay in the idle queue, or Trim could remove it under its user.
    if (_entries[id].idle) LeaveIdle(id);
    ++_entries[id].users;
}

void MeshLibrary::RemoveUser(MeshId id) {
    if (!Contains(id)) return;
    Entry& entry = _entries[id];
    if (entry.users > 0) --entry.users;
    // An idle mesh is already queued; queueing it twice would count its bytes twice.
    if (entry.users > 0 || entry.permanent || entry.idle) return;
    if (_idleBudget == 0) {
        Remove(id);
        return;
    }
    MarkIdle(id);
    // The newest idle mesh can go too: with a budget of 100, 60 bytes idle and 120 added, both are
    // removed.
    Trim();
}

void MeshLibrary::SetIdleBudget(size_t bytes) {
    _idleBudget = bytes;
    Trim();
}

// Counts elements, not vector capacity, so unchanged data gives the same figure when it enters and
// leaves the idle queue.
size_t MeshLibrary::BytesOf(const MeshData& data) {
    return data.positions.size() * sizeof(Vec3) + data.normals.size() * sizeof(Vec3) +
           data.indices.size() * sizeof(uint32_t) +
           (data.colors.size() + data.dimColors.size()) * sizeof(Rgba);
}

void MeshLibrary::MarkIdle(MeshId id) {
    _entries[id].idle = true;
    _idle.push_back(id);
    _idleBytes += BytesOf(_entries[id].data);
}

void MeshLibrary::LeaveIdle(MeshId id) {
    _entries[id].idle = false;
    std::erase(_idle, id);
    _idleBytes -= BytesOf(_entries[id].data);
}

void MeshLibrary::Trim() {
    while (_idleBytes > _idleBudget && !_idle.empty()) {
        const MeshId oldest = _idle.front();
        // Must come before Remove, which empties the data that LeaveIdle measures.
        LeaveIdle(oldest);
        Remove(oldest);
    }
}

// Does not claim the mesh: an idle one can still be trimmed until the caller adds itself with
// AddUser.
std::optional<MeshId> MeshLibrary::FindGenerated(std::string_view name, uint64_t sourceKey) const {
    const auto id = Find(name);
    if (id && sourceKey != 0 && _entries[*id].sourceKey == sourceKey) return id;
    return std::nullopt;
}

uint64_t MeshLibrary::SourceKey(MeshId id) const { return At(id).sourceKey; }

// Expects a registered id that is not in the idle queue. The slot stays in the vector so that
// other ids do not shift.
void MeshLibrary::Remove(MeshId id) {
    Entry& entry = _entries[id];
    entry.live = false;
    MarkDrawStateChanged();  // renderers of this id look their mesh up again
    entry.name.clear();
    entry.data = MeshData{};
    _freeSlots.push_back(id);
    ++_removals;
}

std::optional<MeshId> MeshLibrary::Find(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i) {
        // Freed slots have an empty name, so without the live test a search for an empty name
        // would find one.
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

// The reference points into the slot vector, so it must not be kept across a Register, which may
// move the slots.
const MeshData& MeshLibrary::Data(MeshId id) const { return At(id).data; }
const std::string& MeshLibrary::Name(MeshId id) const { return At(id).name; }
uint32_t MeshLibrary::Version(MeshId id) const { return At(id).version; }

}  // namespace sleigh
