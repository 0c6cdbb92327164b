#include "levelgen/LevelSceneWriter.h"

#include <gtest/gtest.h>

namespace sleigh {
namespace {

// Good and bad gates differ in shape as well as colour; a gate without a label draws one in play.
TEST(LevelSceneWriterTest, AGatesTemplateFollowsItsSignAndOnlyALabelledGateCarriesItsLabel) {
    const struct {
        const char* label;
        const char* gateTemplate;
    } cases[] = {
        {"+3", "templates/gate.json"},
        {"x2", "templates/gate_multiply.json"},
        {"-2", "templates/gate_negative.json"},
        {"/2", "templates/gate_negative.json"},
        {"", "templates/gate.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const LevelJson gate =
            LevelSceneWriter::GateObject({120.5f, -3.25f, CourseLayout::Gate::Kind::VALLEY, c.label}, 4);
        EXPECT_EQ(gate["template"], c.gateTemplate);
        EXPECT_EQ(gate["name"], "Gate4");
        EXPECT_EQ(gate["position"], LevelJson::array({0.0f, -3.25f, 120.5f}));
        if (*c.label) {
            EXPECT_EQ(gate["components"][0]["multiplierValue"], c.label);
        } else {
            EXPECT_FALSE(gate.contains("components"));
        }
    }
}

// A choice row's upper gate catches a flight a little off its banner: a taller box, still clear of the
// lower gate's (which ends 6 m above its node, 14 m below the upper node).
TEST(LevelSceneWriterTest, AChoiceRowsUpperGateHasATallerBoxThatStaysClearOfTheLowerOne) {
    const LevelJson upper =
        LevelSceneWriter::GateObject({300.0f, 14.0f, CourseLayout::Gate::Kind::CHOICE_HIGH, "x2"}, 2);
    const LevelJson& box = upper["components"][1];
    EXPECT_EQ(box["type"], "BoxCollider");
    const float bottom = 14.0f + box["center"][1].get<float>() - box["size"][1].get<float>() * 0.5f;
    EXPECT_GT(box["size"][1].get<float>(), 6.0f);
    EXPECT_GT(bottom, 6.0f + 2.0f) << "a ball rolling through the lower gate stays out of it";
    const LevelJson lower =
        LevelSceneWriter::GateObject({300.0f, 0.0f, CourseLayout::Gate::Kind::CHOICE_LOW, "+8"}, 1);
    EXPECT_EQ(lower["components"].size(), 1u);
}

}  // namespace
}  // namespace sleigh
