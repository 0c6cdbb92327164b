/*
 * Covers how a MeshRenderer turns its authored fields into what is drawn. Colours seed a material
 * owned by each renderer, and the mesh name is resolved to a library id when RenderExtractor fills
 * a RenderFrame. The tests change names, register meshes late or set an id directly, then look at
 * the extracted frame and at the log.
 */
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    // The colours are set before anyone asks for the material, which takes its starting values
    // from them. The mesh name is left at its default, the cube.
    MeshRenderer& Make(Rgba color, Rgba dim = Rgba::Clear()) {
        MeshRenderer& r = engine.CreateObject("Step").AddComponent<MeshRenderer>();
        r.color = color;
        r.dimColor = dim;
        return r;
    }
    Engine engine;
};

TEST_F(MeshRendererTest, MaterialStartsFromTheAuthoredColours) {
    const Rgba base{0.5f, 0.25f, 1.0f, 1.0f};
    const Rgba dim{0.1f, 0.2f, 0.3f, 1.0f};
    // A clear dim colour counts as not authored, so the material derives it as 0.8 times the base
    // colour; any other value is taken as it stands.
    const struct {
        Rgba authoredDim;
        Rgba expectedDim;
    } cases[] = {{Rgba::Clear(), base * 0.8f}, {dim, dim}};
    for (const auto& c : cases) {
        const Material& material = Make(base, c.authoredDim).GetMaterial();
        EXPECT_EQ(material.GetColor("_BaseColor"), base);
        EXPECT_EQ(material.GetColor("_ColorDim"), c.expectedDim);
    }
}

TEST_F(MeshRendererTest, EachRendererOwnsItsMaterialInstance) {
    MeshRenderer& first = Make(Rgba::White());
    MeshRenderer& second = Make(Rgba::White());
    first.GetMaterial().SetColor("_BaseColor", {1.0f, 0.0f, 0.0f, 1.0f});
    first.GetMaterial().SetColor("_Glow", {0.0f, 1.0f, 0.0f, 1.0f});

    EXPECT_EQ(second.GetMaterial().GetColor("_BaseColor"), Rgba::White());
    EXPECT_FALSE(second.GetMaterial().HasColor("_Glow"));
    EXPECT_TRUE(first.GetMaterial().HasColor("_Glow"));
    // A missing colour reads as white, so HasColor is needed to tell it from one that was set to
    // white.
    EXPECT_EQ(first.GetMaterial().GetColor("_Missing"), Rgba::White());
    // The authored field is the starting point only.
    EXPECT_EQ(first.color, Rgba::White());
}

TEST_F(MeshRendererTest, UnknownMeshIsLoggedOnceAndNotDrawnUntilRenamed) {
    LogCapture log;
    MeshRenderer& r = engine.CreateObject("Odd").AddComponent<MeshRenderer>();
    r.mesh = "teapot";
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);
    // The second extraction meets the same unknown name and must not log it again.
    extractor.Extract(frame);

    EXPECT_TRUE(frame.meshes.empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("no mesh named \"teapot\""));

    // A failed lookup must not stick: a new name is tried again on the next extraction.
    r.mesh = "sphere";
    extractor.Extract(frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].mesh, engine.Meshes().Get("sphere"));
}

TEST_F(MeshRendererTest, ARenamedMeshIsDrawnFromTheNextFrame) {
    MeshRenderer& r = Make(Rgba::White());
    MeshRenderer& other = Make(Rgba::White());
    other.mesh = "capsule";
    RenderExtractor extractor(engine);
    RenderFrame frame;
    const MeshLibrary& meshes = engine.Meshes();
    // Extracts a frame and names its first mesh, or gives an empty string if nothing was drawn.
    // The other renderer is disabled below so that the first mesh can only be that of r.
    const auto drawn = [&] {
        extractor.Extract(frame);
        return frame.meshes.empty() ? std::string() : meshes.Name(frame.meshes[0].mesh);
    };
    other.SetEnabled(false);
    EXPECT_EQ(drawn(), "cube");
    // Comparing lengths alone would miss this change from "cube" to "cone".
    r.mesh = "cone";  // as long as the name before
    EXPECT_EQ(drawn(), "cone");
    r.mesh = other.mesh;
    EXPECT_EQ(drawn(), "capsule");
    r.mesh = std::string("sphere");
    EXPECT_EQ(drawn(), "sphere");
}

TEST_F(MeshRendererTest, MeshRegisteredAfterCreationIsFoundWithoutAnError) {
    LogCapture log;
    SceneObject& track = engine.CreateObject("Track");
    // Kept inactive until the name is set, so that activation already sees "track:later".
    track.SetActive(false);
    track.AddComponent<MeshRenderer>().mesh = "track:later";
    track.SetActive(true);  // Created runs before the mesh exists
    // Any valid geometry will do, so that of mesh 0 is borrowed. The name must resolve at
    // extraction even though it could not at activation, and without an error in between.
    const MeshId id = engine.Meshes().Register("track:later", engine.Meshes().Data(0));
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);

    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].mesh, id);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MeshRendererTest, SetMeshDrawsAGeneratedMesh) {
    MeshRenderer& r = Make(Rgba::White());
    MeshLibrary& meshes = engine.Meshes();
    const MeshId id = meshes.Register("generated", meshes.Data(meshes.Get("cone")));
    r.SetMesh(id, "generated");

    EXPECT_EQ(r.Mesh(), id);
    EXPECT_EQ(r.mesh, "generated");
    // Resolving after SetMesh must succeed and keep the id, which requires the name passed with it
    // to match the registered one.
    EXPECT_TRUE(r.ResolveMesh(engine.Meshes()));
    EXPECT_EQ(r.Mesh(), id);
}

}  // namespace
}  // namespace sleigh
