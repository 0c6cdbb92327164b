#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/PlayBackends.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

/// The backends attach to the engine while they are open and are gone from it when they close, so the
/// engine may run on (or end) after a run leaves early.
TEST(PlayBackendsTest, ClosingDetachesEveryBackendFromTheEngine) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    SdlWindowOptions window;
    window.width = 90;
    window.height = 160;
    window.vsync = false;
    auto opened = PlayBackends::Open(engine, window);
    if (!opened.backends) GTEST_SKIP() << opened.error;
    const auto* extractor = engine.FindSystem<RenderExtractor>();
    ASSERT_NE(extractor, nullptr);
    EXPECT_EQ(extractor->Backend(), &opened.backends->Renderer());
    EXPECT_NE(engine.Haptics().Backend(), nullptr);
    engine.RunFrames(2);  // drawn through the window's renderer

    opened.backends.reset();
    EXPECT_EQ(extractor->Backend(), nullptr);
    EXPECT_EQ(engine.Haptics().Backend(), nullptr);
    EXPECT_EQ(engine.Audio().Backend(), nullptr);
    engine.RunFrames(2);  // nothing left to reach a closed backend
}

}  // namespace
}  // namespace sleigh
#endif
