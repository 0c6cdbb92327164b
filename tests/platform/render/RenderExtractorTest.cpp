/*
 * Builds small scenes in an engine, extracts them into a frame of plain draw lists, and compares
 * those lists with what the scene should show. Mesh instances and sprites land in one list sorted
 * by mesh; labels go to the world or the UI list depending on whether they sit under a canvas;
 * sky, light and blob shadows are checked as well. Several tests change the scene between
 * extractions, because the extractor and the frame are reused and must neither miss a change nor
 * keep something stale. The backend test instead lets the engine drive an extractor of its own.
 */
#include "platform/render/RenderExtractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

// Slack for values that went through rotation or scaling; it serves for world units and for pixels
// alike.
constexpr float kTolerance = 1e-4f;

// Each test gets a fresh engine, extractor and frame. The extractor is not registered with the
// engine, so running frames does not fill `frame`; a test has to call Extract() for that.
class RenderExtractorTest : public ::testing::Test {
protected:
    // The returned reference lets a test go on to change the renderer, its node or its owner. The
    // position is set after the object has been attached to `parent`.
    MeshRenderer& AddRenderer(const std::string& name, Vec3 position, const char* mesh = "cube",
                              SceneNode* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.Node().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        return renderer;
    }
    // Position and size are in canvas units, not pixels: on the default screen a size of 200 comes
    // out 100 pixels wide.
    UiRect& AddElement(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
        UiRect& rect = engine.CreateObject(name, &parent.Node()).AddComponent<UiRect>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    // Hands back the same `frame` member each time, so a reference kept from an earlier call shows
    // the newest extraction. A test that needs older values must copy them first.
    RenderFrame& Extract() {
        extractor.Extract(frame);
        return frame;
    }

    Engine engine;  // the default screen is 540 x 960 pixels: canvas scale 0.5 for 1080 x 1920
    // Declared after the engine it refers to, so it is built after it and destroyed before it.
    RenderExtractor extractor{engine};
    RenderFrame frame;
};

// Creation order mixes the two meshes: a ball follows cubes 0, 100, 200 and so on up to 900, which
// makes 10 balls among 1000 cubes. The frame must regroup them without disturbing the order inside
// a group.
TEST_F(RenderExtractorTest, IdenticalMeshesAreContiguousInHierarchyOrder) {
    for (int i = 0; i < 1000; ++i) {
        AddRenderer("Cube", {static_cast<float>(i), 0.0f, 0.0f});
        if (i % 100 == 0) AddRenderer("Ball", {static_cast<float>(i), 1.0f, 0.0f}, "sphere");
    }
    const MeshId cube = engine.Meshes().Get("cube");
    const MeshId sphere = engine.Meshes().Get("sphere");

    const RenderFrame& f = Extract();

    ASSERT_EQ(f.meshes.size(), 1010u);
    // The first instance opens a batch by itself, and each change of mesh after it opens another,
    // so two meshes kept contiguous count 2.
    int batches = 1;
    for (size_t i = 1; i < f.meshes.size(); ++i) {
        EXPECT_LE(f.meshes[i - 1].mesh, f.meshes[i].mesh);
        if (f.meshes[i].mesh != f.meshes[i - 1].mesh) ++batches;
    }
    EXPECT_EQ(batches, 2);
    // Which group comes first depends on the ids the library gave out. If spheres sort first, the
    // cubes start after the 10 of them.
    const size_t firstCube = f.meshes.front().mesh == cube ? 0 : 10;
    for (int i = 0; i < 1000; ++i) {
        const MeshInstance& m = f.meshes[firstCube + static_cast<size_t>(i)];
        EXPECT_EQ(m.mesh, cube);
        // The matrix is indexed by column first and m[3] holds the translation, so m[3][0] is the
        // x the cube was created with and reveals its place in creation order.
        EXPECT_FLOAT_EQ(m.model.m[3][0], static_cast<float>(i));
    }
    EXPECT_EQ(f.meshes[firstCube == 0 ? 1000 : 0].mesh, sphere);
}

// Covers the ways to be hidden: the component disabled, its object inactive, or an ancestor
// inactive while the object itself is still active.
TEST_F(RenderExtractorTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    AddRenderer("Visible", {0.0f, 0.0f, 0.0f});
    AddRenderer("Disabled", {1.0f, 0.0f, 0.0f}).SetEnabled(false);
    AddRenderer("Inactive", {2.0f, 0.0f, 0.0f}).Owner().SetActive(false);
    SceneObject& parent = engine.CreateObject("Parent");
    AddRenderer("UnderInactive", {3.0f, 0.0f, 0.0f}, "cube", &parent.Node());
    parent.SetActive(false);
    SpriteRenderer& sprite = engine.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    sprite.SetEnabled(false);
    ParticleEffect& effect = engine.CreateObject("Fx").AddComponent<ParticleEffect>();
    // Playing before disabling matters: an effect that never played could have no particles
    // anyway, and the empty list would prove nothing.
    effect.Play();
    effect.SetEnabled(false);
    engine.CreateObject("Text").AddComponent<TextLabel>().text = "hidden";
    engine.FindObject("Text")->SetActive(false);

    const RenderFrame& f = Extract();

    ASSERT_EQ(f.meshes.size(), 1u);
    // The four cubes stand at x = 0, 1, 2 and 3, so an x of 0 shows that the survivor is
    // "Visible".
    EXPECT_FLOAT_EQ(f.meshes[0].model.m[3][0], 0.0f);
    EXPECT_TRUE(f.particles.empty());
    EXPECT_TRUE(f.worldTexts.empty());
}

TEST_F(RenderExtractorTest, InstanceTakesTheNodePoseAndTheMaterialColours) {
    MeshRenderer& renderer = AddRenderer("Step", {1.0f, 2.0f, 3.0f}, "cylinder");
    renderer.Node().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    renderer.Node().SetLocalScale({2.0f, 1.0f, 0.5f});
    // This assignment comes before the base colour is set on the material. The later call replaces
    // the drawn colour but must leave the dim colour that followed from this one.
    renderer.color = {0.5f, 0.5f, 1.0f, 1.0f};
    renderer.GetMaterial().SetColor("_BaseColor", {1.0f, 0.0f, 0.0f, 1.0f});

    // Copied out of the frame, so it does not depend on later extractions; at() throws if nothing
    // was drawn instead of reading past the end.
    const MeshInstance m = Extract().meshes.at(0);

    const Mat4 expected = renderer.Node().LocalToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(m.model.m[c][r], expected.m[c][r]);
    EXPECT_EQ(m.mesh, engine.Meshes().Get("cylinder"));
    EXPECT_EQ(m.color, (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    // 0.8 times the colour assigned to the renderer, alpha included: 0.5 gives 0.4 and 1 gives
    // 0.8. It does not follow the red base colour.
    EXPECT_EQ(m.dimColor, (Rgba{0.4f, 0.4f, 0.8f, 0.8f}));
}

// Walks one renderer through changes of mesh name, mesh id, single colours and the whole material.
// Nothing tells the extractor about them; it has to notice by itself.
TEST_F(RenderExtractorTest, EveryChangeOfWhatARendererDrawsShowsInTheNextExtraction) {
    // Extracted twice after each change: the second finds nothing new and must keep what the first read.
    const auto drawn = [&] {
        // The lambda returns the list by value, so each result is independent of the frame that
        // the next call overwrites.
        Extract();
        return Extract().meshes;
    };
    MeshRenderer& renderer = AddRenderer("Part", {}, "track");
    EXPECT_TRUE(drawn().empty()) << "no mesh of that name yet";

    // The renderer is not touched here. Its name failed to resolve a moment ago, and that failure
    // must not be remembered once the library gains the mesh.
    const MeshId track = engine.Meshes().Register("track", Primitives::Cube());
    ASSERT_EQ(drawn().size(), 1u) << "the mesh came";
    EXPECT_EQ(drawn()[0].mesh, track);

    const Rgba red{1.0f, 0.0f, 0.0f, 1.0f}, blue{0.0f, 0.0f, 1.0f, 1.0f};
    renderer.GetMaterial().SetColor("_BaseColor", red);
    EXPECT_EQ(drawn()[0].color, red);
    renderer.GetMaterial().SetColor("_ColorDim", blue);
    EXPECT_EQ(drawn()[0].dimColor, blue);
    // Replacing the whole object bypasses SetColor, so a change noticed there alone would leave
    // the old red in place; a default material draws white.
    Material plain;
    renderer.GetMaterial() = plain;
    EXPECT_EQ(drawn()[0].color, Rgba::White()) << "a material assigned whole";

    renderer.mesh = "sphere";
    EXPECT_EQ(drawn()[0].mesh, engine.Meshes().Get("sphere"));
    renderer.SetMesh(track, "track");
    EXPECT_EQ(drawn()[0].mesh, track);
    // The renderer was just given a mesh id together with its name. Writing the name afterwards
    // must win over that id, and since it resolves to nothing the instance disappears.
    renderer.mesh = "nothing";
    EXPECT_TRUE(drawn().empty()) << "a renamed mesh that is not there";
}

/// The world pose of an object worked out from the local poses up its chain, without the nodes' caches.
Mat4 ChainMatrix(const SceneObject& object) {
    // Reads the local pose alone, so a stale cached world matrix in a node cannot slip into the
    // expected value.
    const SceneNode& node = object.Node();
    const Mat4 local = Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    if (!object.Parent()) return local;
    Mat4 world;
    // The parent's matrix goes on the left: a point is placed by its own object first, then by
    // each ancestor in turn. The result is later compared byte for byte, so another way of
    // multiplying, though equal on paper, could round differently and fail the test.
    Mat4::MultiplyAffine(ChainMatrix(*object.Parent()), local, world);
    return world;
}

/// What the extractor must hand out, from a plain walk of the hierarchy that keeps nothing between frames.
void PlainWalk(const SceneObject& object, const MeshLibrary& meshes, std::vector<MeshInstance>& out) {
    // Returning here skips the children as well, so an inactive object hides its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->IsEnabled()) continue;
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(behaviour.get())) {
            // Looks the name up afresh on each walk. An unknown name gives no id, and the renderer
            // is then left out without an error.
            const auto mesh = meshes.Find(renderer->mesh.Str());
            const Material& material = renderer->GetMaterial();
            if (mesh) out.push_back({*mesh, ChainMatrix(object), material.BaseColor(), material.ColorDim()});
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(behaviour.get())) {
            // The sprite's size becomes a scale of the quad, multiplied in on the right so that it
            // acts in the object's own axes, before the node's rotation. A sprite has one colour,
            // which fills both the lit and the dim slot.
            const Mat4 size = Mat4::TRS({}, Quat::Identity(), {sprite->size.x, sprite->size.y, 1.0f});
            out.push_back({meshes.Get("quad"), ChainMatrix(object) * size, sprite->color, sprite->color});
        }
    }
    // Children come after the object's own behaviours, in child order. This depth-first order is
    // the hierarchy order expected among instances of equal mesh.
    for (const auto& child : object.Children()) PlainWalk(*child, meshes, out);
}

// Compares the extractor, which lives through all 12 frames, with a reference that is rebuilt from
// nothing in each of them.
TEST_F(RenderExtractorTest, FrameAfterFrameTheInstancesAreExactlyThoseOfAPlainWalk) {
    // Roots of alternating meshes, each with a quad mesh and a sprite under it: out of mesh order, so the
    // instances are sorted; then moves, colours, parents, activation and names change frame by frame.
    std::vector<SceneObject*> roots;
    // Roots 0 and 2 are cubes, 1 and 3 spheres. With a card as child 0 and a sprite as child 1
    // under each, the scene starts with 12 instances.
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& root =
            AddRenderer("Root", {static_cast<float>(i), 0.0f, 0.0f}, i % 2 ? "sphere" : "cube");
        AddRenderer("Card", {0.0f, 1.0f, 0.0f}, "quad", &root.Node())
            .Node()
            .SetLocalScale({2.0f, 1.0f, 1.0f});
        SpriteRenderer& sprite = engine.CreateObject("Sprite", &root.Node()).AddComponent<SpriteRenderer>();
        sprite.size = {0.5f, 3.0f};
        roots.push_back(&root.Owner());
    }
    // Moves one root per frame, in turn, then makes the one structural or visual change listed for
    // that frame. Frames 0, 1 and 8 to 11 bring the move alone.
    const auto change = [&](int frame) {
        SceneObject& root = *roots[frame % roots.size()];
        root.Node().SetPositionAndRotation({1.0f, 0.5f * static_cast<float>(frame), 2.0f},
                                           Quat::Euler(0.0f, 10.0f * static_cast<float>(frame), 5.0f));
        // Is null once the root's first child has no MeshRenderer, as for root 3 after its card
        // has left in frame 3. The pointer is used in frames 2 and 3, where the card is still
        // child 0.
        MeshRenderer* card =
            root.Children().empty() ? nullptr : root.Children()[0]->GetComponent<MeshRenderer>();
        switch (frame) {
            case 2:
                card->GetMaterial().SetColor("_BaseColor", {1.0f, 0.0f, 0.0f, 1.0f});
                break;
            case 3:
                // Root 3's card moves under root 0, which changes its place in the hierarchy order
                // and the root that carries it from now on.
                card->Node().SetParent(&roots[0]->Node());
                break;
            case 4:
                // Takes root 1, its card and its sprite away for one frame: 12 instances become 9,
                // then 12 again in frame 5.
                roots[1]->SetActive(false);
                break;
            case 5:
                roots[1]->SetActive(true);
                break;
            case 6:
                // Child 1 of root 2 is its sprite, so 11 instances remain from here on.
                engine.DestroyImmediate(*roots[2]->Children()[1]);
                break;
            case 7:
                // The root changes mesh group while its pose and object stay, so the sorting has
                // to be redone although no object came or went.
                roots[3]->GetComponent<MeshRenderer>()->mesh = "cylinder";
                break;
            default:
                break;
        }
    };
    for (int frame = 0; frame < 12; ++frame) {
        change(frame);
        std::vector<MeshInstance> expected;
        for (const auto& root : engine.ActiveScene().Roots()) PlainWalk(*root, engine.Meshes(), expected);
        // The sort must be stable: instances of the same mesh keep the order of the walk, and the
        // extractor is held to that order too.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const MeshInstance& a, const MeshInstance& b) { return a.mesh < b.mesh; });

        const std::vector<MeshInstance>& drawn = Extract().meshes;

        // Stops the test on a mismatch, as the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(drawn.size(), expected.size()) << "frame " << frame;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].mesh, expected[i].mesh) << "frame " << frame << ", instance " << i;
            // Demands identical bits, with no rounding slack; even 0 and -0 would differ.
            EXPECT_EQ(std::memcmp(&drawn[i].model, &expected[i].model, sizeof(Mat4)), 0)
                << "frame " << frame << ", instance " << i;
            EXPECT_EQ(drawn[i].color, expected[i].color) << "frame " << frame << ", instance " << i;
            EXPECT_EQ(drawn[i].dimColor, expected[i].dimColor) << "frame " << frame << ", instance " << i;
        }
    }
}

