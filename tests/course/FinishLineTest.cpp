/*
 * Builds finish lines from generated scene text and checks the layout of their steps, the win
 * declared by the first activated step and the colour flash. Configs turns widths and numbers into
 * JSON, SceneText wraps them in a scene with one step template, and Load adds the scene and runs
 * the frame in which the steps are cloned. Tests then read the clones through endLevelSteps, while
 * the template remains a child of the finish object. The flash tests call AnimateColor and sample
 * the material colour frame by frame. The last test uses the game's own finish template instead of
 * generated text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRig.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "course/EndLevelStep.h"
#include "course/FinishLine.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TriggerEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

using testing::GameRig;
using testing::kFrame;

struct Step {
    float width;
    int number;
};

std::string Configs(const std::vector<Step>& steps) {
    std::string text;
    for (size_t k = 0; k < steps.size(); ++k) {
        // Red rises by 0.1 per step, so a colour given to the wrong step is noticed: step 0 has
        // red 0 and step 2 has red 0.2. The value passes through decimal text, hence the small
        // tolerance when it is compared later.
        const float shade = 0.1f * static_cast<float>(k);
        text += (k ? ", " : "") + std::string(R"({"color": [)") + std::to_string(shade) +
                ", 0.5, 0.25, 0.5]" + R"(, "number": )" + std::to_string(steps[k].number) + R"(, "scale": )" +
                std::to_string(steps[k].width) + "}";
    }
    return "[" + text + "]";
}

// The flash curve starts at 0.25 so that its first blend differs from the step's own colour.
std::string SceneText(int count, const std::string& configs,
                      const std::string& stepList = R"(["Finish/Step"])") {
    // The count, the configurations and the step list are independent, so a test can make them
    // disagree. The template's quarter turn shows whether clones keep their rotation, and its text
    // "x 1" marks a step that was not configured.
    return R"({"objects": [{"name": "Finish", "components": [{"type": "FinishLine", "count": )" +
           std::to_string(count) + R"(, "endLevelSteps": )" + stepList + R"(, "endLevelConfigs": )" +
           configs +
           R"(}], "children": [{"name": "Step", "rotation": [0, 90, 0], "components": [
             {"type": "EndLevelStep", "topRenderer": "Finish/Step", "multiplierText": "Finish/Step/Label",
              "curve": [[0, 0.25], [0.5, 1], [1, 0]]},
             {"type": "MeshRenderer", "mesh": "cube", "color": [0.3, 0.3, 0.3, 1]}],
           "children": [{"name": "Label", "position": [0, 1, 0],
                         "components": [{"type": "TextLabel", "text": "x 1"}]}]}]}]})";
}

class FinishLineTest : public testing::GameTest {
protected:
    FinishLine& Load(int count, const std::string& configs,
                     const std::string& stepList = R"(["Finish/Step"])") {
        // Adding the content does not build the steps; that happens in the frame run next, and
        // build errors are logged there. A test that counts such errors must have its LogCapture
        // in place before this frame.
        AddContent(SceneText(count, configs, stepList), "finish-test");
        engine.RunFrame(kFrame);
        return FinishLine::Instance().Unwrap();
    }
    static Rgba Base(const EndLevelStep& step) {
        return step.topRenderer->GetMaterial().GetColor("_BaseColor");
    }
    // The factor applies to alpha as well: an alpha of 0.5 gives a dim alpha of 0.4. The flash
    // tests repeat this check while the base colour changes, so both colours must be written
    // together.
    static void ExpectDimIsFourFifthsOfBase(const EndLevelStep& step) {
        const Material& material = step.topRenderer->GetMaterial();
        const Rgba base = material.GetColor("_BaseColor");
        const Rgba dim = material.GetColor("_ColorDim");
        EXPECT_FLOAT_EQ(dim.r, base.r * 0.8f);
        EXPECT_FLOAT_EQ(dim.g, base.g * 0.8f);
        EXPECT_FLOAT_EQ(dim.b, base.b * 0.8f);
        EXPECT_FLOAT_EQ(dim.a, base.a * 0.8f);
    }
};

struct LayoutCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<float> centres;
};

TEST_F(FinishLineTest, StepsStandEdgeToEdgeFromXTwo) {
    std::vector<Step> tenOnes;
    std::vector<float> tenCentres;
    for (int i = 0; i < 10; ++i) {
        tenOnes.push_back({1.0f, i + 1});
        tenCentres.push_back(2.5f + static_cast<float>(i));
    }
    // The first edge is at x 2 and each centre lies half a width past its step's near edge. Widths
    // 1, 1, 2 put the edges at 2, 3, 4 and 6, hence the centres 2.5, 3.5 and 5.
    const LayoutCase cases[] = {
        {"ten of width 1", tenOnes, tenCentres},
        {"widths 1, 1, 2", {{1.0f, 5}, {1.0f, 7}, {2.0f, 20}}, {2.5f, 3.5f, 5.0f}},
    };
    for (const LayoutCase& c : cases) {
        GameRig rig;
        Engine& local = rig.engine;
        const int count = static_cast<int>(c.steps.size());
        rig.AddContent(SceneText(count, Configs(c.steps)), "finish-test");
        local.RunFrame(kFrame);
        FinishLine& line = FinishLine::Instance().Unwrap();
        SceneObject& finish = *local.FindObject("Finish");

        ASSERT_EQ(line.endLevelSteps.size(), c.steps.size()) << c.name;
        EXPECT_FALSE(local.FindObject("Finish/Step")->ActiveSelf()) << c.name;
        // The extra child is the template, which is hidden but not removed.
        EXPECT_EQ(finish.Children().size(), c.steps.size() + 1) << c.name;
        for (int k = 0; k < count; ++k) {
            const EndLevelStep& step = *line.endLevelSteps[k];
            const float width = c.steps[k].width;
            EXPECT_EQ(step.Owner().Parent(), &finish) << c.name;
            EXPECT_EQ(step.Node().LocalPosition(), (Vec3{c.centres[k], 0.0f, 0.0f}))
                << c.name << " step " << k;
            EXPECT_EQ(step.Node().LocalScale(), (Vec3{width, 0.3f, 3.0f})) << c.name << " step " << k;
            // The label is a child of the step and would be stretched by its x scale. Multiplied
            // by the width, 3 / width gives 3 for each step; a step of width 2 needs a label scale
            // of 1.5.
            EXPECT_EQ(step.multiplierText->Node().LocalScale(), (Vec3{3.0f / width, 1.0f, 1.0f})) << c.name;
            EXPECT_EQ(step.multiplierText->Text(), "x " + std::to_string(c.steps[k].number)) << c.name;
            const Rgba own{0.1f * static_cast<float>(k), 0.5f, 0.25f, 0.5f};
            EXPECT_NEAR(Base(step).r, own.r, 1e-5f) << c.name;
            EXPECT_EQ(step.OriginalColor(), Base(step)) << c.name;
            ExpectDimIsFourFifthsOfBase(step);
            EXPECT_NEAR(step.Node().LocalRotation().EulerAngles().y, 90.0f, 1e-3f)
                << "keeps the template's turn";
        }
    }
}

TEST_F(FinishLineTest, MissingConfigurationsStopTheLayoutAtTheFirstGap) {
    LogCapture log;
    FinishLine& line = Load(3, Configs({{1.0f, 4}, {2.0f, 8}}));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("index out of range"));
    ASSERT_EQ(line.endLevelSteps.size(), 3u);
    EXPECT_EQ(line.endLevelSteps[1]->Node().LocalPosition(), (Vec3{4.0f, 0.0f, 0.0f}));
    // The third step has already been cloned, listed and moved away from the template's place when
    // its configuration is found missing, so it has a position but still shows the template's
    // text.
    const EndLevelStep& unset = *line.endLevelSteps[2];
    EXPECT_EQ(unset.Node().LocalPosition(), (Vec3{7.0f, 0.0f, 0.0f}));
    EXPECT_EQ(unset.multiplierText->Text(), "x 1");
}

TEST_F(FinishLineTest, BadStepListsOrWidthsEndTheBuildWithALoggedError) {
    struct Case {
        const char* name;
        int count;
        std::string configs;
        std::string stepList;
        // Children of the finish object after the failed build, template included. Without a
        // usable step list only the template is there; with a zero width in second place both
        // clones exist as well, giving 3.
        size_t children;
    };
    const Case cases[] = {
        {"no template", 3, Configs({{1.0f, 1}, {1.0f, 2}, {1.0f, 3}}), "[]", 1},
        {"zero width", 2, Configs({{1.0f, 1}, {0.0f, 2}}), R"(["Finish/Step"])", 3},
    };
    for (const Case& c : cases) {
        GameRig rig;
        Engine& local = rig.engine;
        rig.AddContent(SceneText(c.count, c.configs, c.stepList), "finish-test");
        LogCapture log;
        local.RunFrame(kFrame);
        EXPECT_EQ(log.ErrorCount(), 1) << c.name;
        EXPECT_EQ(local.FindObject("Finish")->Children().size(), c.children) << c.name;
    }
}

TEST_F(FinishLineTest, OnlyTheFirstActivatedStepDeclaresTheWinAndFlashes) {
    // The win reaches the saved level, the player's state and the haptics, so the objects that
    // take part in it are created before any step is activated.
    engine.CreateObject("Flow").AddComponent<PlaytimeController>();
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    engine.CreateObject("Players").AddComponent<PlayerController>().currentPlayer = &player;
    FinishLine& line = Load(5, Configs({{1.0f, 1}, {1.0f, 2}, {1.0f, 3}, {1.0f, 4}, {1.0f, 5}}));
    EndLevelStep& third = *line.endLevelSteps[2];
    EndLevelStep& first = *line.endLevelSteps[0];

    engine.CallOperation(third, "AnimateColor");
    EXPECT_TRUE(line.activateMultiplier);
    EXPECT_EQ(engine.Prefs().GetInt("Level"), 1);
    EXPECT_EQ(player.playerState, Player::PlayerState::VICTORY);
    // A second win would show even past the controller's own guard.
    GameManager::Instance().currentGameState = GameManager::GameState::INGAME;
    engine.RunFrames(3, kFrame);
    // The step nearest the start is activated second, which shows that the order of activation
    // decides and not the place in the row. activateMultiplier is already set on the line they
    // share, so this call neither declares a win nor starts a flash.
    engine.CallOperation(first, "AnimateColor");
    engine.RunFrames(3, kFrame);

    EXPECT_EQ(engine.Prefs().GetInt("Level"), 1);
    EXPECT_EQ(haptics.Count(HapticKind::Success), 1);
    // Six frames have passed since the third step was activated. That is well inside its first
    // pulse of 20 frames, so its colour must still differ from its own.
    EXPECT_NE(Base(third), third.OriginalColor());
    EXPECT_EQ(Base(first), first.OriginalColor());
}

TEST_F(FinishLineTest, FlashPulsesFiveTimesInScaledTimeWithTheDimColourFollowing) {
    FinishLine& line = Load(1, Configs({{1.0f, 1}}));
    EndLevelStep& step = *line.endLevelSteps[0];
    const Rgba own = step.OriginalColor();
    step.AnimateColor();

    std::vector<float> blend;  // how far the red channel has gone towards white
    // Five pulses of 20 frames take 100 frames; the remaining 50 show that the flash really ends
    // and does not start a sixth pulse.
    for (int frame = 0; frame < 150; ++frame) {
        // Undoes the blend towards white: red = own + b * (1 - own), solved for b. It needs an own
        // red below 1, which holds here because the only step has red 0.
        blend.push_back((Base(step).r - own.r) / (1.0f - own.r));
        ExpectDimIsFourFifthsOfBase(step);
        engine.RunFrame(kFrame);
    }
    int peaks = 0, lastChange = 0;
    for (size_t i = 1; i + 1 < blend.size(); ++i) {
        // Strictly above the left neighbour but only at least equal to the right one, so a top
        // sampled twice counts once: in 0.9, 1, 1, 0.8 only the first 1 qualifies. The jump from 0
        // back to 0.25 between pulses is no peak, since the blend goes on rising after it.
        if (blend[i] > blend[i - 1] && blend[i] >= blend[i + 1]) ++peaks;
        if (blend[i] != blend[i - 1]) lastChange = static_cast<int>(i);
    }
    EXPECT_EQ(peaks, 5);
    // 20 frames per pulse (t grows by 3 per second); the last colour is the curve's end: the own colour.
    EXPECT_NEAR(lastChange, 99, 5);
    EXPECT_EQ(Base(step), own);
}

TEST_F(FinishLineTest, TimeScaleZeroFreezesTheFlashAtItsFirstBlend) {
    FinishLine& line = Load(1, Configs({{1.0f, 1}}));
    EndLevelStep& step = *line.endLevelSteps[0];
    Time::SetScale(0.0f);
    engine.RunFrame(kFrame);
    step.AnimateColor();
    const Rgba first = Base(step);
    // The first colour is set inside AnimateColor itself, before any further frame. With the curve
    // starting at 0.25 and an own red of 0, the expected red is 0.25.
    EXPECT_NEAR(first.r, step.OriginalColor().r + 0.25f * (1.0f - step.OriginalColor().r), 1e-5f);
    // Longer than a whole flash of about 100 frames, so a flash that ignored the time scale would
    // be over and back at the step's own colour.
    engine.RunFrames(120, kFrame);
    EXPECT_EQ(Base(step), first);
    ExpectDimIsFourFifthsOfBase(step);

    Time::SetScale(1.0f);
    engine.RunFrames(3, kFrame);
    EXPECT_NE(Base(step), first);
}

TEST_F(FinishLineTest, ActivationWithoutAFinishLineDeclaresNothing) {
    FinishLine& line = Load(1, Configs({{1.0f, 1}}));
    engine.DestroyImmediate(line.Owner());
    // The line's steps are children of the object just destroyed, so a step outside it is needed
    // to make the call.
    EndLevelStep& orphan = engine.CreateObject("Orphan").AddComponent<EndLevelStep>();
    EXPECT_THROW(orphan.AnimateColor(), NullReference);
}

TEST_F(FinishLineTest, TheFinishTemplateBuildsTenStepsThatTheBallActivates) {
    Instantiate("templates/finish_line.json");
    engine.RunFrame(kFrame);
    FinishLine& line = FinishLine::Instance().Unwrap();
    ASSERT_EQ(line.endLevelSteps.size(), 10u);
    // With the first edge at x 2, a centre at 3 means a width of 2. Eight steps of width 1 then
    // reach x 12, and half of a last width of 2 gives the 13 expected below.
    EXPECT_EQ(line.endLevelSteps.front()->Node().LocalPosition().x, 3.0f);  // a wide first step
    EXPECT_EQ(line.endLevelSteps.back()->Node().LocalPosition().x, 13.0f);  // and a wide last one
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(line.endLevelSteps[k]->multiplierText->Text(), "x " + std::to_string(k + 1));

    EndLevelStep& fourth = *line.endLevelSteps[3];
    const TriggerEvents& events = *fourth.GetComponent<TriggerEvents>();
    EXPECT_EQ(events.tag, "Player");
    // The listeners are invoked directly, without a collider or a physics step. That bypasses the
    // trigger's own filter, which is why the tag is checked separately above.
    InvokeAll(events.onTriggerEntered, &fourth.Owner(), nullptr);
    EXPECT_TRUE(line.activateMultiplier);
    engine.RunFrames(5, kFrame);
    EXPECT_NE(Base(fourth), fourth.OriginalColor());
}

}  // namespace
}  // namespace sleigh
