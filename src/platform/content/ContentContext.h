#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace sleigh {

class ContentLibrary;
class SceneObject;

/// State of one content unit being built (a scene file, a template, a clone): where errors point,
/// and the references that resolve once every object of the unit exists.
class LoadContext {
public:
    LoadContext(ContentLibrary& library, std::string file) : library(library), file(std::move(file)) {}

    ContentLibrary& library;
    std::string file;
    std::string objectPath;           ///< path of the object being read
    std::string field;                ///< "Type.field" being read
    int depth = 0;                    ///< nesting of the object being read, templates included
    std::vector<SceneObject*> roots;  ///< the unit's top-level objects, for path references
    std::unordered_map<uint32_t, SceneObject*> liveObjects;  ///< external targets of a clone, by slot

    /// A content error naming the file, the object and the field.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;

    void Defer(std::function<void(LoadContext&)> resolve) { _deferred.push_back(std::move(resolve)); }
    /// Runs the deferred reference resolutions (in reading order).
    void ResolveDeferred();

    /// The object at "Root/Child#2/Leaf" within the unit, or null.
    SceneObject* FindPath(const std::string& path) const;

private:
    std::vector<std::function<void(LoadContext&)>> _deferred;
};

/// State of one content unit being written: its root (for relative paths) and how to write
/// references that point outside it.
class SaveContext {
public:
    enum class Mode { SceneFile, Clone };

    Mode mode = Mode::SceneFile;
    std::vector<const SceneObject*> roots;                   ///< the unit's top-level objects
    std::unordered_map<uint32_t, SceneObject*> liveObjects;  ///< filled for clones

    /// The unit path of an object ("Root/Child#1"), or empty when it lies outside the unit.
    std::string PathOf(const SceneObject& target) const;
};

}  // namespace sleigh
