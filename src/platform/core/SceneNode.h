#pragma once
#include <cstdint>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class SceneObject;

namespace detail {
/// The newest pose change stamp handed out (main thread only).
inline uint64_t gPoseStamp = 0;
}  // namespace detail

/// The placement of a scene object: local pose relative to the parent, world pose derived and cached.
/// Axes in world space: forward +z, right +x, up +y. Re-parenting keeps the world pose.
class SceneNode {
public:
    explicit SceneNode(SceneObject& owner) : _owner(&owner) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneObject& Owner() const { return *_owner; }
    SceneNode* Parent() const;
    /// The topmost ancestor (this node when it has no parent).
    SceneNode& Root();

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    /// Inline: the herd moves every deer every frame.
    void SetLocalPosition(Vec3 position) {
        _localPosition = position;
        MarkChanged();
    }
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const;
    Quat Rotation() const;
    /// The world scale read back along the node's own axes: exact while no parent is scaled unevenly
    /// across a turned child (the shear such a chain makes has no scale of three numbers).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation().Forward(); }
    Vec3 Right() const { return Rotation().Right(); }
    Vec3 Up() const { return Rotation().Up(); }
    /// Turns the node so that its forward axis points along `direction`, world up as the up reference.
    void SetForward(Vec3 direction);

    /// Makes this node a child of `parent` (null: the scene root). With keepWorldPose the world pose
    /// stays; otherwise the local pose stays.
    void SetParent(SceneNode* parent, bool keepWorldPose = true);
    void Detach() { SetParent(nullptr, true); }
    bool IsChildOf(const SceneNode& ancestor) const;

    /// The full affine transform of the chain: each parent's transform applied to its child's local one.
    Mat4 LocalToWorld() const;
    /// The same, as the node's cached copy: valid until the node or an ancestor moves or goes.
    const Mat4& WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Changes whenever the world pose may have changed (own or an ancestor's move): the newest
    /// change stamp along the chain to the root.
    inline uint64_t PoseVersion() const;  // inline, in SceneObject.h: asked of every body at every step

    /// Asks for the memory a refresh of this node reads, ahead of a pass over many scattered nodes.
    /// `underParent` adds the local matrix, which only a child's refresh reads.
    void PrefetchRefresh(bool underParent) const {
        PrefetchSpan(&_owner, &_worldScaleKnown + 1);
        if (underParent) PrefetchSpan(&_localStamp, &_localMatrix + 1);
    }

private:
    static constexpr uint64_t kNeverComputed = ~uint64_t{0};

    void MarkChanged() { _poseVersion = ++detail::gPoseStamp; }
    static void PrefetchSpan(const void* begin, const void* end) {
        constexpr long kLine = 64;
        const char* first = static_cast<const char*>(begin);
        const char* last = static_cast<const char*>(end) - 1;
        for (const char* p = first; p < last; p += kLine) __builtin_prefetch(p);
        __builtin_prefetch(last);
    }
    /// After a re-parenting: the local pose that gives the world pose the node had before.
    void KeepWorldPose(const Mat4& world, const Quat& worldRotation, Vec3 worldScale);
    /// Brings the cached world pose up to date with the chain to the root; returns the chain's newest stamp.
    uint64_t Refresh() const;

    // The fields a refresh reads come first, so a node's check and its matrix share few cache lines.
    SceneObject* _owner;
    uint64_t _poseVersion = 0;  ///< stamp of this node's last own change
    /// The chain stamp the cached world pose was computed for. A move only stamps the moved node, so it costs
    /// the same however many descendants it has; a read compares stamps up the (short) chain.
    mutable uint64_t _worldStamp = kNeverComputed;
    mutable Mat4 _worldMatrix{};
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1.0f, 1.0f, 1.0f};
    // Under a parent, the world rotation and scale are worked out when first asked for.
    mutable bool _worldRotationKnown = true;
    mutable bool _worldScaleKnown = true;
    mutable Quat _worldRotation{};
    mutable Vec3 _worldScale{1.0f, 1.0f, 1.0f};
    /// Under a parent: the local transform as a matrix, kept while the node's own pose stays (a child
    /// carried by a moving parent, as a model part under its object, needs only the parent's product).
    mutable uint64_t _localStamp = kNeverComputed;
    mutable Mat4 _localMatrix{};
};

}  // namespace sleigh
