/*
 * Exercises the popup queue with two bare popups under a manager. Popups are added to the queue, a
 * frame shows the one at the front, and closing it takes it off the queue so that a later frame
 * can show the next. The closed popup stays active while it fades, so several tests look at the
 * overlap between one popup leaving and another arriving. The last ones cover a close with an
 * empty queue, a popup the manager does not own and a null popup.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/AlertPopup.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"
#include "ui/UiPopup.h"

namespace sleigh {
namespace {

class PopupManagerTest : public testing::GameTest {
protected:
    void SetUp() override {
        first = &AddPopup<AlertPopup>("First");
        second = &AddPopup<UiPopup>("Second");
        // The manager comes last because it collects the popups under its object when it is
        // created.
        manager = &root.AddComponent<PopupManager>();
    }

    /// A popup authored inactive under the manager's object, as in the popup template.
    template <class P>
    P& AddPopup(const char* name) {
        SceneObject& object = engine.CreateObject(name, &root.Node());
        // Switched off before the component is added, so the popup's Created waits until the
        // manager activates the object.
        object.SetActive(false);
        P& popup = object.AddComponent<P>();
        popup.canvasGroup = &object.AddComponent<CanvasGroup>();
        return popup;
    }

    // Being active is not enough, since a closed popup stays active until its fade ends; hide
    // tells the two apart.
    static bool Shown(const UiPopup& popup) { return popup.Owner().ActiveSelf() && !popup.hide; }

    // Created by the member initializer, so it already exists when SetUp attaches the popups to
    // its node.
    SceneObject& root = engine.CreateObject("Popups");
    UiPopup* first = nullptr;
    UiPopup* second = nullptr;
    PopupManager* manager = nullptr;
};

TEST_F(PopupManagerTest, CreationRegistersEveryPopupAndTheFirstFrameHidesThem) {
    EXPECT_EQ(PopupManager::instance.Get(), manager);
    ASSERT_EQ(manager->popups.size(), 2u);
    EXPECT_EQ(manager->popups[0].Get(), first);
    EXPECT_EQ(manager->popups[1].Get(), second);
    EXPECT_EQ(AlertPopup::instance.Get(), first);  // its Created ran when the manager activated it
    EXPECT_TRUE(first->Owner().ActiveSelf());
    engine.RunFrame(kFrame);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_FALSE(second->Owner().ActiveSelf());
    EXPECT_FALSE(manager->currentPopup);
}

TEST_F(PopupManagerTest, QueuedPopupsShowOneAtATimeInOrder) {
    // Lets the initial hiding happen first; otherwise it would mix with the showing under test.
    engine.RunFrame(kFrame);
    manager->AddPopupToQueue(first);
    manager->AddPopupToQueue(second);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Shown(*first));
    EXPECT_FALSE(second->Owner().ActiveSelf());
    EXPECT_EQ(manager->currentPopup.Get(), first);

    engine.RunFrames(10, kFrame);  // a shown popup stays until it closes
    EXPECT_FALSE(second->Owner().ActiveSelf());

    first->Close();
    EXPECT_FALSE(manager->currentPopup);
    // The closed popup has left the queue at once, without waiting for its fade, and only the
    // second one remains.
    ASSERT_EQ(manager->popupQueue.size(), 1u);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Shown(*second));
    EXPECT_TRUE(first->Owner().ActiveSelf()) << "the closed popup is still fading";
    EXPECT_LT(first->canvasGroup->alpha, 1.0f);
    engine.RunFrames(6, kFrame);  // 0.1 s at the default speed
    EXPECT_FALSE(first->Owner().ActiveSelf());

    second->Close();
    engine.RunFrames(10, kFrame);
    EXPECT_TRUE(manager->popupQueue.empty());
    EXPECT_FALSE(manager->currentPopup);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_FALSE(second->Owner().ActiveSelf());
}

TEST_F(PopupManagerTest, APopupQueuedTwiceIsShownAgainAfterItsClose) {
    engine.RunFrame(kFrame);
    manager->AddPopupToQueue(first);
    manager->AddPopupToQueue(first);
    engine.RunFrame(kFrame);
    int shows = 0;
    // Registered after the first display, so the counter sees only the second one and must stop at
    // 1.
    first->onShow.Register(this, [&shows] { ++shows; });
    first->Close();
    engine.RunFrame(kFrame);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(Shown(*first));
    EXPECT_FLOAT_EQ(first->canvasGroup->alpha, 1.0f) << "the second Show stops the fade";
    first->Close();
    engine.RunFrames(10, kFrame);
    // The second close used up the last queue entry, so ten more frames must not bring a third
    // display.
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_TRUE(manager->popupQueue.empty());
}

// A second tap on the close control lands while the popup fades: it must not close the popup after it.
TEST_F(PopupManagerTest, AClosingPopupIgnoresAnotherCloseAndTakesNoInputWhileItFades) {
    engine.RunFrame(kFrame);
    manager->AddPopupToQueue(first);
    manager->AddPopupToQueue(second);
    engine.RunFrame(kFrame);
    first->Close();
    EXPECT_FALSE(first->canvasGroup->interactable) << "its controls take no input while it fades";
    // Few enough frames that the first popup is still fading while the second is already shown,
    // which is the overlap this test needs.
    engine.RunFrames(4, kFrame);
    ASSERT_TRUE(first->Owner().ActiveSelf()) << "still fading";
    ASSERT_TRUE(Shown(*second));

    LogCapture log;
    first->Close();
    EXPECT_EQ(manager->currentPopup.Get(), second);
    // A popup stays in the queue while it is shown, so the count is 1 for the second popup; a
    // repeated close report from the first would have removed it.
    EXPECT_EQ(manager->popupQueue.size(), 1u) << "the next popup keeps its place in the queue";
    second->Close();
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    EXPECT_TRUE(manager->popupQueue.empty());
    EXPECT_FALSE(second->Owner().ActiveSelf());

    // Queues the same popup again to check that the input blocked during the fade is restored by
    // the next display.
    manager->AddPopupToQueue(first);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Shown(*first));
    EXPECT_TRUE(first->canvasGroup->interactable) << "shown again, it takes input again";
}

TEST_F(PopupManagerTest, ACloseReportWithAnEmptyQueueIsLoggedAndKeepsTheCurrentPopup) {
    engine.RunFrame(kFrame);
    // Shows the popup directly, without a queue entry, so its close has nothing to remove and the
    // manager's handling fails before it clears the current popup.
    manager->ShowPopup(first);
    LogCapture log;
    first->Close();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("index out of range"));
    EXPECT_EQ(manager->currentPopup.Get(), first);
    EXPECT_TRUE(first->hide);
}

TEST_F(PopupManagerTest, APopupOutsideTheManagerBecomesCurrentWithoutBeingShown) {
    engine.RunFrame(kFrame);
    SceneObject& stray = engine.CreateObject("Stray");
    UiPopup& outside = stray.AddComponent<UiPopup>();
    outside.canvasGroup = &stray.AddComponent<CanvasGroup>();
    // Starts at 0 so that a display, which sets alpha to 1, could not go unnoticed.
    outside.canvasGroup->alpha = 0.0f;
    manager->AddPopupToQueue(&outside);
    manager->AddPopupToQueue(first);
    // Since the outside popup is never shown, nothing closes it, and the first popup behind it
    // goes on waiting.
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(manager->currentPopup.Get(), &outside);
    EXPECT_FLOAT_EQ(outside.canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(first->Owner().ActiveSelf()) << "the queue does not advance past it";
}

TEST_F(PopupManagerTest, QueuingNoPopupIsAClearError) {
    EXPECT_THROW(manager->AddPopupToQueue(nullptr), NullReference);
    // The error must come before the queue is touched, so that no empty entry is left for a later
    // frame.
    EXPECT_TRUE(manager->popupQueue.empty());
}

}  // namespace
}  // namespace sleigh
