/*
 * Starts a game session on an empty data folder, runs it for 30 frames and draws the resulting
 * scene into a small window, then judges the pixels read back. The session supplies the engine,
 * the extractor turns its scene into a frame, and the GL renderer draws that frame. The label is
 * checked twice, as text in the scene and as ink in the picture, since correct text could still
 * fail to be drawn. Everything is compiled only when the build has window support.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "backends/gl/GlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/render/RenderExtractor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

/// The real main scene drawn in a real window: the menu is not blank and its level label is drawn.
TEST(MenuScreenshotTest, TheMenuShowsTheLevelLabel) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    auto opened = SdlWindow::Create({"MenuScreenshotTest", 270, 480, false, false, false});
    if (!opened.window) GTEST_SKIP() << opened.error;
    auto gl = GlRenderer::Create(opened.window->Handle());
    // A machine without a display or window skips the test, but a renderer that cannot be created
    // in an open window fails it.
    ASSERT_TRUE(gl.renderer) << gl.error;

    const auto dataDir = sleigh::testing::TempPath("menu-screenshot-test");
    sleigh::testing::RemoveTree(dataDir);
    CommandLine options;
    options.dataDir = dataDir.string();
    std::string error;
    auto session = GameSession::Create(options, error);
    ASSERT_TRUE(session) << error;
    Engine& engine = session->GetEngine();
    int width = 0, height = 0;
    // The drawable may differ in size from the 270 by 480 asked for, so its real size is used for
    // the engine and for reading the pixels.
    opened.window->DrawableSize(width, height);
    engine.input.screenWidth = width;
    engine.input.screenHeight = height;
    session->Start();
    engine.RunFrames(30);

    SceneObject* label = engine.FindObject("Main/Canvas/Menu/LevelLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<TextLabel>()->text, "LEVEL 1");

    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);
    gl.renderer->Draw(frame, engine.Meshes());
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(gl.renderer->ReadPixels(rgb, width, height));

    // Not blank: many distinct colours over the picture.
    std::vector<bool> seen(4096, false);
    int distinct = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Keeps the top four bits of each channel, giving a key from 0 to 4095: the colour (255,
        // 128, 16) becomes 15, 8 and 1, which is 3969. Slight shading differences thus count as
        // one colour.
        const int key = (rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | (rgb[i + 2] >> 4);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 20);

    // The label's rectangle holds ink of its colour (near white) beside the background.
    const Canvas* canvas = label->Parent()->Parent()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    const CanvasRect r = label->GetComponent<UiRect>()->Rect();
    const Vec2 lo = canvas->CanvasToScreen({r.x, r.y});
    const Vec2 hi = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
    int ink = 0, other = 0;
    // Clamped to the picture, so a label reaching past its edge cannot index outside `rgb`.
    for (int y = std::max(0, int(lo.y)); y < std::min(height, int(hi.y)); ++y) {
        for (int x = std::max(0, int(lo.x)); x < std::min(width, int(hi.x)); ++x) {
            // The rows read back start at the bottom while screen y starts at the top: in a
            // picture 480 high, y = 0 is row 479.
            const uint8_t* p = &rgb[static_cast<size_t>(((height - 1 - y) * width + x) * 3)];
            (p[0] > 235 && p[1] > 235 && p[2] > 235 ? ink : other)++;
        }
    }
    EXPECT_GT(ink, 30) << "no text pixels inside the level label";
    EXPECT_GT(other, ink) << "the label's rectangle is filled, not lettered";
    sleigh::testing::RemoveTree(dataDir);
}

}  // namespace
}  // namespace sleigh
#endif
