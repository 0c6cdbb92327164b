/*
 * Loads render components from JSON text and checks their fields, operations, clones and error
 * messages. The tests of valid content share one scene text: Load builds it, hands its roots to
 * the live scene and returns the first, and the others are found by name. Invalid content goes
 * through LoadError, which turns the thrown error into its message and passes a source path that
 * the message has to repeat.
 */
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

// Colours appear as six hex digits, as eight with alpha last, and as arrays with or without alpha,
// so "#00ff0000" is green with alpha 0. The first spline point leaves its colour out, which tests
// the default.
const char* kScene = R"({"objects": [
  {"name": "Step", "components": [
     {"type": "MeshRenderer", "mesh": "cylinder", "color": "#ff0000", "dimColor": [0.5, 0, 0, 1]},
     {"type": "Animator", "parameters": [
        {"name": "Speed", "type": "Float", "defaultFloat": 2.5},
        {"name": "Jump", "type": "Trigger"}]}]},
  {"name": "Gate", "components": [
     {"type": "SpriteRenderer", "sprite": "panel", "size": [4, 2], "color": [0, 0, 1]},
     {"type": "ParticleEffect", "burst": 7, "looping": true, "direction": [0, 0, 1],
      "endColor": "#00ff0000"}]},
  {"name": "Course", "components": [
     {"type": "SplinePath", "mode": "Hermite", "trackWidth": 6, "samplesPerSegment": 3, "points": [
        {"position": [0, 0, 0], "tangent": [0, 0, 2], "size": 2},
        {"position": [0, -1, 10], "tangent2": [0, 0, -2], "normal": [0, 1, 0], "color": [1, 0, 0, 1]}]}]}
]})";

class RenderTypesTest : public ::testing::Test {
protected:
    // Returns the first root, so the text must hold at least one object.
    SceneObject& Load(const char* text) {
        auto roots = engine.Content().BuildFromText(text, "scenes/render.json");
        SceneObject* first = nullptr;
        for (auto& root : roots) {
            // The built root is handed over to the scene here and is left moved from, so the tests
            // keep the reference that comes back.
            SceneObject& live = engine.AdoptRoot(engine.ActiveScene(), std::move(root), true);
            if (!first) first = &live;
        }
        return *first;
    }
    // An empty result means that nothing was thrown. Exceptions of other types pass through and
    // fail the test.
    std::string LoadError(const char* text) {
        try {
            engine.Content().BuildFromText(text, "scenes/bad.json");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    Engine engine;
};

TEST_F(RenderTypesTest, ComponentsLoadFromContentByTheirNames) {
    Load(kScene);
    const MeshRenderer& step = *engine.FindObject("Step")->GetComponent<MeshRenderer>();
    EXPECT_EQ(step.mesh, "cylinder");
    EXPECT_EQ(step.color, (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    // The dimColor field lands in the material as _ColorDim and wins over the shade that a red
    // colour gives by itself, which would be (0.8, 0, 0, 0.8).
    EXPECT_EQ(step.GetMaterial().GetColor("_ColorDim"), (Rgba{0.5f, 0.0f, 0.0f, 1.0f}));
    const Animator& animator = *engine.FindObject("Step")->GetComponent<Animator>();
    ASSERT_EQ(animator.Parameters().size(), 2u);
    EXPECT_EQ(animator.Parameters()[1].type, Animator::ParameterType::Trigger);
    // The default from the text is already the current value, with nothing set and no frame run.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);

    const SpriteRenderer& sprite = *engine.FindObject("Gate")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.sprite, "panel");
    EXPECT_EQ(sprite.size, (Vec2{4.0f, 2.0f}));
    const ParticleEffect& fx = *engine.FindObject("Gate")->GetComponent<ParticleEffect>();
    EXPECT_EQ(fx.burst, 7);
    EXPECT_TRUE(fx.looping);
    EXPECT_EQ(fx.endColor, (Rgba{0.0f, 1.0f, 0.0f, 0.0f}));

    const SplinePath& path = *engine.FindObject("Course")->GetComponent<SplinePath>();
    EXPECT_EQ(path.mode, SplineCurve::Mode::Hermite);
    EXPECT_FLOAT_EQ(path.trackWidth, 6.0f);
    ASSERT_EQ(path.PointCount(), 2);
    EXPECT_EQ(path.points[0].tangent, (Vec3{0.0f, 0.0f, 2.0f}));
    EXPECT_FLOAT_EQ(path.points[0].size, 2.0f);
    EXPECT_EQ(path.points[0].color, Rgba::White());
    EXPECT_EQ(path.points[1].tangent2, (Vec3{0.0f, 0.0f, -2.0f}));
    EXPECT_EQ(path.points[1].normal, (Vec3{0.0f, 1.0f, 0.0f}));
}

TEST_F(RenderTypesTest, OperationsAreCallableByName) {
    Load(kScene);
    ParticleEffect& fx = *engine.FindObject("Gate")->GetComponent<ParticleEffect>();
    // The name is matched at run time, so a wrong one shows up here and not when compiling. The
    // burst of 7 from the text is alive as soon as Play has been called.
    engine.CallOperation(fx, "Play");
    EXPECT_EQ(fx.AliveCount(), 7);
    engine.CallOperation(fx, "Stop");
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(RenderTypesTest, ClonesKeepSplinePointsAndParameters) {
    SceneObject& step = Load(kScene);
    SceneObject& course = *engine.FindObject("Course");
    const SceneObject& stepCopy = engine.Content().Clone(step, nullptr);
    const SceneObject& courseCopy = engine.Content().Clone(course, nullptr);
    // Points and parameters are lists inside their components, so a clone that took over only the
    // simple fields would lose them.
    const auto& points = courseCopy.GetComponent<SplinePath>()->points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].position, (Vec3{0.0f, -1.0f, 10.0f}));
    EXPECT_EQ(points[1].color, (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(stepCopy.GetComponent<Animator>()->Parameters()[0].name, "Speed");
}

TEST_F(RenderTypesTest, BadFieldsNameTheFieldAndTheValue) {
    // The expected text is a fragment that names the faulty value or field, for a list entry with
    // its index as in points[0].size; the rest of the message may change freely.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "C", "components": [{"type": "SplinePath", "mode": "Bezier"}]}]})",
         "\"Bezier\" is not a value"},
        {R"({"objects": [{"name": "C", "components": [{"type": "SplinePath",
            "points": [{"twist": 1}]}]}]})",
         "unknown spline point field \"twist\""},
        {R"({"objects": [{"name": "C", "components": [{"type": "SplinePath",
            "points": [{"size": "big"}]}]}]})",
         "points[0].size"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Animator",
            "parameters": [{"name": "x", "type": "Vector"}]}]}]})",
         "\"Vector\" is not a value"},
    };
    for (const auto& c : cases) {
        const std::string error = LoadError(c.text);
        // If the bad field is accepted, the error is empty and this search fails too.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find("scenes/bad.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sleigh
