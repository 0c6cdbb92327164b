#include "platform/core/SceneNode.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace sleigh {
namespace {

Vec3 DivideSafe(Vec3 v, Vec3 s) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

ObjectIdentity IdentityOf(const SceneNode& node) { return node.Owner().Identity(); }

SceneNode* SceneNode::Parent() const {
    SceneObject* parent = _owner->Parent();
    return parent ? &parent->Node() : nullptr;
}

SceneNode& SceneNode::Root() {
    SceneNode* node = this;
    while (SceneNode* p = node->Parent()) node = p;
    return *node;
}

int SceneNode::ChildCount() const { return static_cast<int>(_owner->Children().size()); }

SceneNode& SceneNode::Child(int index) const {
    const auto& children = _owner->Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw IndexOutOfRange("child " + std::to_string(index) + " of " + _owner->Path());
    return children[static_cast<size_t>(index)]->Node();
}

namespace {
uint64_t gPoseStamp = 0;  // main thread only
}  // namespace

void SceneNode::MarkChanged() { _poseVersion = ++gPoseStamp; }

uint64_t SceneNode::PoseVersion() const {
    uint64_t newest = _poseVersion;
    for (const SceneNode* p = Parent(); p; p = p->Parent()) newest = std::max(newest, p->_poseVersion);
    return newest;
}

uint64_t SceneNode::Refresh() const {
    const SceneNode* p = Parent();
    const uint64_t parentStamp = p ? p->Refresh() : 0;
    const uint64_t chain = std::max(_poseVersion, parentStamp);
    if (chain == _worldStamp) return chain;
    if (p) {
        const Vec3 ps = p->_worldScale;
        const Quat pr = p->_worldRotation;
        _worldPosition = p->_worldPosition + pr * _localPosition.Scaled(ps);
        _worldRotation = (pr * _localRotation).Normalized();
        _worldScale = ps.Scaled(_localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldStamp = chain;
    return chain;
}

void SceneNode::SetLocalPosition(Vec3 position) {
    _localPosition = position;
    MarkChanged();
}

void SceneNode::SetLocalRotation(const Quat& rotation) {
    _localRotation = rotation.Normalized();
    MarkChanged();
}

void SceneNode::SetLocalScale(Vec3 scale) {
    _localScale = scale;
    MarkChanged();
}

Vec3 SceneNode::Position() const {
    Refresh();
    return _worldPosition;
}

Quat SceneNode::Rotation() const {
    Refresh();
    return _worldRotation;
}

Vec3 SceneNode::LossyScale() const {
    Refresh();
    return _worldScale;
}

void SceneNode::SetPosition(Vec3 position) {
    if (const SceneNode* p = Parent()) {
        _localPosition = DivideSafe(p->Rotation().Inverse() * (position - p->Position()), p->LossyScale());
    } else {
        _localPosition = position;
    }
    MarkChanged();
}

void SceneNode::SetRotation(const Quat& rotation) {
    if (const SceneNode* p = Parent()) {
        _localRotation = (p->Rotation().Inverse() * rotation).Normalized();
    } else {
        _localRotation = rotation.Normalized();
    }
    MarkChanged();
}

void SceneNode::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneNode::SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction, Vec3::Up())); }

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
    for (const SceneNode* n = this; n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

void SceneNode::SetParent(SceneNode* parent, bool keepWorldPose) {
    if (parent == Parent()) return;
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot parent " + _owner->Path() + " under its own descendant");
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    Engine::Current().Reparent(*_owner, parent ? &parent->Owner() : nullptr);
    if (keepWorldPose) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        _localScale = DivideSafe(worldScale, parentScale);
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    MarkChanged();
}

Mat4 SceneNode::LocalToWorld() const {
    Refresh();
    return Mat4::TRS(_worldPosition, _worldRotation, _worldScale);
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    Refresh();
    return _worldPosition + _worldRotation * local.Scaled(_worldScale);
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    Refresh();
    return DivideSafe(_worldRotation.Inverse() * (world - _worldPosition), _worldScale);
}

}  // namespace sleigh
