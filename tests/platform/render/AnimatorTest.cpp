/*
 * Exercises the typed parameters of an Animator: reading defaults, setting values, and being
 * refused for a wrong name or type. The fixture gives the component one parameter of each type,
 * and the tests then go through the getters and setters by name. Bad calls are judged by the
 * captured log and by the values staying as they were.
 */
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace sleigh {
namespace {

using Type = Animator::ParameterType;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = &engine.CreateObject("Deer").AddComponent<Animator>();
        // Each row holds name, type and then the float, int and bool defaults, of which the one
        // matching the type counts: Lane starts at 2, not at 0.0.
        animator->parameters = {
            {"Speed", Type::Float, 1.5f, 0, false},
            {"Lane", Type::Int, 0.0f, 2, false},
            {"Running", Type::Bool, 0.0f, 0, true},
            {"Jump", Type::Trigger, 0.0f, 0, false},
        };
    }
    Engine engine;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ReadsDefaultsUntilSetThenTheSetValues) {
    Animator& a = *animator;
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInt("Lane"), 2);
    EXPECT_TRUE(a.GetBool("Running"));
    // A trigger is read through GetBool; it has no getter of its own here.
    EXPECT_FALSE(a.GetBool("Jump"));

    a.SetFloat("Speed", 3.0f);
    a.SetInt("Lane", -1);
    a.SetBool("Running", false);
    a.SetTrigger("Jump");

    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3.0f);
    EXPECT_EQ(a.GetInt("Lane"), -1);
    EXPECT_FALSE(a.GetBool("Running"));
    EXPECT_TRUE(a.GetBool("Jump"));
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, ResettingToDefaultsLeavesTriggersAlone) {
    Animator& a = *animator;
    a.SetFloat("Speed", 9.0f);
    a.SetInt("Lane", 7);
    a.SetBool("Running", false);
    a.SetTrigger("Jump");

    // Triggers have no branch in this loop, so Jump must still be set afterwards while the other
    // three return to 1.5, 2 and true.
    for (const Animator::Parameter& p : a.Parameters()) {
        if (p.type == Type::Float) a.SetFloat(p.name, p.defaultFloat);
        if (p.type == Type::Int) a.SetInt(p.name, p.defaultInt);
        if (p.type == Type::Bool) a.SetBool(p.name, p.defaultBool);
    }

    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInt("Lane"), 2);
    EXPECT_TRUE(a.GetBool("Running"));
    EXPECT_TRUE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    Animator& a = *animator;
    // Lambdas without captures convert to plain function pointers, which lets one table hold
    // different calls.
    const struct {
        void (*act)(Animator&);
        const char* message;
    } cases[] = {
        {[](Animator& x) { x.SetFloat("Missing", 1.0f); }, "no parameter \"Missing\""},
        {[](Animator& x) { x.SetInt("Speed", 4); }, "\"Speed\" is of type Float, not Int"},
        {[](Animator& x) { x.SetTrigger("Running"); }, "\"Running\" is of type Bool, not Trigger"},
        {[](Animator& x) { (void)x.GetFloat("Lane"); }, "\"Lane\" is of type Int, not Float"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        c.act(a);
        EXPECT_TRUE(log.Contains(c.message)) << c.message << " / " << log.Text();
        // Misuse is reported below error level.
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(a.GetBool("Running"));
    // Reading an unknown name yields zero, and the earlier SetFloat on it must not have created
    // the parameter.
    EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0.0f);
}

}  // namespace
}  // namespace sleigh
