#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "ScreenGame.h"
#include "feedback/CoinWidget.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

/// Where the canvas of `object` comes in the drawing: by sort order, then in the order of the scene.
size_t DrawOrder(const std::vector<Canvas*>& canvases, const SceneObject& object) {
    const Canvas* own = nullptr;
    for (const SceneObject* o = &object; o && !own; o = o->Parent()) own = o->GetComponent<Canvas>();
    size_t order = 0;
    for (const Canvas* canvas : canvases)
        order +=
            canvas != own &&
            (canvas->sortOrder < own->sortOrder ||
             (canvas->sortOrder == own->sortOrder && std::find(canvases.begin(), canvases.end(), canvas) <
                                                         std::find(canvases.begin(), canvases.end(), own)));
    return order;
}

/// Every element of the interface (the screens, the HUD, the popups and the pages over them), shown or
/// not, lies inside the screen at phone sizes and in landscape.
TEST(ScreenLayoutTest, EveryElementIsOnTheScreenInPortraitAndLandscape) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1080, 1920}, Size{1280, 720}}) {
        sleigh::testing::ScreenGame game("screen-layout-test", size.width, size.height);
        ASSERT_TRUE(game.session) << game.error;
        Engine& engine = game.engine();

        std::vector<Canvas*> canvases;
        engine.FindAll(canvases, false);
        ASSERT_FALSE(canvases.empty());
        for (const Canvas* canvas : canvases) {
            const CanvasRect screen = canvas->Rect().Rect();
            std::vector<UiRect*> elements;
            canvas->Owner().GetComponentsInChildren(elements, true);
            for (const UiRect* element : elements) {
                const CanvasRect r = element->Rect();
                const bool inside = r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                                    r.x + r.width <= screen.x + screen.width + 0.5f &&
                                    r.y + r.height <= screen.y + screen.height + 0.5f;
                EXPECT_TRUE(inside) << element->Owner().Path() << " at " << size.width << "x" << size.height
                                    << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            }
        }
        // The goals' pages lie on none of the labels and controls of the page they show with; the menu's is
        // drawn under the menu's canvas (its popups cover it), the victory's over the victory page's dark
        // background.
        struct Over {
            const char* panel;
            const char* page;
            bool drawnAfter;
        };
        for (const Over& o : {Over{"GoalsCanvas/Goals/Background", "Main/Canvas/Menu", false},
                              Over{"GoalsMetCanvas/Met/Background", "Main/Canvas/Victory", true}}) {
            const SceneObject* over = engine.FindObject(o.panel);
            const SceneObject* under = engine.FindObject(o.page);
            ASSERT_TRUE(over && under) << o.panel << " over " << o.page;
            EXPECT_EQ(DrawOrder(canvases, *over) > DrawOrder(canvases, *under), o.drawnAfter) << o.panel;
            const CanvasRect a = over->GetComponent<UiRect>()->Rect();
            for (const auto& child : under->Children()) {
                const UiRect* rect = child->GetComponent<UiRect>();
                if (child->name == "Background" || !rect) continue;
                const CanvasRect b = rect->Rect();
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << o.panel << " covers " << child->Path() << " at " << size.width << "x"
                                   << size.height;
            }
        }
    }
}

/// Whether `element` is drawn: active, not squashed to nothing by a scale, showing a picture or words, and
/// not a backdrop over the whole screen.
bool DrawnPart(const UiRect& element, const CanvasRect& screen) {
    const Vec3 scale = element.Node().LossyScale();
    if (std::abs(scale.x) < 1e-3f || std::abs(scale.y) < 1e-3f) return false;
    const TextLabel* label = element.GetComponent<TextLabel>();
    if (!element.GetComponent<Image>() && !(label && !label->Text().empty())) return false;
    const CanvasRect r = element.Rect();
    return r.width < screen.width || r.height < screen.height;
}

bool Within(const SceneObject& inner, const SceneObject& outer) {
    for (const SceneObject* o = &inner; o; o = o->Parent())
        if (o == &outer) return true;
    return false;
}

