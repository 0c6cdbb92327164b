// A scene from JSON: a ball with a body falls onto a static box and comes to rest on it.
//
// Shows: the engine on its manual clock, a scene built from JSON text (the same loader as the content
// files under content/scenes/), the engine layer's own components by their registered names, and
// reading the result back through the object model. Exits 1 when the ball is not resting on the box.

#include <cmath>
#include <cstdio>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace {

// Every field by its name, as in a content file; a field left out keeps its default.
constexpr const char* kScene = R"({"objects": [
    {"name": "Ground", "position": [0, -1, 0],
     "components": [{"type": "BoxCollider", "size": [20, 2, 20]}]},
    {"name": "Ball", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "mass": 1.0},
                    {"type": "SphereCollider", "radius": 0.5}]}
]})";

constexpr float kRestHeight = 0.5f;  ///< the ball's centre on the box's top face (y = 0)

}  // namespace

int main() {
    using namespace sleigh;
    // --- set-up: an engine (its data folder a fresh temporary one) and the scene ----------------
    Engine engine;
    for (auto& root : engine.Content().BuildFromText(kScene, "example-scene"))
        engine.AdoptRoot(engine.ActiveScene(), std::move(root), /*awaken=*/true);

    // --- run: three seconds of frames of 1/60 s (each runs the physics steps that fit) ----------
    engine.RunFrames(3 * 60);

    // --- read back -------------------------------------------------------------------------------
    const SceneObject* ball = engine.FindObject("Ball");
    if (!ball) return 1;
    const float height = ball->Node().Position().y;
    std::printf("after %ld frames the ball stands at y = %.3f\n", engine.time.frameCount, height);
    return std::abs(height - kRestHeight) < 0.05f ? 0 : 1;
}
