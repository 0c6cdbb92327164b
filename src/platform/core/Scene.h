#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace sleigh {

/// A loaded scene: its root objects in order. Build index -1 for scenes made in code and for the
/// scene of objects kept across loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    /// The root object with this name, or null.
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class Engine;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _unloading = false;
};

}  // namespace sleigh