// One object of each remaining kind, each checked for reaching its own list with its own values.
TEST_F(RenderExtractorTest, CameraSpritesParticlesAndWorldTexts) {
    SceneObject& eye = engine.CreateObject("Eye");
    eye.tag = "MainCamera";
    eye.Node().SetPosition({0.0f, 5.0f, -10.0f});
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    SpriteRenderer& panel = engine.CreateObject("Panel").AddComponent<SpriteRenderer>();
    panel.size = {3.0f, 2.0f};
    panel.color = {0.0f, 1.0f, 0.0f, 1.0f};
    panel.Node().SetPosition({0.0f, 1.0f, 20.0f});
    ParticleEffect& effect = engine.CreateObject("Fx").AddComponent<ParticleEffect>();
    effect.burst = 12;
    effect.size = 0.25f;
    // No engine frame runs between this call and the extraction, so the 12 particles must exist as
    // soon as the effect plays.
    effect.Play();
    TextLabel& label = engine.CreateObject("Label").AddComponent<TextLabel>();
    label.text = "x2 and a label long enough to need the heap";
    label.fontSize = 1.5f;

    const RenderFrame& f = Extract();

    EXPECT_EQ(f.camera.position, (Vec3{0.0f, 5.0f, -10.0f}));
    EXPECT_FLOAT_EQ(f.camera.fieldOfView, 45.0f);
    ASSERT_EQ(f.meshes.size(), 1u);
    // The sprite is drawn as an instance of the quad mesh. With no rotation its size of 3 by 2
    // sits on the matrix diagonal.
    EXPECT_EQ(f.meshes[0].mesh, engine.Meshes().Get("quad"));
    EXPECT_NEAR(f.meshes[0].model.m[0][0], 3.0f, kTolerance);
    EXPECT_NEAR(f.meshes[0].model.m[1][1], 2.0f, kTolerance);
    EXPECT_NEAR(f.meshes[0].model.m[3][2], 20.0f, kTolerance);
    EXPECT_EQ(f.meshes[0].color, panel.color);
    ASSERT_EQ(f.particles.size(), 12u);
    EXPECT_FLOAT_EQ(f.particles[0].size, 0.25f);
    ASSERT_EQ(f.worldTexts.size(), 1u);
    EXPECT_EQ(f.worldTexts[0].text, label.text);
    EXPECT_FLOAT_EQ(f.worldTexts[0].fontSize, 1.5f);
    // The label has no canvas above it, so it belongs to the world texts and must not appear among
    // the UI texts as well.
    EXPECT_TRUE(f.uiTexts.empty());
}

