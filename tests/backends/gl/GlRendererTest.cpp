#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

/// Opens a small window with the renderer; skips the test when there is no display.
class GlRendererTest : public ::testing::Test {
protected:
    // A skip or failed assertion here keeps the test body from running, so tests may use _window
    // and _renderer without null checks. A missing window only skips the test, but a renderer that
    // cannot be created in an open window fails it.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        SdlWindow::CreateResult opened = SdlWindow::Create({"GlRendererTest", 200, 300, false, false, false});
        if (!opened.window) GTEST_SKIP() << opened.error;
        _window = std::move(opened.window);
        GlRenderer::CreateResult created = GlRenderer::Create(_window->Handle());
        ASSERT_TRUE(created.renderer) << created.error;
        _renderer = std::move(created.renderer);
        // The drawable size in pixels can differ from the requested 200 by 300, so tests derive
        // positions from _width and _height.
        _window->DrawableSize(_width, _height);
    }

    const uint8_t* Pixel(int x, int yFromBottom) const {
        // The buffer starts with the top row and has three bytes per pixel, while callers count y
        // from the bottom as the interface rectangles do. At 200 by 300, pixel (0, 0) lies in row
        // 299, at byte 299 * 200 * 3 = 179400. The coordinates are not range checked.
        return &_pixels[static_cast<size_t>(((_height - 1 - yFromBottom) * _width + x) * 3)];
    }
    // Must follow Draw and come before Pixel, which reads the buffer filled here. A failed
    // assertion leaves only this helper, not the calling test.
    void Read() { ASSERT_TRUE(_renderer->ReadPixels(_pixels, _width, _height)); }

    std::unique_ptr<SdlWindow> _window;
    // Declared after _window so that it is destroyed first, while the window it was created from
    // still exists.
    std::unique_ptr<GlRenderer> _renderer;
    std::vector<uint8_t> _pixels;
    int _width = 0, _height = 0;
};

