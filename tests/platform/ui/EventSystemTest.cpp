/*
 * Checks which UI element receives the pointer and when a press and release become a click. A
 * scene is written as JSON text, built by the content library and adopted into an engine, while a
 * scripted input lays out the mouse and touches by frame number. Running frames lets the live
 * event system read that script; the tests then ask it what lies under the pointer, or read the
 * total that the authored calls left in the scene's counter. The script and the number of frames
 * run must agree, since a click is counted only once the frame of the release has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/ScriptedInput.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

// Target of the calls authored in the scene text. It adds up amounts instead of counting calls, so
// tests can give each source its own amount (1, 10, 100) and read from the total which of them
// ran.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    void Add(int value) { clicks += value; }
    // Publishes Add under the name that the scene text uses in its "call" fields.
    static void Describe(TypeBuilder& t) { t.Operation("Add", &ClickCounter::Add); }
};

// Default screen 540x960 against the 1080x1920 reference: one pixel is two canvas units. The button
// "Play" covers canvas (-100..100, -50..50), screen pixels (220..320, 455..505); its icon covers the
// middle 20x20 pixels around (270, 480).
constexpr Vec2 kOnButton{300.0f, 480.0f};
// The icon is a child of the button and lies over its middle, so this point is inside both.
constexpr Vec2 kOnIcon{270.0f, 480.0f};
constexpr Vec2 kOffButton{20.0f, 20.0f};

// The arguments are pasted into the JSON as they are. Group fields and button extras continue an
// open component object, so they must start with a comma or be empty; the event system text opens
// the object list, so it must end with a comma or be empty.
std::string SceneText(
    const std::string& groupFields, const std::string& buttonExtra,
    const std::string& eventSystem = R"({"name": "Events", "components": [{"type": "EventSystem"}]},)") {
    return R"({"objects": [)" + eventSystem + R"(
        {"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
            {"name": "Group", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}, {"type": "CanvasGroup")" +
           groupFields + R"(}],
             "children": [
                {"name": "Play", "components": [
                    {"type": "UiRect", "sizeDelta": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Counter", "call": "Add", "args": [1]}])" +
           buttonExtra + R"(}],
                 "children": [{"name": "Icon", "components": [{"type": "UiRect", "sizeDelta": [40, 40]},
                                                              {"type": "Image", "raycastTarget": true}]}]},
                {"name": "Picture", "components": [{"type": "UiRect", "anchoredPosition": [0, 400],
                                                    "sizeDelta": [200, 100]}, {"type": "Image"}]}
            ]}
        ]}
    ]})";
}

void LoadInto(Engine& engine, ScriptedInput& input, const std::string& text) {
    // Registered before the text is built, because the text names this type.
    engine.Registry().Add<ClickCounter>("ClickCounter");
    for (auto& root : engine.Content().BuildFromText(text, "ui-test"))
        engine.AdoptRoot(engine.ActiveScene(), std::move(root), true);
    engine.SetInputSource(&input);
}

int ClicksIn(const Engine& engine) {
    return engine.FindObject("Counter")->GetComponent<ClickCounter>()->clicks;
}

class EventSystemTest : public ::testing::Test {
protected:
    void Load(const std::string& text) { LoadInto(engine, input, text); }
    void LoadDefault() { Load(SceneText("", "")); }
    int Clicks() const { return ClicksIn(engine); }
    // Takes the object's path from its root, names parted by slashes. Both the object and the
    // component must exist, as the result is dereferenced unchecked.
    template <class T>
    T& On(const char* path) const {
        return *engine.FindObject(path)->GetComponent<T>();
    }
    // Pointer -1 is the mouse and 0 the first touch. A live event system must exist when this is
    // called.
    bool OverUI(int pointer) const { return EventSystem::Current()->IsPointerOverUI(pointer); }

    ScriptedInput input;
    Engine engine;
};

TEST_F(EventSystemTest, MouseOverAButtonCountsWhileItsButtonIsInUse) {
    LoadDefault();
    // Hold takes a first frame and a number of frames: down in frames 2 and 3, released in 4.
    // Frame 1 hovers with no button down and frame 6 presses away from the button, so neither
    // counts.
    input.MouseAt(1, kOnButton).Hold(2, 2).MouseAt(5, kOffButton).Press(6);
    const bool expected[] = {false, true, true, true, false, false};  // frames 1..6; 4 is the release
    for (bool over : expected) {
        engine.RunFrame(1.0 / 60.0);
        EXPECT_EQ(OverUI(-1), over) << "frame " << engine.time.frameCount;
        EXPECT_FALSE(OverUI(0));
    }
}

TEST_F(EventSystemTest, FirstTouchOverAButtonCountsForPointerZero) {
    LoadDefault();
    input.SetScreen(540, 960, true)
        .Touch(1, TouchPhase::Began, kOnButton)
        .Touch(2, TouchPhase::Began, kOffButton);
    // The mouse is scripted over the button as well, to show that it is ignored on a touch screen.
    input.Press(1).MouseAt(1, kOnButton);
    engine.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(OverUI(0));
    EXPECT_FALSE(OverUI(-1));  // a phone has no mouse
    EXPECT_FALSE(OverUI(1));   // no second touch
    engine.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(OverUI(0));
}

TEST_F(EventSystemTest, NoLiveEventSystemMeansNoneIsCurrent) {
    // With the event system text left empty, the scene has a canvas and a button but nothing to
    // handle the pointer.
    Load(SceneText("", "", ""));
    input.MouseAt(1, kOnButton).Press(1);
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EventSystem& late = engine.CreateObject("Late").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(), &late);
    // Current must follow the object's active state at once, as no frame runs before the next
    // check.
    late.Owner().SetActive(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(EventSystemTest, WhatReceivesThePointer) {
    struct Case {
        const char* name;
        std::string groupFields;
        std::string buttonExtra;
        Vec2 mouse;
        bool over;
    };
    // Picture sits 400 units above the centre, which at two units per pixel is pixel (270, 480 +
    // 200), the point used in the third case. An alpha of 0 lets the pointer through, while 0.05
    // still blocks it.
    const Case cases[] = {
        {"button", "", "", kOnButton, true},
        {"outside every element", "", "", kOffButton, false},
        {"image without raycastTarget", "", "", {270.0f, 680.0f}, false},
        {"group at alpha 0", R"(, "alpha": 0)", "", kOnButton, false},
        {"group not blocking", R"(, "blocksRaycasts": false)", "", kOnButton, false},
        {"faint group", R"(, "alpha": 0.05)", "", kOnButton, true},
        {"non-interactable button still blocks", R"(, "interactable": false)", R"(, "interactable": false)",
         kOnButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and script for each case, so that frames count from 1 again and no fields
        // carry over. The fixture's own engine stays unloaded here, so the current event system is
        // the new engine's.
        ScriptedInput script;
        Engine fresh;
        LoadInto(fresh, script, SceneText(c.groupFields, c.buttonExtra));
        // The press is needed because a mouse that merely hovers does not count as over the UI.
        script.MouseAt(1, c.mouse).Press(1);
        fresh.RunFrame(1.0 / 60.0);
        EXPECT_EQ(EventSystem::Current()->IsPointerOverUI(-1), c.over);
    }
}

TEST_F(EventSystemTest, RaycastPicksTheTopmostElementAndDisabledOnesDrop) {
    LoadDefault();
    EventSystem& events = *EventSystem::Current();
    EXPECT_EQ(events.Raycast(kOnIcon), &On<Image>("Canvas/Group/Play/Icon"));
    // The button itself is the receiver here: the image beside it has no raycastTarget set.
    EXPECT_EQ(events.Raycast(kOnButton), &On<Button>("Canvas/Group/Play"));
    // A full-screen backdrop on a canvas of its own, later in the hierarchy: drawn below while its sort
    // order is lower, on top once it is higher.
    SceneObject& backdrop = engine.CreateObject("Backdrop");
    backdrop.AddComponent<Canvas>().sortOrder = -1;
    SceneObject& veil = engine.CreateObject("Veil", &backdrop.Node());
    UiRect& veilRect = veil.AddComponent<UiRect>();
    veilRect.anchorMin = {0.0f, 0.0f};
    veilRect.anchorMax = {1.0f, 1.0f};
    veilRect.sizeDelta = {0.0f, 0.0f};
    veil.AddComponent<Image>().raycastTarget = true;
    EXPECT_EQ(events.Raycast(kOnButton), &On<Button>("Canvas/Group/Play"));
    // Pixel (20, 20) is outside the button, so the pointer falls through to the veil on the lower
    // canvas.
    EXPECT_EQ(events.Raycast(kOffButton), veil.GetComponent<Image>());
    backdrop.GetComponent<Canvas>()->sortOrder = 1;
    EXPECT_EQ(events.Raycast(kOnButton), veil.GetComponent<Image>());
    // Removed at once, as no frame runs before the next raycasts and the veil would still cover
    // everything.
    engine.DestroyImmediate(backdrop);

    On<Image>("Canvas/Group/Picture").raycastTarget = true;
    EXPECT_EQ(events.Raycast({270.0f, 680.0f}), &On<Image>("Canvas/Group/Picture"));
    // Disabling the component takes out the button alone, and its child icon still receives the
    // pointer. Deactivating the whole object, further down, takes the icon with it.
    On<Button>("Canvas/Group/Play").SetEnabled(false);
    EXPECT_EQ(events.Raycast(kOnButton), nullptr);
    EXPECT_EQ(events.Raycast(kOnIcon), &On<Image>("Canvas/Group/Play/Icon"));
    engine.FindObject("Canvas/Group/Play")->SetActive(false);
    EXPECT_EQ(events.Raycast(kOnIcon), nullptr);
}

// The pointer meets elements where they are drawn: a node's scale acts about its pivot on its subtree,
// and a panel folded flat can be neither seen nor hit.
TEST_F(EventSystemTest, RaycastFollowsNodeScales) {
    LoadDefault();
    EventSystem& events = *EventSystem::Current();
    const Vec2 pastTheRightEdge{350.0f, 480.0f};  // the button ends at pixel 320
    EXPECT_EQ(events.Raycast(pastTheRightEdge), nullptr);
    // Doubled about its centre at pixel 270, the button reaches from 170 to 370 and so covers 350.
    engine.FindObject("Canvas/Group/Play")->Node().SetLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_EQ(events.Raycast(pastTheRightEdge), &On<Button>("Canvas/Group/Play"));
    // The grown icon spans pixels 250 to 290, so this point lies exactly on its right edge and
    // must count as inside.
    EXPECT_EQ(events.Raycast({290.0f, 480.0f}), &On<Image>("Canvas/Group/Play/Icon"));  // grown with it

    engine.FindObject("Canvas/Group")->Node().SetLocalScale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(events.Raycast(kOnButton), nullptr);
    EXPECT_EQ(events.Raycast(kOnIcon), nullptr);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOverTheSameButton) {
    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    // A press on the icon belongs to the button above it in the hierarchy, so letting go on the
    // bare part of the button still clicks.
    const Case cases[] = {
        {"down and up over it", kOnButton, {310.0f, 500.0f}, 1},
        {"down on its icon", kOnIcon, kOnButton, 1},
        {"released elsewhere", kOnButton, kOffButton, 0},
        {"pressed elsewhere", kOffButton, kOnButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput script;
        Engine fresh;
        LoadInto(fresh, script, SceneText("", ""));
        // Held in frames 2 to 4 and moved in frame 4, so the release in frame 5 happens at the new
        // place. Six frames cover all of it.
        script.MouseAt(1, c.down).Hold(2, 3).MouseAt(4, c.up);
        fresh.RunFrames(6);
        EXPECT_EQ(ClicksIn(fresh), c.clicks);
    }
}

// Such a button still blocks the pointer, as a case above shows, but a full press and release on
// it runs no call. The flag on the group holds for the buttons inside it.
TEST_F(EventSystemTest, NonInteractableButtonsAndGroupsDoNotClick) {
    for (const auto& [group, button] :
         {std::pair{R"(, "interactable": false)", ""}, std::pair{"", R"(, "interactable": false)"}}) {
        ScriptedInput script;
        Engine fresh;
        LoadInto(fresh, script, SceneText(group, button));
        script.MouseAt(1, kOnButton).Hold(1, 2);
        fresh.RunFrames(4);
        EXPECT_EQ(ClicksIn(fresh), 0) << group << button;
    }
}

// Only the live event system handles the pointer, and which one is live follows the scenes between frames.
TEST_F(EventSystemTest, TheLiveEventSystemHandlesClicksAfterASwitch) {
    Load(SceneText("", "", R"({"name": "Events", "components": [{"type": "EventSystem",
        "onAnyClick": [{"target": "Counter", "call": "Add", "args": [10]}]}]},
        {"name": "Spare", "components": [{"type": "EventSystem",
        "onAnyClick": [{"target": "Counter", "call": "Add", "args": [100]}]}]},)"));
    // Three taps, pressed in frames 1, 5 and 9 and each released one frame later. The runs of 3, 4
    // and 4 frames end at 3, 7 and 11, so each run holds one whole tap and the switches fall
    // between taps.
    input.MouseAt(1, kOnButton).Hold(1, 1).Hold(5, 1).Hold(9, 1);
    engine.RunFrames(3);
    EXPECT_EQ(Clicks(), 11);
    engine.FindObject("Events")->SetActive(false);
    engine.RunFrames(4);
    // The button adds 1 and the spare system 100: 11 + 101 = 112. Had both systems handled the
    // tap, the total would be higher by 10 or more.
    EXPECT_EQ(Clicks(), 112) << "the spare one took over";
    engine.FindObject("Events")->SetActive(true);
    engine.RunFrames(4);
    EXPECT_EQ(Clicks(), 123) << "and handed back";
}

TEST_F(EventSystemTest, ClickRunsTheAuthoredCallAndASecondTapClicksAgain) {
    LoadDefault();
    input.MouseAt(1, kOnButton).Hold(1, 2).Hold(5, 1);
    engine.RunFrames(3);
    EXPECT_EQ(Clicks(), 1);
    engine.RunFrames(3);
    EXPECT_EQ(Clicks(), 2);
    // Called directly, the button runs its authored calls with no pointer involved.
    On<Button>("Canvas/Group/Play").Click();  // authored controls may click it directly
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(EventSystemTest, AfterEveryClickTheSystemRunsItsOwnCalls) {
    Load(SceneText("", "", R"({"name": "Events", "components": [{"type": "EventSystem",
        "onAnyClick": [{"target": "Counter", "call": "Add", "args": [10]}]}]},)"));
    input.MouseAt(1, kOnButton).Hold(1, 1).MouseAt(4, kOffButton).Hold(4, 1);
    engine.RunFrames(3);
    EXPECT_EQ(Clicks(), 11) << "the button's call, then the system's";
    engine.RunFrames(3);
    EXPECT_EQ(Clicks(), 11) << "a tap beside every button is no click";
}

TEST_F(EventSystemTest, ButtonDestroyedWhilePressedIsForgotten) {
    LoadDefault();
    input.MouseAt(1, kOnButton).Hold(1, 3);
    engine.RunFrame(1.0 / 60.0);
    // Destroyed after the press in frame 1 and before the release in frame 4. The four frames
    // below run past that release, which must neither click nor log an error for the missing
    // button.
    engine.Destroy(*engine.FindObject("Canvas/Group/Play"));
    LogCapture log;
    engine.RunFrames(4);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace sleigh