TEST_F(RenderExtractorTest, AWorldLabelFacingTheCameraTakesTheCamerasTurnAndNoScale) {
    SceneObject& eye = engine.CreateObject("Eye");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    eye.Node().SetRotation(Quat::Euler(40.0f, 15.0f, 0.0f));
    // A label on a turned, unevenly scaled step, as a finish step's number stands.
    SceneObject& step = engine.CreateObject("Step");
    step.Node().SetRotation(Quat::Euler(0.0f, -90.0f, 0.0f));
    step.Node().SetLocalScale({2.0f, 0.3f, 3.0f});
    TextLabel& label = engine.CreateObject("Label", &step.Node()).AddComponent<TextLabel>();
    label.Node().SetLocalPosition({0.0f, 4.0f, 0.0f});
    label.Node().SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    label.text = "x 2";
    // The same label is switched from its own plane to facing the camera, so the second pass also
    // shows that the flag is read anew.
    for (const bool facing : {false, true}) {
        SCOPED_TRACE(facing);
        label.faceCamera = facing;
        const Mat4& model = Extract().worldTexts.at(0).model;
        // TransformVector keeps any scale, so comparing these with the camera's unit axes checks
        // turn and size together. Unfaced, the label's up axis points along the step's z, where
        // the scale is 3; it is then about 3 long and cannot come near a unit vector.
        const Vec3 right = model.TransformVector(Vec3::Right()), up = model.TransformVector(Vec3::Up());
        // Facing the camera changes the turn and the scale but not the place: in both passes the
        // text stays at the node's world position.
        EXPECT_NEAR((model.TransformPoint(Vec3::Zero()) - label.Node().Position()).Length(), 0.0f,
                    kTolerance);
        if (facing) {
            EXPECT_NEAR((right - eye.Node().Right()).Length(), 0.0f, kTolerance);
            EXPECT_NEAR((up - eye.Node().Up()).Length(), 0.0f, kTolerance);
        } else {
            EXPECT_GT((up - eye.Node().Up()).Length(), 0.5f);  // the node's own plane
        }
    }
}

