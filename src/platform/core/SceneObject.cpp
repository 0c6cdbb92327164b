#include "platform/core/SceneObject.h"

#include "platform/content/TypeRegistry.h"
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
    // Components made in code are content too: tag them with their registered type so clones and
    // written scenes carry them.
    if (!ref._type && Engine::HasCurrent()) ref._type = Engine::Current().Registry().Find(std::type_index(typeid(ref)));
    _behaviours.push_back(std::move(behaviour));
    if (_live) Engine::Current().OnBehaviourAdded(*this, ref);
    return ref;
}

}  // namespace sleigh
