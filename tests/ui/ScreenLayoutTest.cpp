/*
 * Starts a full game session at four screen sizes and measures the rectangle of each interface
 * element against the canvas. All comparisons are made in canvas coordinates, and a failure names
 * the element's path and the screen size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "backends/headless/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

/// Every element of the main scene's interface (the screens, the HUD, the popups), shown or not, lies
/// inside the screen at phone sizes and in landscape.
TEST(ScreenLayoutTest, EveryElementIsOnTheScreenInPortraitAndLandscape) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1080, 1920}, Size{1280, 720}}) {
        // The directory is emptied before and after each size, so no saved data carries over from
        // one session to the next.
        const auto dataDir = sleigh::testing::TempPath("screen-layout-test");
        std::filesystem::remove_all(dataDir);
        CommandLine options;
        options.dataDir = dataDir.string();
        std::string error;
        auto session = GameSession::Create(options, error);
        ASSERT_TRUE(session) << error;
        Engine& engine = session->GetEngine();
        ScriptedInput input;
        input.SetScreen(size.width, size.height, false);
        engine.SetInputSource(&input);
        session->Start();
        engine.RunFrames(10);

        const Canvas* canvas = engine.FindFirstActive<Canvas>();
        ASSERT_NE(canvas, nullptr);
        const CanvasRect screen = canvas->Rect().Rect();
        std::vector<UiRect*> elements;
        // The true argument brings in inactive objects too, such as screens and popups that are
        // not open.
        canvas->Owner().GetComponentsInChildren(elements, true);
        for (const UiRect* element : elements) {
            const CanvasRect r = element->Rect();
            // Half a unit of slack on each side absorbs rounding in the layout.
            const bool inside = r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                                r.x + r.width <= screen.x + screen.width + 0.5f &&
                                r.y + r.height <= screen.y + screen.height + 0.5f;
            EXPECT_TRUE(inside) << element->Owner().Path() << " at " << size.width << "x" << size.height
                                << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        // The input object is declared after the session and would be destroyed before it, so the
        // engine must let go of the pointer first.
        engine.SetInputSource(nullptr);
        // Ends the session before its data directory is deleted.
        session.reset();
        std::filesystem::remove_all(dataDir);
    }
}

}  // namespace
}  // namespace sleigh