// The particle is emitted while the node is at the origin and has no speed, so an x of 4 can only
// come from applying the node's pose at extraction.
TEST_F(RenderExtractorTest, LocalSpaceParticlesFollowTheirNode) {
    ParticleEffect& effect = engine.CreateObject("Fx").AddComponent<ParticleEffect>();
    effect.worldSpace = false;
    effect.speed = 0.0f;
    effect.burst = 1;
    effect.Play();
    effect.Node().SetPosition({4.0f, 0.0f, 0.0f});

    EXPECT_NEAR(Extract().particles.at(0).position.x, 4.0f, kTolerance);
}

// The group sits on the panel, so it fades the panel's image and the caption below it, while the
// badge is a sibling and keeps its own alpha.
TEST_F(RenderExtractorTest, UiElementsInPixelsFadedByTheirGroups) {
    SceneObject& root = engine.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    UiRect& panel = AddElement("Panel", root, {0.0f, 0.0f}, {200.0f, 100.0f});
    panel.Owner().AddComponent<Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    CanvasGroup& group = panel.Owner().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    UiRect& caption = AddElement("Caption", panel.Owner(), {0.0f, 100.0f}, {400.0f, 80.0f});
    TextLabel& text = caption.Owner().AddComponent<TextLabel>();
    text.text = "LEVEL 1";
    text.fontSize = 64.0f;
    UiRect& badge = AddElement("Badge", root, {-300.0f, 0.0f}, {50.0f, 50.0f});
    badge.Owner().AddComponent<Image>().sprite = "round";

    struct Case {
        float groupAlpha;
        size_t images, texts;
        float panelAlpha;
    };
    // At 0.5 both images and the caption are drawn. At 0 the panel and the caption are dropped
    // from the lists, not drawn invisibly, which leaves the badge alone.
    const Case cases[] = {{0.5f, 2, 1, 0.5f}, {0.0f, 1, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupAlpha);
        group.alpha = c.groupAlpha;
        const RenderFrame& f = Extract();
        ASSERT_EQ(f.uiImages.size(), c.images);
        ASSERT_EQ(f.uiTexts.size(), c.texts);
        ASSERT_EQ(f.uiOrder.size(), c.images + c.texts);
        EXPECT_TRUE(f.worldTexts.empty());
        if (c.panelAlpha == 0.0f) {
            EXPECT_EQ(f.uiImages[0].sprite, "round");
            continue;
        }
        // Hierarchy order: the panel, its caption, then the badge.
        EXPECT_EQ(f.uiOrder[0].kind, UiDraw::Kind::Image);
        EXPECT_EQ(f.uiOrder[1].kind, UiDraw::Kind::Text);
        EXPECT_EQ(f.uiImages[f.uiOrder[2].index].sprite, "round");
        // An index counts within the list of its kind: the panel is image 0, the caption text 0
        // and the badge image 1. The order list ties the two kinds together.
        const UiImageDraw& image = f.uiImages[f.uiOrder[0].index];
        // The panel is centred at pixel (270, 480). Its 200 by 100 units are 100 by 50 pixels, so
        // half of each is taken off to reach the corner.
        EXPECT_NEAR(image.rect.x, 270.0f - 50.0f, kTolerance);
        EXPECT_NEAR(image.rect.y, 480.0f - 25.0f, kTolerance);
        EXPECT_NEAR(image.rect.width, 100.0f, kTolerance);
        EXPECT_NEAR(image.rect.height, 50.0f, kTolerance);
        EXPECT_EQ(image.color, (Rgba{1.0f, 0.0f, 0.0f, c.panelAlpha}));
        const UiTextDraw& label = f.uiTexts[f.uiOrder[1].index];
        EXPECT_EQ(label.text, "LEVEL 1");
        EXPECT_NEAR(label.fontSizePx, 32.0f, kTolerance);
        // The caption's centre is 100 units, or 50 pixels, above the panel's, and half its 40
        // pixel height is 20: 480 + 50 - 20 = 510. Here y grows upwards.
        EXPECT_NEAR(label.rect.y, 480.0f + 50.0f - 20.0f, kTolerance);
        EXPECT_FLOAT_EQ(label.color.a, c.panelAlpha);
    }
}

