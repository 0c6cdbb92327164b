#include "platform/physics/MeshContactCallback.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

namespace sleigh {
namespace {

// After the edge fix the normal is the face's, but the point on a sphere or capsule is still where the
// edge touched it, off to the side, with the edge's distance. A rolling ball then sees its spin as a push
// into the mesh, and seam contacts disagree about the gap, so it hops. Measuring the gap from the shape's
// core along the corrected normal, and putting the point there, makes all contacts of a flat seam agree.
void RecentreOnRoundedShape(btManifoldPoint& cp, const btVector3& onTriangle,
                            const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh) {
    const btCollisionShape* shape = convex.getCollisionShape();
    btScalar radius = 0.0f;
    btScalar halfHeight = 0.0f;
    int upAxis = 1;
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        radius = capsule->getRadius();
        halfHeight = capsule->getHalfHeight();
        upAxis = capsule->getUpAxis();
    } else {
        return;
    }
    const btTransform& pose = convex.getWorldTransform();
    const btVector3 local = pose.invXform(cp.m_positionWorldOnA);
    btVector3 core(0.0f, 0.0f, 0.0f);
    core[upAxis] = btClamped(local[upAxis], -halfHeight, halfHeight);
    const btVector3 coreWorld = pose(core);
    const btVector3& normal = cp.m_normalWorldOnB;
    cp.m_distance1 = (coreWorld - onTriangle).dot(normal) - radius;
    cp.m_positionWorldOnA = coreWorld - normal * radius;
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - normal * cp.m_distance1;
    cp.m_localPointA = pose.invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = mesh.getWorldTransform().invXform(cp.m_positionWorldOnB);
}

// Bullet puts the triangle mesh second in a convex-versus-mesh manifold, so the mesh is colObj1.
bool AdjustMeshEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0, int, int,
                           const btCollisionObjectWrapper* colObj1, int partId1, int index1) {
    if (colObj1->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    const btVector3 onTriangle = cp.m_positionWorldOnB;
    btAdjustInternalEdgeContacts(cp, colObj1, colObj0, partId1, index1);
    RecentreOnRoundedShape(cp, onTriangle, *colObj0, *colObj1);
    return false;
}

}  // namespace

void InstallMeshContactCallback() {
    static const bool installed = [] {
        gContactAddedCallback = &AdjustMeshEdgeContact;
        return true;
    }();
    (void)installed;
}

}  // namespace sleigh
