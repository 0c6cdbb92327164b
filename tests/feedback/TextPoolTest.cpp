/*
 * Runs the floating text feature in a small scene: a camera, a pool with one authored template
 * label, and a manager that passes text requests on to the pool. Requests go in through the
 * manager and results are read from the pool's list of labels, so the two are tested together. The
 * fixture wires the objects before it runs one frame, because the pool makes its labels when it
 * starts. The cases take a label from hidden to shown to free again, and the pool past its size.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "feedback/TextManager.h"
#include "feedback/TextPool.h"
#include "feedback/TextTemplate.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {

using testing::AddAuthored;
using testing::ExpectNear;

class TextPoolTest : public testing::GameTest {
protected:
    void SetUp() override {
        camera = &engine.CreateObject("MainCamera").AddComponent<Camera>();
        camera->Owner().tag = "MainCamera";
        // The pool and the manager are not handed this camera, and the tilt gives it a forward
        // direction that a label left unturned could not match.
        camera->Node().SetRotation(Quat::Euler(25.0f, 10.0f, 0.0f));

        SceneObject& poolObject = engine.CreateObject("TextPool");
        pool = &poolObject.AddComponent<TextPool>();
        SceneObject& label = engine.CreateObject("Label", &poolObject.Node());
        TextTemplate& tmpl = AddAuthored<TextTemplate>(label, "TextTemplate");
        tmpl.text = &AddAuthored<TextLabel>(label, "TextLabel");
        tmpl.tween = &AddAuthored<TweenPlayer>(label, "TweenPlayer");
        tmpl.tween->tweens.push_back(Tween{});  // a 0.3 s pop
        pool->templateLabel = &tmpl;

        manager = &engine.CreateObject("TextManager").AddComponent<TextManager>();
        manager->pool = pool;
        Frames(1);
    }

    TextTemplate& Label(size_t i) { return *pool->instantiatedTemplates.at(i); }

    Camera* camera = nullptr;
    TextPool* pool = nullptr;
    TextManager* manager = nullptr;
};

TEST_F(TextPoolTest, StartHidesTheTemplateAndMakesTwoInactiveLabels) {
    EXPECT_FALSE(pool->templateLabel->Owner().ActiveSelf());
    ASSERT_EQ(pool->instantiatedTemplates.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(Label(i).Owner().ActiveSelf());
        EXPECT_EQ(Label(i).Owner().Parent(), &pool->Owner());
        EXPECT_NE(&Label(i), pool->templateLabel.Get());
    }
}

TEST_F(TextPoolTest, ABurstBeyondThePoolDoublesItAndUsesTheFirstNewLabel) {
    manager->PlayText("+1", {0.0f, 1.0f, 5.0f}, 2.0f);
    manager->PlayText("+2", {0.0f, 2.0f, 5.0f}, 2.0f);
    EXPECT_EQ(pool->instantiatedTemplates.size(), 2u);
    // Both labels are still playing, so the third request doubles the pool from 2 to 4 and takes
    // index 2, the first of the new pair.
    manager->PlayText("+3", {0.0f, 3.0f, 5.0f}, 3.0f);

    ASSERT_EQ(pool->instantiatedTemplates.size(), 4u);
    EXPECT_EQ(pool->poolsize, 4);
    EXPECT_EQ(Label(0).text->Text(), "+1");
    EXPECT_EQ(Label(1).text->Text(), "+2");
    EXPECT_EQ(Label(2).text->Text(), "+3");
    EXPECT_FLOAT_EQ(Label(2).text->fontSize, 3.0f);
    ExpectNear(Label(2).Node().Position(), {0.0f, 3.0f, 5.0f});
    EXPECT_TRUE(Label(2).Owner().ActiveSelf());
    EXPECT_FALSE(Label(3).Owner().ActiveSelf());
    ExpectNear(Label(2).Node().Forward(), camera->Node().Forward());  // on the frame it is made
}

TEST_F(TextPoolTest, AFinishedLabelIsReusedWhileStillActive) {
    manager->PlayText("first", {}, 1.0f);
    engine.RunFrames(30);  // the pop is over
    ASSERT_TRUE(Label(0).IsAvailable());
    EXPECT_TRUE(Label(0).Owner().ActiveSelf());
    // A label counts as free once its pop is over, even though its object is still active, so no
    // third label is needed here.
    manager->PlayText("again", {0.0f, 0.0f, 9.0f}, 1.0f);
    EXPECT_EQ(Label(0).text->Text(), "again");
    EXPECT_FALSE(Label(0).IsAvailable());
    EXPECT_EQ(pool->instantiatedTemplates.size(), 2u);
}

TEST_F(TextPoolTest, LabelsKeepFacingTheCameraAsItTurns) {
    manager->PlayText("x", {}, 1.0f);
    camera->Node().SetRotation(Quat::Euler(-10.0f, 60.0f, 0.0f));
    Frames(1);
    ExpectNear(Label(0).Node().Forward(), camera->Node().Forward());
}

TEST_F(TextPoolTest, AZeroPoolSizeFailsTheRequestWithoutShowingText) {
    manager->PlayText("a", {}, 1.0f);
    manager->PlayText("b", {}, 1.0f);
    // With both labels busy the pool has to grow, but doubling a size of 0 adds nothing, so the
    // request ends in an exception and the list stays at 2.
    pool->poolsize = 0;
    EXPECT_THROW(manager->PlayText("c", {}, 1.0f), NullReference);
    EXPECT_EQ(pool->instantiatedTemplates.size(), 2u);
}

}  // namespace
}  // namespace sleigh
