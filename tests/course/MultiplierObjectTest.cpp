/*
 * Drives MultiplierObject gates on a herd rig: a collider enters the gate, its label is parsed and
 * applied to the herd, and the gate switches itself off. GateRig builds the gate far down the
 * course, so it stays unset until a test authors a label or moves it nearer. Author fixes a label
 * for the passing tests, while Draw makes the gate choose a random one for a given herd size.
 * Errors inside the gate are logged rather than thrown, so tests count them with a LogCapture. The
 * last test is about loading and rejects numbers too large for an int.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "course/MultiplierObject.h"
#include "herd/HerdRig.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"

namespace sleigh {
namespace {

using testing::HerdRig;

constexpr Rgba kPositive{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kNegative{1.0f, 0.0f, 0.0f, 1.0f};

/// A herd rig with a ball collider on the player and one gate built in code.
struct GateRig {
    GateRig() {
        ball = &rig.head->AddComponent<SphereCollider>();
        SceneObject& gateObject = rig.engine.CreateObject("Gate");
        // Beyond the 600 units within which a waiting gate draws its label, so frames run by a
        // test do not give the gate a random one. Tests that want a draw move it closer first.
        gateObject.Node().SetPosition({0.0f, 0.0f, 1000.0f});
        SceneObject& panel = rig.engine.CreateObject("Panel", &gateObject.Node());
        SceneObject& labelObject = rig.engine.CreateObject("Label", &gateObject.Node());
        sprite = &panel.AddComponent<SpriteRenderer>();
        label = &labelObject.AddComponent<TextLabel>();
        trigger = &gateObject.AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        gate = &gateObject.AddComponent<MultiplierObject>();
        gate->label = label;
        gate->sprite = sprite;
        gate->positive = kPositive;
        gate->negative = kNegative;
    }
    /// An authored gate with a final label.
    void Author(const std::string& text) {
        gate->multiplierValue = text;
        // Marks the label as final; an unset gate would clear it or draw another in its place.
        gate->setup = true;
        label->text = text;
    }
    /// A collider enters the gate's volume (errors are logged as at the engine's hook boundary).
    void Enter(Collider& other) {
        rig.engine.Guard(*gate, "TriggerEntered", [&] { gate->TriggerEntered(other); });
    }
    /// The player passes through the gate; the herd's sequence runs to its end.
    void Pass() {
        Enter(*ball);
        rig.RunUntil([this] { return rig.engine.scheduler.PendingCount() == 0; }, 100);
    }
    // A used gate switches off its panel, label and collider at once but its object lives on for
    // two seconds. These pointers refer to parts of that object, so this may be asked only before
    // it is destroyed.
    bool Retired() const {
        return !sprite->IsEnabled() && !label->Owner().ActiveSelf() && !trigger->IsEnabled();
    }
    /// Draws a label at herd size q.
    std::string Draw(int q) {
        // Sets only the number the draw depends on, without adding or removing deer. Clearing
        // setup makes the gate draw again, and the gate must already be within 600 units or
        // nothing is drawn.
        rig.santa->multiplierQuantity = q;
        gate->setup = false;
        gate->EveryFrame();
        return gate->multiplierValue;
    }

    HerdRig rig;
    SphereCollider* ball = nullptr;
    SpriteRenderer* sprite = nullptr;
    TextLabel* label = nullptr;
    BoxCollider* trigger = nullptr;
    MultiplierObject* gate = nullptr;
};

struct PassCase {
    const char* label;
    int finalSize;  ///< from a herd of 3
    bool retired;
    int errors;
    const char* sound;  ///< the gate's own, heard before any deer joins; "" for none
};

TEST(MultiplierObjectTest, PassingAppliesTheLabelOnceThenTheGateGoes) {
    // The first character is the operation and the rest must be a whole number. "/2" turns 3 into
    // 1 by integer division, and spaces around the number in "+ 2 " are accepted. "+-2" adds
    // nothing yet still sounds and uses up the gate. An unknown symbol, including the capital in
    // "X2", also uses it up but changes nothing and is silent. Where the number cannot be read, as
    // in "x2y", an error is logged and the gate stays.
    const PassCase cases[] = {
        {"+3", 6, true, 0, "Gate"},    {"-2", 1, true, 0, "GateBad"}, {"x2", 6, true, 0, "Gate"},
        {"/2", 1, true, 0, "GateBad"}, {"x3", 9, true, 0, "Gate"},    {"?5", 3, true, 0, ""},
        {"+-2", 3, true, 0, "Gate"},   {"", 3, false, 1, ""},         {"+abc", 3, false, 1, ""},
        {"x", 3, false, 1, ""},        {"X2", 3, true, 0, ""},        {"+ 2 ", 5, true, 0, "Gate"},
        {"x+-2", 3, false, 1, ""},     {"x2y", 3, false, 1, ""}};
    for (const PassCase& c : cases) {
        GateRig fresh;
        fresh.rig.StartHerd();
        fresh.Author(c.label);
        LogCapture log;
        fresh.Pass();
        EXPECT_EQ(fresh.rig.Size(), c.finalSize) << '"' << c.label << '"';
        EXPECT_EQ(fresh.Retired(), c.retired) << '"' << c.label << '"';
        EXPECT_EQ(log.ErrorCount(), c.errors) << '"' << c.label << '"';
        // One tap for the gate plus one for each deer gained or lost: "+3" gives 4 and "-2" gives
        // 3. A label that fails to parse still gives 1, because the tap comes before the parse.
        EXPECT_EQ(fresh.rig.LightPulses(), 1 + std::abs(c.finalSize - 3)) << "the gate's own tap first";
        const auto& plays = fresh.rig.audio.Plays();
        // Only joining deer are heard. A loss such as "-2" makes the difference negative, so it is
        // raised to 0 and just the gate's own sound is expected.
        const int joined = std::max(c.finalSize - 3, 0);
        ASSERT_EQ(plays.size(), static_cast<size_t>((*c.sound ? 1 : 0) + joined)) << '"' << c.label << '"';
        if (*c.sound) {
            EXPECT_EQ(plays[0].audioId, c.sound) << '"' << c.label << '"';
        }
        EXPECT_EQ(fresh.rig.audio.PlayCount("Deer"), joined) << '"' << c.label << '"';
    }
}

TEST(MultiplierObjectTest, AGateOfTenDeerIsHeardClimbingOneDeerAtATime) {
    GateRig g;
    g.rig.StartHerd();
    g.rig.Frames(31);  // the start's own deer are half a second past: the climb starts again from the bottom
    g.Author("+10");
    g.Pass();
    const auto& plays = g.rig.audio.Plays();
    ASSERT_EQ(plays.size(), 11u);
    EXPECT_EQ(plays[0].audioId, "Gate");
    std::map<VoiceId, float> pitch;
    // Later changes overwrite earlier ones, leaving the last pitch set for each voice. A voice
    // with no change reads as 0 below and fails the comparison.
    for (const auto& change : g.rig.audio.PitchChanges()) pitch[change.voice] = change.pitch;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(plays[1 + k].audioId, "Deer");
        // Each deer is 0.05 higher than the one before, from 1.0 for the first to 1.45 for the
        // tenth.
        EXPECT_NEAR(pitch[plays[1 + k].voice], 1.0f + 0.05f * static_cast<float>(k), 1e-4f) << "deer " << k;
    }
}

TEST(MultiplierObjectTest, AUsedGateIsDestroyedTwoSecondsLater) {
    GateRig g;
    g.rig.StartHerd();
    g.Author("+1");
    // The raw gate pointer is of no use once the object is destroyed; this reference can still be
    // asked whether it is alive.
    const Ref<SceneObject> object(g.gate->Owner());
    g.Enter(*g.ball);
    // Two seconds are 120 frames at 60 per second, so this stops just short of the limit and the
    // three frames below go just past it.
    g.rig.Frames(119);
    EXPECT_TRUE(object.Alive());
    g.rig.Frames(3);
    EXPECT_FALSE(object.Alive());
}

TEST(MultiplierObjectTest, OnlyTheTaggedPlayerCountsAndItMustCarryTheHerd) {
    GateRig g;
    g.rig.StartHerd();
    g.Author("+3");
    // Without the tag not even the tap is given, so the tag is checked before anything else
    // happens.
    g.rig.head->tag = "Untagged";
    g.Enter(*g.ball);
    EXPECT_EQ(g.rig.LightPulses(), 0);
    EXPECT_FALSE(g.Retired());

    SceneObject& stranger = g.rig.engine.CreateObject("Stranger");
    stranger.tag = "Player";
    LogCapture log;
    g.Enter(stranger.AddComponent<SphereCollider>());
    EXPECT_EQ(log.ErrorCount(), 1) << "a Player without a herd: a logged null reference";
    EXPECT_FALSE(g.Retired()) << "and the gate stays";
    EXPECT_EQ(g.rig.Size(), 3);
}

TEST(MultiplierObjectTest, AWaitingGateStartsEmptyAndDrawsWithin600Units) {
    struct Case {
        float gateZ;
        bool draws;
    };
    // The limit is exclusive: at exactly 600 the gate still waits, at 599.9 it draws. There is no
    // matching limit on the other side, so a gate at z -50 draws too.
    for (const Case c : {Case{600.0f, false}, Case{599.9f, true}, Case{-50.0f, true}}) {
        GateRig fresh;
        fresh.gate->multiplierValue = "+9";
        fresh.gate->Owner().Node().SetPosition({0.0f, 0.0f, c.gateZ});
        fresh.rig.Frames(1);
        EXPECT_EQ(fresh.gate->setup, c.draws) << "gate at z " << c.gateZ;
        EXPECT_EQ(fresh.sprite->IsEnabled(), c.draws) << "the panel is off while waiting";
        EXPECT_EQ(fresh.label->text.empty(), !c.draws) << "an unset gate's authored label is cleared";
    }
}

TEST(MultiplierObjectTest, AWaitingGateIgnoresThePlayer) {
    GateRig g;
    g.rig.StartHerd();
    LogCapture log;
    g.Enter(*g.ball);  // empty label: the parse fails after the tap
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(g.rig.Size(), 3);
    EXPECT_FALSE(g.Retired());
}

/// Expected label chances for one herd size: each label of a band, and its share.
struct BandCase {
    int q;
    std::map<std::string, double> chances;
};

void Spread(std::map<std::string, double>& out, char symbol, int from, int to, double share) {
    // Splits a share evenly over an inclusive range: 1/3 over 1 to 10 gives each label 1/30.
    // Adding instead of assigning lets two parts of a band overlap.
    for (int n = from; n <= to; ++n)
        out[std::string(1, symbol) + std::to_string(n)] += share / (to - from + 1);
}

BandCase Band(int q, std::initializer_list<std::tuple<char, int, int, double>> parts) {
    BandCase band{q, {}};
    for (const auto& [symbol, from, to, share] : parts) Spread(band.chances, symbol, from, to, share);
    return band;
}

TEST(MultiplierObjectTest, RandomLabelsFollowTheBandsOfTheHerdSize) {
    GateRig g;
    // The sizes sit on both sides of each change of band: 1 and 2, 3 to 5, 6 and 10, then 11 and a
    // much larger herd. Within the second band the largest loss grows from 1 at sizes 3 and 4 to 2
    // at size 5. The shares of each band add up to 1.
    const BandCase bands[] = {
        Band(1, {{'+', 2, 4, 1.0}}),
        Band(2, {{'+', 2, 4, 1.0}}),
        Band(3, {{'+', 1, 10, 1.0 / 3}, {'-', 1, 1, 1.0 / 3}, {'x', 2, 2, 1.0 / 3}}),
        Band(4, {{'+', 1, 10, 1.0 / 3}, {'-', 1, 1, 1.0 / 3}, {'x', 2, 2, 1.0 / 3}}),
        Band(5, {{'+', 1, 10, 1.0 / 3}, {'-', 1, 2, 1.0 / 3}, {'x', 2, 2, 1.0 / 3}}),
        Band(6, {{'+', 1, 4, 0.5}, {'-', 1, 4, 1.0 / 6}, {'/', 2, 2, 1.0 / 6}, {'x', 2, 2, 1.0 / 6}}),
        Band(10, {{'+', 1, 4, 0.5}, {'-', 1, 4, 1.0 / 6}, {'/', 2, 2, 1.0 / 6}, {'x', 2, 2, 1.0 / 6}}),
        Band(11, {{'+', 4, 10, 2.0 / 7}, {'-', 4, 10, 5.0 / 7}}),
        Band(40, {{'+', 4, 10, 2.0 / 7}, {'-', 4, 10, 5.0 / 7}}),
    };
    g.gate->Owner().Node().SetPosition(Vec3::Zero());
    constexpr int kDraws = 8400;
    for (const BandCase& band : bands) {
        std::map<std::string, int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const std::string text = g.Draw(band.q);
            ++seen[text];
            const bool negative = text[0] == '-' || text[0] == '/';
            ASSERT_EQ(g.sprite->color, negative ? kNegative : kPositive) << text;
            ASSERT_TRUE(g.gate->setup && g.sprite->IsEnabled() && g.gate->Owner().ActiveSelf()) << text;
            ASSERT_EQ(g.label->text, text);
        }
        // The two loops complement each other: this one rejects labels outside the band, the next
        // finds labels that are missing or drawn too often or too rarely.
        for (const auto& [text, count] : seen)
            EXPECT_TRUE(band.chances.count(text)) << "q " << band.q << " drew " << text;
        // The largest chance below 1 is 1/3, whose standard deviation over 8400 draws is about
        // 0.005. The tolerance of 0.02 is nearly four times that; fewer draws would need a wider
        // one.
        for (const auto& [text, chance] : band.chances)
            EXPECT_NEAR(static_cast<double>(seen[text]) / kDraws, chance, 0.02)
                << "q " << band.q << " " << text;
    }
}

TEST(MultiplierObjectTest, ARandomNegativeGateStaysOnTheCourseAndCanBePassed) {
    GateRig g;
    g.rig.StartHerd();
    g.gate->Owner().Node().SetPosition(Vec3::Zero());
    std::string text;
    // At size 3 "-1" comes up in a third of the draws, so a hundred tries practically cannot miss
    // it. The size passed equals the real herd of 3, so the later pass starts from a matching
    // count.
    for (int i = 0; i < 100 && text != "-1"; ++i) text = g.Draw(3);
    ASSERT_EQ(text, "-1");
    g.rig.Frames(1);
    EXPECT_TRUE(g.gate->Owner().ActiveInHierarchy());
    EXPECT_EQ(g.sprite->color, kNegative);
    g.Pass();
    EXPECT_EQ(g.rig.Size(), 2);
    EXPECT_TRUE(g.Retired());
}

TEST(MultiplierObjectTest, ForcePositiveLabelsWithoutSettingUpOrSwitchingThePanelOn) {
    GateRig g;
    // Colour and panel start opposite to a positive, visible gate, so the checks can tell what
    // ForcePositive changes and what it leaves alone.
    g.sprite->color = kNegative;
    g.sprite->SetEnabled(false);
    g.gate->ForcePositive(6);
    EXPECT_EQ(g.gate->multiplierValue, "+6");
    EXPECT_EQ(g.label->text, "+6");
    EXPECT_EQ(g.sprite->color, kPositive);
    EXPECT_FALSE(g.gate->setup);
    EXPECT_FALSE(g.sprite->IsEnabled());
}

TEST(GateContentTest, ANumberThatDoesNotFitAnIntIsAContentError) {
    HerdRig rig;
    // The value is pasted into the JSON text as it is, so it must not contain quotes or
    // backslashes.
    auto load = [&](const std::string& value) {
        return rig.engine.Content().BuildFromText(
            R"({"objects": [{"name": "Gates", "children": [{"name": "Gate3", "components": [
                 {"type": "MultiplierObject", "setup": true, "multiplierValue": ")" +
                value + R"("}]}]}]})",
            "scenes/level.json");
    };
    EXPECT_NO_THROW(load("x2147483647"));
    EXPECT_NO_THROW(load("+abc"));  // not a number: the pass-through reports it when the gate is used
    // Only the text after the symbol is the number. Here that is -2147483648, the smallest int,
    // which fits; in the next case the minus is the symbol itself and the number left is one above
    // the largest int.
    EXPECT_NO_THROW(load("/-2147483648"));
    EXPECT_THROW(load("-2147483648"), ContentError) << "its number is 2147483648";
    try {
        // Caught by hand because the message matters as well: it must name the content file, the
        // path of the object and the field, so that the bad value can be found.
        load("x1000000000000");
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/level.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Gates/Gate3"), std::string::npos) << what;
        EXPECT_NE(what.find("multiplierValue"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace sleigh
