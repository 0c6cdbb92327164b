#pragma once
#include <algorithm>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

class Scene;

/// An object of a running scene: a name, a tag, an active flag, a node and its behaviours.
/// It owns its children and its behaviours; its scene (or its parent) owns it. The life cycle of its
/// behaviours: see Behaviour.
class SceneObject : public Object {
    // First in the object: the activation flags the per-frame passes test, and the parent link and the
    // node that a pose refresh reads, so they sit together at the front.
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _live = false;  ///< hooks may run (false while a loader is still building the object)
    bool _destroyRequested = false;
    SceneObject* _parent = nullptr;
    SceneNode _node;

public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag;

    SceneNode& Node() { return _node; }
    const SceneNode& Node() const { return _node; }
    Scene* GetScene() const { return _scene; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

    /// Asks for the memory a refresh of its node reads (see SceneNode::PrefetchRefresh).
    void PrefetchPose(bool underParent) const {
        __builtin_prefetch(&_parent);
        _node.PrefetchRefresh(underParent);
    }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activates or deactivates the object; hooks run at once for the affected subtree.
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    /// True from the destroy request until the object is gone.
    bool IsBeingDestroyed() const { return _destroyRequested; }

    /// "Root/Child/Grandchild" within its scene.
    std::string Path() const;
    /// The path with each object's index among its same-named siblings where it is not the first
    /// ("Course/Segment#2"), as references in content write it: unique within the scene.
    std::string IndexedPath() const;

    template <class T>
    T* GetComponent() const {
        for (const auto& b : _behaviours)
            if (auto* t = ComponentType::As<T>(b.get())) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, in hierarchy order (pre-order).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& b : _behaviours)
            if (auto* t = ComponentType::As<T>(b.get())) out.push_back(t);
        for (const auto& c : _children) c->GetComponentsInChildren(out, includeInactive);
    }

    /// Attaches a behaviour. On a live, active object its Created and Enabled run at once.
    Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
    }

private:
    friend class Engine;
    friend class Scene;
    friend class ContentLibrary;
    friend class Behaviour;

    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    std::shared_ptr<const nlohmann::json> _authoredEntry;  ///< a template instance as authored in its scene
};

inline uint64_t SceneNode::PoseVersion() const {
    uint64_t newest = _poseVersion;
    for (const SceneObject* o = _owner->Parent(); o; o = o->Parent())
        newest = std::max(newest, o->Node()._poseVersion);
    return newest;
}

inline bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && _owner && _owner->ActiveInHierarchy();
}

}  // namespace sleigh