// Scales the panel and expects its caption to follow in place, size and font, while the badge
// beside it stays as it was.
TEST_F(RenderExtractorTest, UiScaleActsAboutThePivotOnTheWholeSubtree) {
    SceneObject& root = engine.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    UiRect& panel = AddElement("Panel", root, {0.0f, 0.0f}, {200.0f, 100.0f});
    panel.Owner().AddComponent<Image>();
    UiRect& caption = AddElement("Caption", panel.Owner(), {0.0f, 100.0f}, {400.0f, 80.0f});
    TextLabel& text = caption.Owner().AddComponent<TextLabel>();
    text.text = "x2";
    text.fontSize = 64.0f;
    AddElement("Badge", root, {-300.0f, 0.0f}, {50.0f, 50.0f}).Owner().AddComponent<Image>().sprite = "coin";

    struct Case {
        const char* name;
        Vec3 scale;
        Vec2 pivot;
        size_t images, texts;
        // The expected rectangle in pixels. Halved about the top-left, the pivot (0, 1) itself
        // lies at (270, 480); the 100 by 50 pixels shrink to 50 by 25 and hang below it, so y is
        // 480 - 25 = 455.
        UiRectPx panelPx;
        // The font follows the scale as well: 64 units are 32 pixels, doubled 64, halved 16.
        // Mirroring leaves it at 32, as the size must not turn negative.
        float captionFontPx;
    };
    // The screen is 540 x 960 pixels with the canvas centre at (270, 480), half a pixel per canvas unit.
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {0.5f, 0.5f}, 2, 1, {220, 455, 100, 50}, 32},
        {"doubled about the centre", {2, 2, 1}, {0.5f, 0.5f}, 2, 1, {170, 430, 200, 100}, 64},
        {"halved about the top-left", {0.5f, 0.5f, 1}, {0.0f, 1.0f}, 2, 1, {270, 455, 50, 25}, 16},
        {"mirrored", {-1, 1, 1}, {0.5f, 0.5f}, 2, 1, {220, 455, 100, 50}, 32},
        {"folded flat", {1, 0, 1}, {0.5f, 0.5f}, 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scale and pivot carry over from one case to the next, so both are set afresh each time.
        panel.Node().SetLocalScale(c.scale);
        panel.pivot = c.pivot;
        const RenderFrame& f = Extract();
        ASSERT_EQ(f.uiImages.size(), c.images);
        ASSERT_EQ(f.uiTexts.size(), c.texts);
        EXPECT_EQ(f.uiImages.back().sprite, "coin");  // the sibling is never scaled
        EXPECT_NEAR(f.uiImages.back().rect.width, 25.0f, kTolerance);
        // With a scale of 0 in y the panel and its caption have no area and are dropped, so there
        // is no rectangle to compare.
        if (c.texts == 0) continue;
        const UiRectPx& px = f.uiImages[0].rect;
        EXPECT_NEAR(px.x, c.panelPx.x, kTolerance);
        EXPECT_NEAR(px.y, c.panelPx.y, kTolerance);
        EXPECT_NEAR(px.width, c.panelPx.width, kTolerance);
        EXPECT_NEAR(px.height, c.panelPx.height, kTolerance);
        EXPECT_NEAR(f.uiTexts[0].fontSizePx, c.captionFontPx, kTolerance);
    }
    // The caption keeps its place inside the doubled panel: its centre moves out with the scale.
    panel.pivot = {0.5f, 0.5f};
    panel.Node().SetLocalScale({2, 2, 1});
    const UiRectPx label = Extract().uiTexts.at(0).rect;
    EXPECT_NEAR(label.x + label.width * 0.5f, 270.0f, kTolerance);
    // Unscaled, the caption's centre lies 50 pixels above the panel's; doubling about the panel's
    // centre makes that 100.
    EXPECT_NEAR(label.y + label.height * 0.5f, 480.0f + 100.0f, kTolerance);
    EXPECT_NEAR(label.width, 400.0f, kTolerance);
}

