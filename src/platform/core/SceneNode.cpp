#include "platform/core/SceneNode.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sleigh {
namespace {

Vec3 DivideSafe(Vec3 v, Vec3 s) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

/// The scale of a transform measured along the axes of `rotation`: each axis of the 3x3 part turned back
/// by the rotation, read on its own component.
Vec3 ScaleAlong(const Mat4& transform, const Quat& rotation) {
    const Quat back = rotation.Inverse();
    return {(back * transform.Axis(0)).x, (back * transform.Axis(1)).y, (back * transform.Axis(2)).z};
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

uint64_t SceneNode::Refresh() const {
    const SceneNode* p = Parent();
    const uint64_t parentStamp = p ? p->Refresh() : 0;
    const uint64_t chain = std::max(_poseVersion, parentStamp);
    if (chain == _worldStamp) return chain;
    if (p) {
        if (_localStamp != _poseVersion) {
            _localMatrix = Mat4::TRS(_localPosition, _localRotation, _localScale);
            _localStamp = _poseVersion;
        }
        Mat4::MultiplyAffine(p->_worldMatrix, _localMatrix, _worldMatrix);
        // Worked out when first asked for: drawing needs only the matrix.
        _worldRotationKnown = false;
        _worldScaleKnown = false;
    } else {
        // A root's world rotation and scale are its local ones, read as such: only the matrix is kept.
        _worldMatrix = Mat4::TRS(_localPosition, _localRotation, _localScale);
    }
    _worldStamp = chain;
    return chain;
}

void SceneNode::SetLocalRotation(const Quat& rotation) {
    _localRotation = rotation.Normalized();
    MarkChanged();
}

void SceneNode::SetLocalScale(Vec3 scale) {
    _localScale = scale;
    MarkChanged();
}

// A root's world pose is its local one: read it without building its matrix.
Vec3 SceneNode::Position() const {
    if (!Parent()) return _localPosition;
    Refresh();
    return _worldMatrix.Translation();
}

Quat SceneNode::Rotation() const {
    if (!Parent()) return _localRotation;
    Refresh();
    if (!_worldRotationKnown) {
        const SceneNode* p = Parent();
        _worldRotation = p ? (p->Rotation() * _localRotation).Normalized() : _localRotation;
        _worldRotationKnown = true;
    }
    return _worldRotation;
}

Vec3 SceneNode::LossyScale() const {
    if (!Parent()) return _localScale;
    const Quat rotation = Rotation();
    if (!_worldScaleKnown) {
        _worldScale = ScaleAlong(_worldMatrix, rotation);
        _worldScaleKnown = true;
    }
    return _worldScale;
}

void SceneNode::SetPosition(Vec3 position) {
    const SceneNode* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(position) : position;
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
    const Mat4 world = LocalToWorld();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    Engine::Current().Reparent(*_owner, parent ? &parent->Owner() : nullptr);
    if (keepWorldPose) KeepWorldPose(world, worldRotation, worldScale);
    MarkChanged();
}

void SceneNode::KeepWorldPose(const Mat4& world, const Quat& worldRotation, Vec3 worldScale) {
    const SceneNode* p = Parent();
    Mat4 toParent;
    if (!p || !p->LocalToWorld().InverseAffine(toParent)) {
        // At the root, or under a parent scaled to nothing: keep what can be kept.
        _localScale = DivideSafe(worldScale, p ? p->LossyScale() : Vec3::One());
        SetRotation(worldRotation);
        SetPosition(world.Translation());
        return;
    }
    // The local transform is the parent's inverse applied to the world one; its scale is read back
    // along the new local rotation, which is exact whenever the new parent allows the old pose at all.
    const Mat4 local = toParent.TimesAffine(world);
    _localRotation = (p->Rotation().Inverse() * worldRotation).Normalized();
    _localPosition = local.Translation();
    _localScale = ScaleAlong(local, _localRotation);
}

Mat4 SceneNode::LocalToWorld() const {
    Refresh();
    return _worldMatrix;
}

const Mat4& SceneNode::WorldMatrix() const {
    Refresh();
    return _worldMatrix;
}

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    Refresh();
    return _worldMatrix.TransformPoint(local);
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    Refresh();
    Mat4 inverse;
    if (_worldMatrix.InverseAffine(inverse)) return inverse.TransformPoint(world);
    // Scaled to nothing along an axis: that axis maps back to 0.
    return DivideSafe(Rotation().Inverse() * (world - _worldMatrix.Translation()), LossyScale());
}

}  // namespace sleigh
