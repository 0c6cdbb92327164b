#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ScreenGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Rgba c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
/// The contrast ratio of two colours (1 to 21), as the accessibility guidelines define it.
float Contrast(Rgba a, Rgba b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
/// `top` with its alpha over an opaque `below`.
Rgba Over(Rgba top, Rgba below) {
    return {top.r * top.a + below.r * (1.0f - top.a), top.g * top.a + below.g * (1.0f - top.a),
            top.b * top.a + below.b * (1.0f - top.a), 1.0f};
}

// The pages and controls that keep players coming back read at 4.5:1 or better and are at least 44 px
// square on a 540x960 phone: each button's label against the button, each other label against its
// page's background (laid over the brightest thing behind it, the snow).
TEST(NewPagesLookTest, LabelsReadAtFourAndAHalfToOneAndButtonsAreFortyFourPixels) {
    testing::ScreenGame game("new-pages-look-test", 540, 960);
    ASSERT_TRUE(game.session) << game.error;
    Engine& engine = game.engine();

    const Rgba snow{1.0f, 1.0f, 1.0f, 1.0f};
    int buttons = 0;
    for (const char* root :
         {"PauseCanvas/Pause", "LevelSelectCanvas/LevelSelect", "Main/Canvas/InGame/PauseButton",
          "Main/Canvas/Menu/LevelsButton", "GoalsCanvas/Goals", "GoalsMetCanvas/Met"}) {
        SceneObject* page = engine.FindObject(root);
        ASSERT_NE(page, nullptr) << root;
        const Image* pageBackground = nullptr;
        for (const auto& child : page->Children())
            if (child->name == "Background") pageBackground = child->GetComponent<Image>();
        const Canvas* canvas = nullptr;
        for (const SceneObject* o = page; o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr) << root;
        std::vector<TextLabel*> labels;
        page->GetComponentsInChildren(labels, true);
        for (const TextLabel* label : labels) {
            const SceneObject* owner = label->Owner().Parent();
            const Image* behind =
                owner && owner->GetComponent<Button>() ? owner->GetComponent<Image>() : pageBackground;
            ASSERT_NE(behind, nullptr) << label->Owner().Path();
            const Rgba ground = Over(behind->color, snow);
            EXPECT_GE(Contrast(label->color, ground), 4.5f) << label->Owner().Path();
        }
        std::vector<Button*> found;
        page->GetComponentsInChildren(found, true);
        for (const Button* button : found) {
            const CanvasRect r = button->GetComponent<UiRect>()->Rect();
            const Vec2 low = canvas->CanvasToScreen({r.x, r.y});
            const Vec2 high = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
            EXPECT_GE(std::fabs(high.x - low.x), 44.0f) << button->Owner().Path();
            EXPECT_GE(std::fabs(high.y - low.y), 44.0f) << button->Owner().Path();
            ++buttons;
        }
    }
    EXPECT_GE(buttons, 20) << "the pages' buttons were all looked at";
}

}  // namespace
}  // namespace sleigh