// The canvases are created in the order 2, -1, 0, which differs from the sorted order, so creation
// order cannot pass by accident.
TEST_F(RenderExtractorTest, CanvasesDrawInSortOrder) {
    const struct {
        const char* name;
        int sortOrder;
    } canvases[] = {{"Front", 2}, {"Back", -1}, {"Middle", 0}};
    for (const auto& c : canvases) {
        SceneObject& root = engine.CreateObject(c.name);
        root.AddComponent<Canvas>().sortOrder = c.sortOrder;
        AddElement("Text", root, {}, {100.0f, 100.0f}).Owner().AddComponent<TextLabel>().text = c.name;
    }

    const RenderFrame& f = Extract();

    ASSERT_EQ(f.uiTexts.size(), 3u);
    EXPECT_EQ(f.uiTexts[f.uiOrder[0].index].text, "Back");
    EXPECT_EQ(f.uiTexts[f.uiOrder[1].index].text, "Middle");
    EXPECT_EQ(f.uiTexts[f.uiOrder[2].index].text, "Front");
}

// The same frame is filled twice. If the second extraction appended to the lists, the cube and the
// text "first" would still be there.
TEST_F(RenderExtractorTest, ExtractionReplacesThePreviousFrame) {
    MeshRenderer& renderer = AddRenderer("Cube", {});
    TextLabel& label = engine.CreateObject("Label").AddComponent<TextLabel>();
    label.text = "first";
    Extract();
    renderer.SetEnabled(false);
    label.text = "second";

    const RenderFrame& f = Extract();

    EXPECT_TRUE(f.meshes.empty());
    ASSERT_EQ(f.worldTexts.size(), 1u);
    EXPECT_EQ(f.worldTexts[0].text, "second");
    label.Owner().SetActive(false);
    EXPECT_TRUE(Extract().worldTexts.empty());
}

