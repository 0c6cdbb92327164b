#include "platform/core/SceneObject.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace sleigh {

SceneObject::SceneObject(std::string name_) : _node(*this), name(std::move(name_)) {}

SceneObject::~SceneObject() {
    // Children first, then behaviours, so no behaviour outlives the object it sits on.
    _children.clear();
    _behaviours.clear();
}

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + name : name; }

std::string SceneObject::IndexedPath() const {
    static const std::vector<std::unique_ptr<SceneObject>> kNoSiblings;
    const auto& siblings = _parent ? _parent->_children : _scene ? _scene->Roots() : kNoSiblings;
    int index = 0;
    for (const auto& sibling : siblings) {
        if (sibling.get() == this) break;
        index += sibling->name == name;
    }
    std::string segment = index == 0 ? name : name + "#" + std::to_string(index);
    return _parent ? _parent->IndexedPath() + "/" + segment : segment;
}

Behaviour& SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& ref = *behaviour;
    ref._owner = this;
    // Components made in code are content too: tag them with their registered type so clones and
    // written scenes carry them.
    if (!ref._type && Engine::HasCurrent())
        ref._type = Engine::Current().Registry().Find(std::type_index(typeid(ref)));
    _behaviours.push_back(std::move(behaviour));
    if (_live) Engine::Current().OnBehaviourAdded(*this, ref);
    return ref;
}

}  // namespace sleigh
