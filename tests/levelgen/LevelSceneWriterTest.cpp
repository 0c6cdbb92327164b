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

}  // namespace
}  // namespace sleigh
