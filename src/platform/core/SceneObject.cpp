#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace sleigh {

SceneObject::SceneObject(std::string name_) : name(std::move(name_)), _node(*this) {}

SceneObject::~SceneObject() {
    // Children first, then behaviours, so no behaviour outlives the object it sits on.
    _children.clear();
    _behaviours.clear();
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + name : name;
}

Behaviour& SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& ref = *behaviour;
    ref._owner = this;
    _behaviours.push_back(std::move(behaviour));
    if (_live) Engine::Current().OnBehaviourAdded(*this, ref);
    return ref;
}

}  // namespace sleigh