// On the menu, in portrait and landscape, no two things drawn share a piece of the screen (a control and its
// own label aside), so no button covers a title or a counter.
TEST(ScreenLayoutTest, NothingOnTheMenuOverlapsAnythingElse) {
    // A first start, and one after three levels won (the DAILY button shows then).
    for (const auto& [width, height, won] :
         {std::tuple{540, 960, 0}, std::tuple{1080, 1920, 0}, std::tuple{1280, 720, 0},
          std::tuple{540, 960, 3}, std::tuple{1280, 720, 3}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(won) +
                     " won");
        sleigh::testing::ScreenGame game("menu-overlap-test", width, height, won);
        ASSERT_TRUE(game.session) << game.error;
        Engine& engine = game.engine();
        const Canvas* canvas = engine.FindFirstActive<Canvas>();
        ASSERT_NE(canvas, nullptr);
        const CanvasRect screen = canvas->Rect().Rect();
        std::vector<UiRect*> all;
        canvas->Owner().GetComponentsInChildren(all, false);
        std::vector<const UiRect*> drawn;
        for (const UiRect* element : all)
            if (DrawnPart(*element, screen)) drawn.push_back(element);
        EXPECT_GT(drawn.size(), 4u) << "the menu's title, level, buttons and coins are looked at";
        const bool dailyDrawn = std::any_of(drawn.begin(), drawn.end(), [](const UiRect* element) {
            return element->Owner().Path() == "Main/Canvas/Menu/DailyButton";
        });
        EXPECT_EQ(dailyDrawn, won > 0);
        constexpr float kTouch = 0.5f;  // canvas units two neighbours may share
        for (size_t i = 0; i < drawn.size(); ++i) {
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const SceneObject& a = drawn[i]->Owner();
                const SceneObject& b = drawn[j]->Owner();
                if (Within(a, b) || Within(b, a)) continue;
                const CanvasRect p = drawn[i]->Rect();
                const CanvasRect q = drawn[j]->Rect();
                const float wide = std::min(p.x + p.width, q.x + q.width) - std::max(p.x, q.x);
                const float high = std::min(p.y + p.height, q.y + q.height) - std::max(p.y, q.y);
                EXPECT_FALSE(wide > kTouch && high > kTouch) << a.Path() << " overlaps " << b.Path();
            }
        }
    }
}

constexpr const char* kTutorialHand = "Main/Canvas/InGameUI/Hint/Content/Hand";

/// Every UI element's rectangle by path, 20 frames after a start at `first` (a tap starts the run after 10)
/// and, with `then`, 10 frames after a resize to `then`; `check` looks at the engine before it goes.
std::map<std::string, std::string> LayoutAfter(std::pair<int, int> first,
                                               std::optional<std::pair<int, int>> then,
                                               const std::function<void(Engine&)>& check = {}) {
    sleigh::testing::ScreenGame game("screen-resize-test", first.first, first.second);
    EXPECT_TRUE(game.session) << game.error;
    Engine& engine = game.engine();
    ScriptedInput& input = game.input;
    input.MouseAt(engine.time.frameCount + 1, {first.first * 0.3f, first.second * 0.5f});
    input.Hold(engine.time.frameCount + 1, 1);
    engine.RunFrames(10);
    if (then) {
        input.SetScreen(then->first, then->second, false);
        engine.RunFrames(10);
    }
    if (check) check(engine);
    std::map<std::string, std::string> layout;
    const Canvas* canvas = engine.FindFirstActive<Canvas>();
    std::vector<UiRect*> elements;
    canvas->Owner().GetComponentsInChildren(elements, true);
    for (const UiRect* element : elements) {
        const CanvasRect r = element->Rect();
        layout[element->Owner().Path()] = std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                          std::to_string(r.width) + "x" + std::to_string(r.height);
    }
    return layout;
}

// The coin counter's digits end at a fixed place inside the screen's right edge and grow leftwards, so a
// long balance at a small font size (whose digits come out wider) is never cut by the edge.
TEST(ScreenLayoutTest, TheCoinCountGrowsLeftwardsFromInsideTheScreenAtEverySize) {
    for (const auto& [first, then] :
         {std::pair{std::pair{540, 960}, std::optional{std::pair{960, 600}}},
          std::pair{std::pair{1280, 720}, std::optional<std::pair<int, int>>{}}}) {
        const auto layout = LayoutAfter(first, then, [](Engine& engine) {
            const auto* widget = engine.FindFirstActive<CoinWidget>();
            const TextLabel& amount = *widget->coinText;
            const CanvasRect box = amount.GetComponent<UiRect>()->Rect();
            const CanvasRect screen = engine.FindFirstActive<Canvas>()->Rect().Rect();
            EXPECT_EQ(amount.alignment, 1) << "right-aligned";
            EXPECT_LT(box.x + box.width, screen.x + screen.width - 20.0f) << "ends inside the edge";
            // DejaVu Sans digits are 0.64 em wide.
            EXPECT_GE(box.width, 6 * 0.64f * amount.fontSize) << "room for six digits";
        });
        EXPECT_FALSE(layout.empty());
    }
}

// A live resize lays the interface out as a start at the new size does: no anchor keeps the old size. The
// tutorial hand is left out: it is not anchored but kept beside the ball, wherever the ride has taken it.
TEST(ScreenLayoutTest, AResizeDuringPlayLaysEverythingOutAsAStartAtThatSize) {
    const auto resized = LayoutAfter({540, 960}, std::pair{960, 600});
    const auto fresh = LayoutAfter({960, 600}, std::nullopt);
    ASSERT_EQ(resized.size(), fresh.size());
    for (const auto& [path, rect] : fresh) {
        if (path == kTutorialHand) continue;
        EXPECT_EQ(resized.at(path), rect) << path;
    }
}

}  // namespace
}  // namespace sleigh