TEST_F(RenderExtractorTest, EveryChangeOfTheSceneShowsInTheNextExtraction) {
    // Each cube is told apart by its x position; the list is the frame's instances in order.
    const auto drawn = [&] {
        std::vector<float> xs;
        // m[3][0] is the world x, so a child shows where its parents have carried it and not its
        // local position.
        for (const MeshInstance& m : Extract().meshes) xs.push_back(m.model.m[3][0]);
        return xs;
    };
    MeshRenderer& a = AddRenderer("A", {1.0f, 0.0f, 0.0f});
    MeshRenderer& b = AddRenderer("B", {2.0f, 0.0f, 0.0f});
    MeshRenderer& c = AddRenderer("C", {3.0f, 0.0f, 0.0f});
    ASSERT_EQ(drawn(), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    b.SetEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<float>{1.0f, 3.0f}));
    b.SetEnabled(true);
    EXPECT_EQ(drawn(), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    c.Owner().SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{1.0f, 2.0f}));
    c.Owner().SetActive(true);
    EXPECT_EQ(drawn(), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    // Under C, A follows it in hierarchy order and goes with it when C is deactivated.
    a.Node().SetParent(&c.Node());
    // A keeps its world position of 1 under its new parent, but it is now visited after C, so B
    // comes first: 2, 3, 1.
    EXPECT_EQ(drawn(), (std::vector<float>{2.0f, 3.0f, 1.0f}));
    c.Owner().SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{2.0f}));
    c.Owner().SetActive(true);

    engine.DestroyImmediate(b.Owner());
    EXPECT_EQ(drawn(), (std::vector<float>{3.0f, 1.0f}));

    AddRenderer("D", {4.0f, 0.0f, 0.0f});
    c.Owner().AddComponent<MeshRenderer>();  // a second renderer on C, drawn right after C's first
    EXPECT_EQ(drawn(), (std::vector<float>{3.0f, 3.0f, 1.0f, 4.0f}));

    // Poses and fields are read every frame, with no change to the scene's objects.
    c.Node().SetPosition({5.0f, 0.0f, 0.0f});
    // C moves from 3 to 5 and takes its child A along by the same 2, from 1 to 3.
    EXPECT_EQ(drawn(), (std::vector<float>{5.0f, 5.0f, 3.0f, 4.0f}));
}

// Stands in for a real renderer: it draws nothing and records how often it was called and what it
// was given last.
class CountingBackend : public RenderBackend {
public:
    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override {
        ++draws;
        lastMeshes = frame.meshes.size();
        libraryCount = meshes.Count();
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}
    int DrawCallsLastFrame() const override { return 0; }
    int draws = 0;
    size_t lastMeshes = 0;
    size_t libraryCount = 0;
};

TEST_F(RenderExtractorTest, EachFrameIsHandedToTheBackendOnceSet) {
    // The engine takes ownership of a system, so this test needs an extractor apart from the
    // fixture's. The reference taken before the move stays valid, because the object itself does
    // not move.
    auto owned = std::make_unique<RenderExtractor>(engine);
    RenderExtractor& system = *owned;
    engine.AddSystem(std::move(owned));
    AddRenderer("A", {});
    AddRenderer("B", {});
    // Runs without a backend first: the extractor must cope with having none, and these two frames
    // must not count towards the 3 draws expected later.
    engine.RunFrames(2);
    CountingBackend backend;
    // Passes the address of a local, so the test keeps ownership, and the backend has to be alive
    // during the frames that follow.
    system.SetBackend(&backend);

    engine.RunFrames(3);

    EXPECT_EQ(backend.draws, 3);
    EXPECT_EQ(backend.lastMeshes, 2u);
    EXPECT_EQ(backend.libraryCount, engine.Meshes().Count());
    EXPECT_EQ(system.LastFrame().meshes.size(), 2u);
}

// The sky and light come from the last enabled Atmosphere on an active object; with none the frame keeps
// the defaults, which are a default Atmosphere's.
TEST_F(RenderExtractorTest, TheLastEnabledAtmosphereSetsTheSkyAndLightElseTheDefaults) {
    const RenderFrame defaults;
    RenderFrame applied;
    // Blackened first, so that the comparison with the defaults holds only if ApplyTo really
    // writes these fields.
    applied.skyTop = applied.fogColor = Rgba::Black();
    Atmosphere& plain = engine.CreateObject("Plain").AddComponent<Atmosphere>();
    plain.ApplyTo(applied);
    EXPECT_EQ(applied.skyTop, defaults.skyTop);
    EXPECT_EQ(applied.fogColor, defaults.fogColor);
    EXPECT_EQ(applied.shadeColor, defaults.shadeColor);
    EXPECT_NEAR((applied.lightDirection - defaults.lightDirection).Length(), 0.0f, 1e-3f);

    Atmosphere& dusk = engine.CreateObject("Dusk").AddComponent<Atmosphere>();
    dusk.skyHorizon = {1.0f, 0.6f, 0.5f, 1.0f};
    dusk.fogStart = 50.0f;
    dusk.fogEnd = 40.0f;  // before its start: kept just beyond it
    // Both atmospheres are enabled here and Dusk was created later, so it wins. The lines after
    // this one read `frame`, which is the object Extract() has just filled.
    EXPECT_EQ(Extract().skyHorizon, dusk.skyHorizon);
    EXPECT_FLOAT_EQ(frame.fogStart, 50.0f);
    EXPECT_GT(frame.fogEnd, frame.fogStart);
    dusk.Owner().SetActive(false);
    EXPECT_EQ(Extract().skyHorizon, plain.skyHorizon);
    plain.Owner().SetActive(false);
    // Spoils the field on purpose: with no atmosphere active the extraction must restore the
    // default, not merely leave the last value alone.
    frame.skyHorizon = Rgba::Black();
    EXPECT_EQ(Extract().skyHorizon, defaults.skyHorizon);
    EXPECT_FLOAT_EQ(frame.fogStart, defaults.fogStart);
}

