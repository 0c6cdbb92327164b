/*
 * Instantiates templates and checks when their static parts are merged into one coloured mesh. The
 * batcher gets the template's JSON, the object built from it, the template's path and the mesh
 * library; it returns rewritten JSON and registers the mesh, or returns null when the parts must
 * stay apart. The last test takes the route through the content library, where the merge happens
 * at loading and the copies share its result.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/StaticBatch.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

/// Builds `object` as a template would be, then batches it.
class StaticBatchTest : public ::testing::Test {
protected:
    std::shared_ptr<const Json> Batch(const Json& object) {
        ObjectTemplate t;
        t.object = std::make_shared<const Json>(object);
        built = &engine.Content().Instantiate(t, Vec3::Zero(), Quat::Identity());
        return StaticBatch::Apply(object, *built, "templates/toy.json", engine.Meshes());
    }
    // A red cube part one unit up. Keys in `extra` replace the defaults whole: a new "components"
    // list takes the place of the old one and is not joined to it.
    static Json Cube(const std::string& name, Json extra = Json::object()) {
        Json part = {{"name", name},
                     {"position", {0, 1, 0}},
                     {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", "#ff0000"}}}}};
        part.update(extra);
        return part;
    }
    Engine engine;
    // Points at the object built by the latest Batch() call; the engine owns it.
    SceneObject* built = nullptr;
};

TEST_F(StaticBatchTest, PartsMergeUpIntoOneColouredMeshOnTheTopmostObjectLeftBare) {
    const Json toy = {{"name", "Toy"},
                      {"children",
                       {{{"name", "Model"},
                         {"position", {0, 0, 2}},
                         {"children",
                          {Cube("A"), Cube("B", {{"scale", {-1, 2, 1}}}),
                           Cube("C", {{"components",
                                       {{{"type", "MeshRenderer"},
                                         {"mesh", "sphere"},
                                         {"color", "#0000ff"},
                                         {"dimColor", "#000080"}}}}})}}}}}};
    const auto batched = Batch(toy);
    ASSERT_TRUE(batched);
    EXPECT_FALSE(batched->contains("children")) << batched->dump();
    ASSERT_EQ((*batched)["components"].size(), 1u);
    const std::string name = (*batched)["components"][0]["mesh"];
    // The mesh name is made of the template's path and the path of the object that received the
    // batch. Toy has no renderer of its own, so the parts climb past Model up to it.
    EXPECT_EQ(name, "batch:templates/toy.json:Toy");
    const MeshData& merged = engine.Meshes().Data(engine.Meshes().Get(name));
    const MeshData cube = Primitives::Cube(), sphere = Primitives::Sphere();
    ASSERT_EQ(merged.positions.size(), 2 * cube.positions.size() + sphere.positions.size());
    ASSERT_EQ(merged.colors.size(), merged.positions.size());
    // Parts are appended in child order, so the first vertex belongs to A and the last to the
    // sphere C.
    EXPECT_EQ(merged.colors.front(), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(merged.dimColors.front(), (Rgba{1, 0, 0, 1}) * 0.8f) << "the renderer's own dim shade";
    // Hex 80 is 128, and 128 / 255 is about 0.50196. This dim colour was given in the template, so
    // the factor of 0.8 does not apply.
    EXPECT_EQ(merged.dimColors.back(), (Rgba{0, 0, 0.5019608f, 1}));
    EXPECT_EQ(merged.positions.front(), cube.positions.front() + (Vec3{0, 1, 2})) << "placed by both poses";
    // The mirrored cube keeps its faces outward: each triangle winds about its normal as those of the
    // plain cube do (clockwise by the right-handed cross product, in the engine's left-handed frame).
    for (size_t i = 0; i < 2 * cube.indices.size(); i += 3) {
        // The indices of A and B come first, so the loop covers the two cubes and stops before the
        // sphere. B's scale of -1 in x would reverse its winding if the indices were copied as
        // they are.
        const Vec3 a = merged.positions[merged.indices[i]], b = merged.positions[merged.indices[i + 1]];
        const Vec3 c = merged.positions[merged.indices[i + 2]];
        EXPECT_LT((b - a).Cross(c - a).Dot(merged.normals[merged.indices[i]]), 0.0f) << "triangle " << i;
    }
}

// Whatever could move a part or find it by name keeps the parts apart.
TEST_F(StaticBatchTest, PartsThatCouldBeMovedOrNamedStayApart) {
    struct Case {
        const char* what;
        Json toy;
        // Whether Batch() must return JSON; null stands for parts left as they were. A part alone
        // counts as such, as there is nothing to join it with.
        bool merges;
    };
    const Case cases[] = {
        {"two plain parts", {{"name", "Toy"}, {"children", {Cube("A"), Cube("B")}}}, true},
        {"one part alone", {{"name", "Toy"}, {"children", {Cube("A")}}}, false},
        {"a tagged part",
         {{"name", "Toy"}, {"children", {Cube("A"), Cube("B", {{"tag", "Finish"}})}}},
         false},
        {"a part with children",
         {{"name", "Toy"}, {"children", {Cube("A"), Cube("B", {{"children", {Cube("C")}}})}}},
         false},
        {"a part named by a field",
         {{"name", "Toy"},
          {"components", {{{"type", "MeshRenderer"}, {"mesh", "Toy/B"}}}},
          {"children", {Cube("A"), Cube("B")}}},
         false},
        {"an animated template",
         {{"name", "Toy"}, {"components", {{{"type", "Animator"}}}}, {"children", {Cube("A"), Cube("B")}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto batched = Batch(c.toy);
        EXPECT_EQ(batched != nullptr, c.merges) << (batched ? batched->dump() : c.toy.dump());
    }
}

TEST_F(StaticBatchTest, ATemplateFileIsMergedOnceWhenItLoadsAndItsCopiesShareTheMesh) {
    const size_t meshesBefore = engine.Meshes().Count();
    const ObjectTemplate deer = engine.Content().Template("templates/deer.json");
    const ObjectTemplate again = engine.Content().Template("templates/deer.json");
    // Compares pointers, not contents: both templates must share one parsed object. The mesh count
    // rising by 1 below shows that the second request merged nothing anew.
    EXPECT_EQ(deer.object, again.object);
    EXPECT_EQ(engine.Meshes().Count(), meshesBefore + 1);
    SceneObject& first = engine.Content().Instantiate(deer, Vec3::Zero(), Quat::Identity());
    SceneObject& second = engine.Content().Instantiate(deer, Vec3::Zero(), Quat::Identity());
    std::vector<MeshRenderer*> a, b;
    first.GetComponentsInChildren(a, true);
    second.GetComponentsInChildren(b, true);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Equal ids mean that both copies draw the same mesh, so they can fall into one batch.
    EXPECT_EQ(a[0]->Mesh(), b[0]->Mesh());
    // With both copies gone nothing in the scene uses the mesh, yet the library must still find it
    // by name.
    engine.DestroyImmediate(first);
    engine.DestroyImmediate(second);
    EXPECT_TRUE(engine.Meshes().Find("batch:templates/deer.json:Deer/Model")) << "kept for the next deer";
}

}  // namespace
}  // namespace sleigh