TEST_F(GlRendererTest, DrawsUiTextInPainterOrderAndSavesIt) {
    RenderFrame frame;
    const UiRectPx whole{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    frame.uiImages.push_back({whole, Rgba::Black(), ""});
    frame.uiTexts.push_back(
        {"LEVEL 1", {0.0f, 0.0f, static_cast<float>(_width), 100.0f}, 40.0f, Rgba::White(), 0});
    // Each entry names a list and an index into it, and later entries cover earlier ones. With the
    // two swapped, the black panel would hide the text.
    frame.uiOrder = {{UiDraw::Kind::Image, 0}, {UiDraw::Kind::Text, 0}};
    _renderer->Draw(frame, MeshLibrary::WithPrimitives());
    Read();

    int white = 0, grey = 0;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const uint8_t* p = Pixel(x, y);
            // Near-white counts as the inside of a letter. Any other pixel with some red in it is
            // a partly covered edge, since the panel behind is pure black.
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                ++white;
                EXPECT_LT(y, 100) << "ink outside the text's rectangle";
            } else if (p[0] > 0) {
                ++grey;
            }
        }
    }
    EXPECT_GT(white, 300);                             // seven letters at 40 px
    EXPECT_GT(grey, 50);                               // antialiased edges
    EXPECT_EQ(Pixel(_width / 2, _height - 10)[0], 0);  // the black panel covers the sky

    const std::string path = ::testing::TempDir() + "gl_renderer_test.png";
    ASSERT_TRUE(_renderer->SaveScreenshot(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // The first byte of a PNG file is not a letter, and the three after it spell the name.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(_renderer->SaveScreenshot("/nonexistent-dir/shot.png"));
}

// WCAG relative luminance of an 8-bit sRGB pixel.
double Luminance(const uint8_t* p) {
    // Undoes the sRGB curve for one channel, because luminance is a weighted sum of linear light.
    // Black gives 0 and white gives 1.
    const auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

TEST_F(GlRendererTest, LightTextOnSnowKeepsItsContrastThroughItsOutline) {
    RenderFrame frame;
    const UiRectPx whole{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    // This colour has a luminance of about 0.86, so even pure white on it reaches a contrast of
    // only 1.05 / 0.91, about 1.15. The 4.5 asked for below therefore depends on dark ink around
    // the letters.
    frame.uiImages.push_back({whole, Rgba{0.91f, 0.94f, 0.97f, 1.0f}, ""});  // the colour of snow
    frame.uiTexts.push_back({"HOLD TO DIVE",
                             {0.0f, 100.0f, static_cast<float>(_width), 60.0f},
                             32.0f,
                             Rgba{1.0f, 1.0f, 1.0f, 0.88f},
                             0});
    frame.uiOrder = {{UiDraw::Kind::Image, 0}, {UiDraw::Kind::Text, 0}};
    _renderer->Draw(frame, MeshLibrary::WithPrimitives());
    Read();
    double lightest = 0.0, darkest = 1.0;
    int dark = 0;
    // Covers just the text's rectangle, rows 100 to 159 from the bottom.
    for (int y = 100; y < 160; ++y)
        for (int x = 0; x < _width; ++x) {
            const double l = Luminance(Pixel(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
            dark += l < 0.05 ? 1 : 0;
        }
    // The WCAG contrast ratio. With a lightest pixel of 1.0, the darkest may be at most 1.05 / 4.5
    // - 0.05, about 0.18.
    EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5) << "the letters against the ink around them";
    EXPECT_GT(dark, 200) << "an outline, not a few dark pixels";
}

TEST_F(GlRendererTest, SpritePicturesAreDrawnByNameInFewCalls) {
    // Each sprite fills a cell on a black panel, white (the coin gold); a probe point is given in the
    // picture's own frame, -1..1 across the cell, y up.
    const struct Probe {
        const char* sprite;
        float x, y;
        bool inked;
    } probes[] = {
        {"", 0.95f, 0.95f, true},
        {"rounded", 0.95f, 0.95f, false},
        {"rounded", 0.0f, 0.0f, true},
        {"round", 0.9f, 0.9f, false},
        {"round", 0.0f, 0.0f, true},
        {"coin", 0.95f, 0.95f, false},
        {"coin", 0.0f, 0.0f, true},
        {"gear", 0.0f, 0.0f, false},
        {"gear", 0.32f, 0.0f, true},
        {"vibration_on", 0.38f, 0.38f, false},
        {"vibration_off", 0.38f, 0.38f, true},
        {"vibration_on", 0.58f, 0.0f, true},
        {"watch_ad", 0.0f, 0.0f, false},
        {"watch_ad", 0.6f, 0.38f, true},
        {"hand", -0.02f, 0.55f, true},
        {"hand", 0.6f, 0.6f, false},
        {"loading", 0.0f, 0.0f, false},
        {"loading", 0.467f, -0.467f, true},
    };
    const char* sprites[] = {"",         "rounded", "round",  "coin", "gear", "vibration_on", "vibration_off",
                             "watch_ad", "hand",    "loading"};
    constexpr float kCell = 56.0f;
    RenderFrame frame;
    frame.uiImages.push_back(
        {{0, 0, static_cast<float>(_width), static_cast<float>(_height)}, Rgba::Black(), ""});
    frame.uiOrder.push_back({UiDraw::Kind::Image, 0});
    const auto cellOf = [&](int i) {
        return UiRectPx{8.0f + static_cast<float>(i % 3) * (kCell + 8.0f),
                        8.0f + static_cast<float>(i / 3) * (kCell + 8.0f), kCell, kCell};
    };
    for (int i = 0; i < 10; ++i) {
        const bool coin = std::string(sprites[i]) == "coin";
        frame.uiOrder.push_back({UiDraw::Kind::Image, static_cast<uint32_t>(frame.uiImages.size())});
        frame.uiImages.push_back({cellOf(i), coin ? Rgba{1.0f, 0.82f, 0.25f} : Rgba::White(), sprites[i]});
    }
    _renderer->Draw(frame, MeshLibrary::WithPrimitives());
    Read();
    // The sky, the plain quads (the panel, the rectangle and the discs), then the pictures after them.
    EXPECT_EQ(_renderer->DrawCallsLastFrame(), 3);

    const auto brightness = [&](int cell, float x, float y) {
        const UiRectPx r = cellOf(cell);
        const uint8_t* p = Pixel(static_cast<int>(r.x + (x * 0.5f + 0.5f) * r.width),
                                 static_cast<int>(r.y + (y * 0.5f + 0.5f) * r.height));
        return std::max({p[0], p[1], p[2]});
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(std::string(probe.sprite) + " at " + std::to_string(probe.x) + ", " +
                     std::to_string(probe.y));
        int cell = 0;
        while (std::string(sprites[cell]) != probe.sprite) ++cell;
        if (probe.inked) {
            EXPECT_GT(brightness(cell, probe.x, probe.y), 180);
        } else {
            EXPECT_LT(brightness(cell, probe.x, probe.y), 90);
        }
    }
    // The coin's rim is a deeper gold than its face.
    const int coin = 3;
    EXPECT_LT(brightness(coin, 0.0f, -0.87f) + 25, brightness(coin, 0.0f, -0.7f));
}

// Plain quads and pictures taking turns many times over are drawn in one call, by the program with
// pictures: the interface never costs more than a few calls, and each picture still shows.
TEST_F(GlRendererTest, AnInterfaceOfManyTurnsIsDrawnInOneCall) {
    RenderFrame frame;
    constexpr float kCell = 40.0f;
    for (int i = 0; i < 12; ++i) {
        const UiRectPx cell{static_cast<float>(i % 4) * kCell, static_cast<float>(i / 4) * kCell, kCell,
                            kCell};
        frame.uiOrder.push_back({UiDraw::Kind::Image, static_cast<uint32_t>(frame.uiImages.size())});
        frame.uiImages.push_back({cell, Rgba::White(), i % 2 ? "loading" : ""});
    }
    _renderer->Draw(frame, MeshLibrary::WithPrimitives());
    Read();
    EXPECT_EQ(_renderer->DrawCallsLastFrame(), 2);  // the sky and the interface
    for (int i = 0; i < 2; ++i) {  // a plain cell is white at its centre; the ring of dots is empty there
        const uint8_t* centre =
            Pixel(static_cast<int>(kCell * (static_cast<float>(i) + 0.5f)), static_cast<int>(kCell * 0.5f));
        if (i % 2) {
            EXPECT_LT(centre[0], 200);
        } else {
            EXPECT_GT(centre[0], 240);
        }
    }
}

TEST_F(GlRendererTest, DrawsLitInstancesWithOneCallPerMesh) {
    const MeshLibrary library = MeshLibrary::WithPrimitives();
    RenderFrame frame;
    frame.camera.position = {0.0f, 0.0f, -10.0f};
    frame.lightDirection = {0.0f, 0.0f, 1.0f};  // straight onto the faces the camera sees
    const Rgba red{1.0f, 0.0f, 0.0f}, green{0.0f, 1.0f, 0.0f}, shade{0.0f, 0.0f, 0.3f};
    // Cubes and spheres alternate in the list, so one call per mesh is possible only if the
    // renderer groups them instead of drawing in list order.
    for (int i = 0; i < 50; ++i) {  // a red cube on the right, a green sphere on the left, many hidden behind
        const float z = static_cast<float>(i) * 0.1f;
        frame.meshes.push_back(
            {library.Get("cube"), Mat4::TRS({2.0f, 0.0f, z}, {}, Vec3::One()), red, shade});
        frame.meshes.push_back(
            {library.Get("sphere"), Mat4::TRS({-2.0f, 0.0f, z}, {}, Vec3::One()), green, shade});
    }
    _renderer->Draw(frame, library);
    Read();

    EXPECT_EQ(_renderer->DrawCallsLastFrame(), 3);  // sky, cubes, spheres
    // The probes sit 24 percent in from either side, where the front cube and sphere appear.
    const uint8_t* right = Pixel(_width * 76 / 100, _height / 2);
    const uint8_t* left = Pixel(_width * 24 / 100, _height / 2);
    EXPECT_GT(right[0], 200);
    EXPECT_LT(right[1], 60);
    EXPECT_GT(left[1], 200);
    EXPECT_LT(left[0], 60);
    // The middle column near the top lies between and above the two rows of shapes.
    const uint8_t* sky = Pixel(_width / 2, _height - 2);
    EXPECT_GT(sky[2], sky[0]);  // blue above
}

// What lies wholly outside the view or past the fog is left out before the GPU: a mesh with no instance
// on screen costs no call, and one on screen still draws.
TEST_F(GlRendererTest, InstancesOutOfViewAreLeftOut) {
    const MeshLibrary library = MeshLibrary::WithPrimitives();
    RenderFrame frame;
    frame.camera.position = {0.0f, 0.0f, -10.0f};
    const Rgba red{1.0f, 0.0f, 0.0f};
    const auto place = [&](const char* mesh, Vec3 at) {
        frame.meshes.push_back({library.Get(mesh), Mat4::TRS(at, {}, Vec3::One()), red, red});
    };
    place("cube", {0.0f, 0.0f, 0.0f});      // ahead
    place("cube", {0.0f, 0.0f, -30.0f});    // behind the camera
    place("sphere", {0.0f, 0.0f, -30.0f});  // behind
    place("sphere", {60.0f, 0.0f, 0.0f});   // far to the right
    place("cone", {0.0f, 0.0f, 2000.0f});   // beyond the far plane
    frame.fogEnd = 60.0f;
    place("cylinder", {0.0f, 0.0f, 80.0f});  // wholly past the fog's end: only haze would show
    _renderer->Draw(frame, library);
    Read();
    EXPECT_EQ(_renderer->DrawCallsLastFrame(), 2);  // the sky and the cube ahead
    EXPECT_GT(Pixel(_width / 2, _height / 2)[0], 150);
}

// The deer's cubes merged into one mesh with vertex colours look as the cubes drawn one by one: the same
// shapes, shades and light, up to a few rounded pixels along the edges.
TEST_F(GlRendererTest, AMergedTemplateLooksLikeItsParts) {
    Engine engine;
    // Template() returns the object with its cubes merged, while File() gives the JSON as it is
    // stored. Building a template from the stored object bypasses the merge and gives the
    // reference to compare with.
    const ObjectTemplate merged = engine.Content().Template("templates/deer.json");
    ObjectTemplate parts;
    parts.object = std::shared_ptr<const nlohmann::json>(
        std::make_shared<nlohmann::json>(engine.Content().File("templates/deer.json")["object"]));
    // Without this check the test could compare two identical objects and pass without showing
    // anything about merging.
    ASSERT_NE(*merged.object, *parts.object) << "the template's cubes were merged";
    SceneObject& one = engine.Content().Instantiate(merged, Vec3::Zero(), Quat::Euler(0.0f, 30.0f, 0.0f));
    SceneObject& many = engine.Content().Instantiate(parts, Vec3::Zero(), Quat::Euler(0.0f, 30.0f, 0.0f));
    RenderExtractor extractor(engine);
    // Shows one of the two deer, or neither for null, since both stand in the same place. Returns
    // how many mesh entries the frame held, which tells the merged deer from the separate parts.
    const auto draw = [&](SceneObject* shown, std::vector<uint8_t>& pixels) {
        one.SetActive(shown == &one);
        many.SetActive(shown == &many);
        RenderFrame frame;
        extractor.Extract(frame);
        // Set after Extract, which fills the frame, so that the three images share exactly this
        // view.
        frame.camera.position = {2.2f, 0.4f, 1.6f};
        frame.camera.rotation = Quat::LookRotation(Vec3{0.0f, -0.5f, 0.0f} - frame.camera.position);
        _renderer->Draw(frame, engine.Meshes());
        EXPECT_TRUE(_renderer->ReadPixels(pixels, _width, _height));
        return frame.meshes.size();
    };
    std::vector<uint8_t> mergedPixels, partPixels, sky;
    EXPECT_EQ(draw(&one, mergedPixels), 1u);
    EXPECT_GE(draw(&many, partPixels), 9u);
    draw(nullptr, sky);
    int deer = 0, differ = 0;
    for (size_t i = 0; i + 2 < partPixels.size(); i += 3) {
        // The largest difference in any one channel between two images at the pixel starting at
        // byte i.
        const auto gap = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
            int most = 0;
            for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
            return most;
        };
        // Any difference from the empty sky image marks a pixel as deer, while the merged image
        // may be off by up to 8 levels before a pixel counts as different.
        if (gap(partPixels, sky) > 0) ++deer;
        if (gap(partPixels, mergedPixels) > 8) ++differ;
    }
    // At 200 by 300 the deer must cover more than 1500 pixels. This also keeps the limit below
    // meaningful, since deer / 100 is an integer division that gives 0 for fewer than 100 pixels.
    EXPECT_GT(deer, _width * _height / 40) << "the deer is in view";
    EXPECT_LT(differ, deer / 100) << differ << " of " << deer << " pixels of the deer differ";
}

TEST_F(GlRendererTest, AMeshThatLeavesTheLibraryGivesBackItsBuffers) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    RenderFrame frame;
    frame.camera.position = {0.0f, 0.0f, -10.0f};
    for (int load = 0; load < 5; ++load) {  // a level's track, loaded again and again
        const MeshId track =
            library.Register("track:level1:Course/Segment", MeshLibrary::WithPrimitives().Data(0));
        // The track counts as in use until RemoveUser at the end of the turn, so it is still in
        // the library when it is drawn.
        library.AddUser(track);
        frame.meshes = {{library.Get("cube"), Mat4::Identity(), Rgba::White(), Rgba::White()},
                        {track, Mat4::Identity(), Rgba::White(), Rgba::White()}};
        _renderer->Draw(frame, library);
        // The cube plus the current track: the number must stay at 2 on each turn instead of
        // growing with the reloads.
        EXPECT_EQ(_renderer->UploadedMeshCount(), 2u);
        library.RemoveUser(track);
    }
    frame.meshes.clear();
    // The renderer is handed the library only through Draw, so this is where it can notice that
    // the last track has left. The cube is not drawn either, but it is still in the library and
    // keeps its buffers.
    _renderer->Draw(frame, library);
    EXPECT_EQ(_renderer->UploadedMeshCount(), 1u) << "the track's copy went though nothing was drawn";
}

}  // namespace
}  // namespace sleigh
#endif
