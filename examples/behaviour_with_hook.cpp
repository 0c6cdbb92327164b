// A behaviour with hooks: a catch volume that counts the physics steps and frames it sees and
// removes the ball that falls into it.
//
// Shows: a Behaviour subclass with a registered field, which hooks run when (PhysicsStep per fixed
// step, the contact hook after the step it happened in, EveryFrame once per frame), and a change made
// inside a hook (a destroy) that takes effect at the end of the frame. Exits 1 when the counts are off.

#include <cstdio>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace sleigh {

class CatchVolume : public Behaviour {
public:
    std::string catches = "Ball";  ///< the name of the object it removes

    void PhysicsStep() override { ++steps; }
    void EveryFrame() override { ++frames; }
    void TriggerEntered(Collider& other) override {
        if (other.Owner().name != catches) return;
        ++caught;
        caughtAtFrame = Time::FrameCount();
        // A hook may destroy mid-frame: the object goes at the end of this frame, so the rest of the
        // frame's hooks still find it.
        Engine::Current().Destroy(other.Owner());
    }

    static void Describe(TypeBuilder& t) { t.Field("catches", &CatchVolume::catches); }

    int steps = 0, frames = 0, caught = 0;
    long caughtAtFrame = 0;
};

}  // namespace sleigh

int main() {
    using namespace sleigh;
    // --- set-up: the type registered by name, so that a scene places it as it places the engine's own
    Engine engine;
    engine.Registry().Add<CatchVolume>("CatchVolume");
    const char* scene = R"({"objects": [
        {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
                                          {"type": "CatchVolume", "catches": "Ball"}]},
        {"name": "Ball", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}]}]})";
    for (auto& root : engine.Content().BuildFromText(scene, "example-hooks"))
        engine.AdoptRoot(engine.ActiveScene(), std::move(root), /*awaken=*/true);
    const CatchVolume& catcher = *engine.FindObject("Volume")->GetComponent<CatchVolume>();

    // --- run one second: 60 frames of 1/60 s hold 50 physics steps of 0.02 s -----------------------
    engine.RunFrames(60);

    // --- check -------------------------------------------------------------------------------------
    const bool ballGone = engine.FindObject("Ball") == nullptr;
    std::printf("steps %d, frames %d, caught %d at frame %ld, ball gone: %s\n", catcher.steps, catcher.frames,
                catcher.caught, catcher.caughtAtFrame, ballGone ? "yes" : "no");
    return catcher.steps == 50 && catcher.frames == 60 && catcher.caught == 1 && ballGone ? 0 : 1;
}
