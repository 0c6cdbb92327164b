#pragma once
#include <initializer_list>

#include "platform/core/Engine.h"
#include "platform/math/Vec2.h"
#include "platform/spline/SplinePath.h"

namespace sleigh::testing {

/// A straight-lined track with its mesh through (z, y) points, its object at `origin` in the world.
inline SplinePath& LayStraightTrack(Engine& engine, const char* name, std::initializer_list<Vec2> zy,
                                    Vec3 origin = {}) {
    SceneObject& object = engine.CreateObject(name);
    object.Node().SetPosition(origin);
    SplinePath& path = object.AddComponent<SplinePath>();
    path.mode = SplineCurve::Mode::Linear;
    path.generateTrack = true;
    for (Vec2 p : zy) {
        SplinePoint point;
        point.position = {0.0f, p.y, p.x};
        path.points.push_back(point);
    }
    return path;
}

}  // namespace sleigh::testing
