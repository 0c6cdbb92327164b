/*
 * Tests switching between windows, their fade-out and the upkeep of their tween lists. The Pages
 * fixture builds two windows under one root, adds the play-time controller and logs each callback
 * as text, so the order of events can be compared as a list. Tests call Show with a window class,
 * then check the log, the controller's current screen and the hide flags. The fade tests also step
 * frames, because a hidden window is switched off only once its alpha has run out.
 */
#include "ui/UiWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// Empty classes are enough, since Show and Get pick windows by type; the derived PageBChild lets a
// test check that a subclass matches too.
class PageA : public UiWindow {};
class PageB : public UiWindow {};
class PageC : public UiWindow {};
class PageBChild : public PageB {};

/// Two pages (and optionally more) under a play-time controller, with every callback logged.
class Pages {
public:
    // The creation order under the root is the order in which Show visits the windows, so the flag
    // lets a test run the switch both ways.
    explicit Pages(bool aFirst) {
        game.engine.CreateScene("pages");
        SceneObject& root = game.engine.CreateObject("Root");
        if (aFirst) {
            a = &AddPage<PageA>(root, "A");
            b = &AddPage<PageB>(root, "B");
        } else {
            b = &AddPage<PageB>(root, "B");
            a = &AddPage<PageA>(root, "A");
        }
        // Added once both pages exist: nobody lists them in allScreens by hand, unlike the extra
        // page made later in MatchesSubclassesOfTheClass.
        root.AddComponent<PlaytimeController>();
        PlaytimeController::instance->onScreenLoaded.Register(this, [this](UiWindow* w) {
            // Logging the current screen at this moment reveals that the callback runs before
            // currentScreen is updated.
            const UiWindow* current = PlaytimeController::instance->currentScreen.Get();
            log.push_back("loaded " + w->Owner().name + " (current " +
                          (current ? current->Owner().name : "-") + ")");
        });
    }

    template <class T>
    T& AddPage(SceneObject& root, const std::string& name) {
        SceneObject& object = game.engine.CreateObject(name, &root.Node());
        auto& group = object.AddComponent<CanvasGroup>();
        auto& page = object.AddComponent<T>();
        page.canvasGroup = &group;
        auto& tween = object.AddComponent<TweenPlayer>();
        tween.tweens.push_back(Tween{});
        // One second is long enough for a test to catch the tween part way through.
        tween.tweens.back().duration = 1.0f;
        page.tweens.emplace_back(tween);
        page.onShow.Register(&page, [this, name] { log.push_back(name + ".onShow"); });
        page.onHide.Register(&page, [this, name] { log.push_back(name + ".onHide"); });
        return page;
    }

    FlowHarness game{false};
    UiWindow* a = nullptr;
    UiWindow* b = nullptr;
    std::vector<std::string> log;
};

TEST(UiWindowShow, CallbacksRunInScreenOrder) {
    struct Case {
        bool aFirst;
        std::vector<std::string> expected;
    };
    // Windows are handled one by one in screen order. With A first, A hides before B shows; with B
    // first, B is shown and announced while A has yet to hide. Both times the current screen is
    // still A when B is announced.
    const Case cases[] = {
        {true, {"A.onHide", "B.onShow", "loaded B (current A)"}},
        {false, {"B.onShow", "loaded B (current A)", "A.onHide"}},
    };
    for (const Case& c : cases) {
        Pages pages(c.aFirst);
        UiWindow::Show<PageA>();
        // Drops the entries made by the first Show, leaving just the switch under test.
        pages.log.clear();
        UiWindow::Show<PageB>();
        EXPECT_EQ(pages.log, c.expected) << "A first: " << c.aFirst;
        EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), pages.b);
    }
}

TEST(UiWindowShow, UnknownClassChangesNothing) {
    Pages pages(true);
    UiWindow::Show<PageA>();
    pages.log.clear();
    UiWindow::Show<PageC>();
    // With no match, not even a hide callback runs, so an unknown class cannot leave the player
    // with no window.
    EXPECT_TRUE(pages.log.empty());
    EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), pages.a);
    EXPECT_FALSE(pages.a->hide) << "the shown page stays shown";
    EXPECT_EQ(UiWindow::Get<PageC>(), nullptr);
    EXPECT_EQ(UiWindow::Get<PageB>(), pages.b);
}

TEST(UiWindowShow, ShowingAgainRestartsTweensAndCallsEveryoneAgain) {
    Pages pages(true);
    UiWindow::Show<PageB>();
    pages.game.Frames(30);
    auto* tween = pages.b->GetComponent<TweenPlayer>();
    // Guards the check below: the time must be well above 0 first, or a reading of 0 would not
    // prove a restart.
    ASSERT_GT(tween->CurrentTime(), 0.4f);
    pages.log.clear();
    UiWindow::Show<PageB>();
    EXPECT_FLOAT_EQ(tween->CurrentTime(), 0.0f);
    EXPECT_TRUE(tween->IsPlaying());
    // The current screen is already B here, so the announcement reads "current B".
    const std::vector<std::string> expected{"A.onHide", "B.onShow", "loaded B (current B)"};
    EXPECT_EQ(pages.log, expected) << "A is already hidden and still gets Hide";
}

