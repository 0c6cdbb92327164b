/*
 * Turns a list of relative steps into upright, equally sized white points on a spline.
 */
#include "course/MeshGeneration.h"

#include "platform/content/TypeBuilder.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {

namespace {

SplinePoint UprightPoint(Vec3 position) {
    SplinePoint point;
    point.position = position;
    point.tangent = Vec3::Up();
    point.tangent2 = -Vec3::Up();  // the first tangent mirrored through the point
    point.normal = Vec3::Up();
    point.size = 1.0f;
    point.color = Rgba{1.0f, 1.0f, 1.0f, 1.0f};
    return point;
}

}  // namespace

void MeshGeneration::Setup() {
    SplinePath& spline = *splinePath;
    Vec3 p;
    for (size_t i = 0; i < vectors.size(); ++i) {
        // The steps add up: (10, 1) then (10, -2) give z 10, y 1 and z 20, y -1. Point 0 already
        // includes the first step.
        p += Vec3{0.0f, vectors[i].y, vectors[i].x};
        spline.SetPoint(static_cast<int>(i), UprightPoint(p));
    }
}

void MeshGeneration::Describe(TypeBuilder& t) {
    t.Field("splinePath", &MeshGeneration::splinePath)
        .Field("vectors", &MeshGeneration::vectors)
        .Operation("Setup", &MeshGeneration::Setup);
}

}  // namespace sleigh