TEST_F(RenderExtractorTest, TheSunsLightTravelsFromItsElevationAndAzimuth) {
    // The sine and cosine of 45 degrees, about 0.707.
    const float h = std::sqrt(0.5f);
    const struct {
        float elevation, azimuth;
        // The unit vector along which the light moves, opposite to the direction of the sun. At
        // elevation 0 and azimuth 90 the sun stands towards +x, so the light moves towards -x. An
        // elevation of 120 counts as 90; taken as it is, it would tilt the light to about (0,
        // -0.87, 0.5).
        Vec3 travels;
    } cases[] = {
        {90.0f, 30.0f, {0.0f, -1.0f, 0.0f}},  // overhead
        {0.0f, 90.0f, {-1.0f, 0.0f, 0.0f}},   // low on the right: light crosses the track to the left
        {45.0f, 180.0f, {0.0f, -h, h}},       // from behind: light goes down the course
        {120.0f, 0.0f, {0.0f, -1.0f, 0.0f}},  // past the zenith: held there
    };
    Atmosphere& sky = engine.CreateObject("Sky").AddComponent<Atmosphere>();
    for (const auto& c : cases) {
        sky.sunElevation = c.elevation;
        sky.sunAzimuth = c.azimuth;
        EXPECT_NEAR((sky.LightDirection() - c.travels).Length(), 0.0f, 1e-4f)
            << c.elevation << " " << c.azimuth;
    }
}

// A blob shadow lies on the static ground along the sunlight, fading with height; none beyond its reach,
// none on a trigger or where there is no ground.
TEST_F(RenderExtractorTest, BlobShadowsLieOnTheGroundAlongTheSunlightAndFadeWithHeight) {
    SceneObject& floor = engine.CreateObject("Floor");
    floor.Node().SetPosition({0.0f, -0.5f, 0.0f});
    // One unit thick and centred at y = -0.5, so its top is at y = 0; it reaches 20 units from the
    // origin in x and z.
    floor.AddComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    SceneObject& volume = engine.CreateObject("Volume");
    volume.Node().SetPosition({0.0f, 2.0f, 0.0f});
    BoxCollider& trigger = volume.AddComponent<BoxCollider>();
    trigger.size = {40.0f, 1.0f, 40.0f};
    // The volume spans y from 1.5 to 2.5, between High and the floor. If it caught shadows, High's
    // would stop at its top, at z = 2.5 instead of 5.
    trigger.isTrigger = true;
    Atmosphere& sky = engine.CreateObject("Sky").AddComponent<Atmosphere>();
    sky.sunElevation = 45.0f;
    sky.sunAzimuth = 180.0f;  // from behind: shadows fall ahead (+z) as far as the object is high
    SceneObject& low = engine.CreateObject("Low");
    low.Node().SetPosition({1.0f, 1.0f, 0.0f});
    BlobShadow& lowShadow = low.AddComponent<BlobShadow>();
    lowShadow.reach = 10.0f;
    SceneObject& high = engine.CreateObject("High");
    // The floor lies 5 x sqrt(2), about 7.1, away along the light, which is within the reach of
    // 10.
    high.Node().SetPosition({-1.0f, 5.0f, 0.0f});
    high.AddComponent<BlobShadow>().reach = 10.0f;
    SceneObject& beyond = engine.CreateObject("Beyond");
    beyond.Node().SetPosition({0.0f, 9.0f, 0.0f});
    beyond.AddComponent<BlobShadow>().reach = 10.0f;  // the ground lies 9 x sqrt(2) away along the light
    SceneObject& outside = engine.CreateObject("Outside");
    // At x = 100 it stands far beyond the floor's edge at 20, so the light meets no ground.
    outside.Node().SetPosition({100.0f, 1.0f, 0.0f});
    outside.AddComponent<BlobShadow>();
    engine.RunFrames(3, 1.0 / 60.0);  // the bodies join the world at the first physics step

    // Low and High remain, in hierarchy order; Beyond and Outside cast none.
    ASSERT_EQ(Extract().shadows.size(), 2u);
    const ShadowDraw& a = frame.shadows[0];
    const ShadowDraw& b = frame.shadows[1];
    EXPECT_NEAR(a.position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(a.position.z, 1.0f, 1e-3f) << "one unit high, one unit ahead";
    EXPECT_NEAR(a.position.y, 0.0f, 0.1f) << "on the floor, not on the trigger above it";
    EXPECT_NEAR(b.position.z, 5.0f, 1e-3f);
    EXPECT_NEAR(a.normal.y, 1.0f, 1e-4f);
    EXPECT_GT(a.opacity, b.opacity);
    // The higher object's shadow is fainter and also wider.
    EXPECT_LT(a.radius, b.radius);
    EXPECT_LE(a.opacity, lowShadow.opacity);

    // Disabling Low's component takes its shadow away and leaves High's.
    lowShadow.SetEnabled(false);
    engine.RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(Extract().shadows.size(), 1u);
}

}  // namespace
}  // namespace sleigh