TEST(UiWindowShow, MatchesSubclassesOfTheClass) {
    Pages pages(true);
    SceneObject& extra = pages.game.engine.CreateObject("Extra");
    auto& child = extra.AddComponent<PageBChild>();
    // The controller already exists, so this late window has to be listed by hand. It goes to the
    // end, after A and B, and so becomes the last match.
    PlaytimeController::instance->allScreens.emplace_back(child);
    child.canvasGroup = &extra.AddComponent<CanvasGroup>();
    UiWindow::Show<PageB>();
    EXPECT_FALSE(pages.b->hide);
    EXPECT_FALSE(child.hide);
    EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), &child) << "the last match is current";
}

TEST(UiWindowFade, SwitchesOffAfterItsFadeInRealTime) {
    struct Case {
        float startAlpha;
        float timeScale;
        float hideSpeed;
        int framesToOff;  // at 1/60 s
    };
    // Frames to off are alpha / hideSpeed * 60: 0.5 / 10 * 60 = 3, and 1 / 5 * 60 = 12.
    const Case cases[] = {
        {1.0f, 1.0f, 10.0f, 6},  // 0.1 s
        {0.5f, 1.0f, 10.0f, 3},  // 0.05 s
        {1.0f, 0.1f, 10.0f, 6},  // slow motion does not slow the fade
        {1.0f, 0.0f, 10.0f, 6},  // neither does a stopped game
        {1.0f, 1.0f, 5.0f, 12},  // 0.2 s: float noise in the sum does not add a frame
    };
    for (const Case& c : cases) {
        Pages pages(true);
        UiWindow::Show<PageA>();
        Time::SetScale(c.timeScale);
        // Set after Show, which puts the alpha back to 1 and would overwrite a value set earlier.
        pages.a->canvasGroup->alpha = c.startAlpha;
        pages.a->hideSpeed = c.hideSpeed;
        pages.a->Hide();
        // Stopping one frame short and then stepping once more pins the exact frame of the
        // switch-off: too early fails the first check, too late the second.
        pages.game.Frames(c.framesToOff - 1);
        EXPECT_TRUE(pages.a->Owner().ActiveSelf()) << "alpha " << c.startAlpha << " scale " << c.timeScale;
        pages.game.Frames(1);
        EXPECT_FALSE(pages.a->Owner().ActiveSelf()) << "alpha " << c.startAlpha << " scale " << c.timeScale;
        EXPECT_TRUE(pages.a->hide);
    }
}

TEST(UiWindowFade, ShowingDuringTheFadeMakesItOpaqueAtOnce) {
    Pages pages(true);
    UiWindow::Show<PageA>();
    UiWindow::Show<PageB>();
    pages.game.Frames(3);
    // Makes sure the fade is under way, so the next Show really interrupts one.
    ASSERT_LT(pages.a->canvasGroup->alpha, 1.0f);
    UiWindow::Show<PageA>();
    EXPECT_FLOAT_EQ(pages.a->canvasGroup->alpha, 1.0f);
    // More frames prove that the old fade was cancelled and does not go on to switch the window
    // off.
    pages.game.Frames(20);
    EXPECT_TRUE(pages.a->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(pages.a->canvasGroup->alpha, 1.0f);
}

TEST(UiWindowShow, MissingCanvasGroupFailsNamingTheWindow) {
    Pages pages(true);
    pages.b->canvasGroup.Reset();
    try {
        UiWindow::Show<PageB>();
        FAIL() << "expected a null reference";
    } catch (const NullReference& e) {
        // The message carries the object's path from the root, which tells a scene author which
        // window lacks its group.
        EXPECT_NE(std::string(e.what()).find("Root/B"), std::string::npos) << e.what();
    }
    // Show does not roll back: A comes before B in screen order, so it is already hidden when B
    // fails.
    EXPECT_TRUE(pages.a->hide) << "windows before it were switched already";
}

TEST(UiWindowTweens, CleanAndGatherTweens) {
    Pages pages(true);
    SceneObject& child = pages.game.engine.CreateObject("Child", &pages.a->Node());
    auto& childTween = child.AddComponent<TweenPlayer>();
    SceneObject& hidden = pages.game.engine.CreateObject("Hidden", &pages.a->Node());
    hidden.AddComponent<TweenPlayer>();
    // Inactive children are left out when tweens are gathered, which is why two are expected below
    // and not three.
    hidden.SetActive(false);

    // An empty reference at the front must be dropped by CleanTweens without losing the valid
    // entry behind it.
    pages.a->tweens.insert(pages.a->tweens.begin(), Ref<TweenPlayer>());
    pages.a->CleanTweens();
    ASSERT_EQ(pages.a->tweens.size(), 1u);
    pages.a->GetTweens();
    ASSERT_EQ(pages.a->tweens.size(), 2u);
    // The window's own tween is in the list once although it was there before gathering, and it
    // comes ahead of the child's.
    EXPECT_EQ(pages.a->tweens[0].Get(), pages.a->GetComponent<TweenPlayer>());
    EXPECT_EQ(pages.a->tweens[1].Get(), &childTween);
}

}  // namespace
}  // namespace sleigh
