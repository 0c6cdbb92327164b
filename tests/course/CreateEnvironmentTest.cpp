/*
 * Lays out courses from segment templates with known end offsets, so that each expected position
 * is a plain running sum of spline ends. The fixture prepares three segments and a final one; a
 * test chooses the template list and the quantity, calls PlaceTemplates and reads
 * instantiatedTemplates, where the final clone follows the repeated ones. That list grows with
 * each call until DeleteAll empties it, so tests that place several times clear it in between. The
 * last test is separate and checks that UnparentOnAwake detaches an object without moving it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRig.h"
#include "course/CreateEnvironment.h"
#include "course/UnparentOnAwake.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

using testing::AddAuthored;
using testing::ExpectNear;

class CreateEnvironmentTest : public testing::GameTest {
protected:
    void SetUp() override {
        SceneObject& envObject = engine.CreateObject("Environment");
        envObject.Node().SetPosition({100.0f, 5.0f, 0.0f});  // placing starts at the world origin anyway
        env = &envObject.AddComponent<CreateEnvironment>();
        a = &Segment("A", {0.0f, 0.0f, 10.0f});
        b = &Segment("B", {0.0f, -5.0f, 20.0f});
        c = &Segment("C", {0.0f, 2.0f, 5.0f});
        env->finalTemplate = &Segment("Final", {0.0f, 0.0f, 30.0f});
    }

    /// A segment template whose spline runs from its origin to `end` (local).
    SceneObject& Segment(const char* name, Vec3 end) {
        SceneObject& o = engine.CreateObject(name);
        SplinePath& spline = AddAuthored<SplinePath>(o, "SplinePath");
        spline.SetPoint(0, SplinePoint{});
        SplinePoint last;
        last.position = end;
        spline.SetPoint(1, last);
        return o;
    }

    // Clones carry the name of their template, so the list of names shows both which template was
    // used and in what order.
    std::vector<std::string> PlacedNames() const {
        std::vector<std::string> names;
        for (const auto& clone : env->instantiatedTemplates) names.push_back(clone->name);
        return names;
    }

    CreateEnvironment* env = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* c = nullptr;
};

TEST_F(CreateEnvironmentTest, TemplatesRepeatCyclicallyAndEachSegmentStartsWhereTheLastEnds) {
    env->templates = {a, b, c};
    env->quantity = 4;
    env->PlaceTemplates();

    EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"A", "B", "C", "A", "Final"}));
    // Each start is the previous start plus the previous segment's end: A adds z 10, B adds y -5
    // and z 20 to reach (0, -5, 30), C adds y 2 and z 5 to reach (0, -3, 35), and the second A
    // leads to z 45 for the final segment.
    const Vec3 starts[] = {{0.0f, 0.0f, 0.0f},
                           {0.0f, 0.0f, 10.0f},
                           {0.0f, -5.0f, 30.0f},
                           {0.0f, -3.0f, 35.0f},
                           {0.0f, -3.0f, 45.0f}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const SceneObject& clone = *env->instantiatedTemplates[i];
        ExpectNear(clone.Node().Position(), starts[i]);
        EXPECT_EQ(clone.Parent(), &env->Owner());
        EXPECT_TRUE(clone.ActiveSelf());
    }
    for (SceneObject* t : {a, b, c}) EXPECT_FALSE(t->ActiveSelf());
}

TEST_F(CreateEnvironmentTest, PlacingTwiceStacksASecondCourseAndOneDeleteAllRemovesBoth) {
    env->templates = {a, b};
    env->quantity = 3;
    env->PlaceTemplates();
    env->PlaceTemplates();
    ASSERT_EQ(env->instantiatedTemplates.size(), 8u);
    // Each call places 3 repeated segments and 1 final one. The second call starts from the origin
    // again instead of going on from the first course's end, so clone i and clone i + 4 coincide.
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(env->instantiatedTemplates[i]->Node().Position(),
                   env->instantiatedTemplates[i + 4]->Node().Position());

    // DeleteAll empties the component's own list, so the references are copied first to ask
    // afterwards whether the objects still exist.
    const std::vector<Ref<SceneObject>> placed = env->instantiatedTemplates;
    env->DeleteAll();
    EXPECT_TRUE(env->instantiatedTemplates.empty());
    for (const auto& clone : placed) EXPECT_FALSE(clone.Alive());  // gone at once, not at the frame's end
    EXPECT_EQ(env->Owner().Children().size(), 0u);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(CreateEnvironmentTest, ASplineEndingAtItsOriginStacksTheNextSegmentOnIt) {
    SceneObject& loop = Segment("Loop", {});
    env->templates = {&loop};
    env->quantity = 2;
    env->PlaceTemplates();
    ASSERT_EQ(env->instantiatedTemplates.size(), 3u);
    for (const auto& clone : env->instantiatedTemplates) ExpectNear(clone->Node().Position(), Vec3::Zero());
}

TEST_F(CreateEnvironmentTest, FailuresStopWhereTheyOccur) {
    env->quantity = 0;  // no repeated segment: only the final one, at the origin
    env->PlaceTemplates();
    ASSERT_EQ(PlacedNames(), (std::vector<std::string>{"Final"}));
    ExpectNear(env->instantiatedTemplates[0]->Node().Position(), Vec3::Zero());
    env->DeleteAll();

    env->quantity = 2;  // no templates: nothing is placed
    EXPECT_THROW(env->PlaceTemplates(), IndexOutOfRange);
    EXPECT_TRUE(env->instantiatedTemplates.empty());

    SceneObject& bare = engine.CreateObject("Bare");  // no spline: fails right after its clone
    // The quantity is still 2 from above, so each template is used once: A succeeds, then Bare is
    // cloned before its missing spline is noticed. Both clones stay listed, which is why DeleteAll
    // has to run before the next case.
    env->templates = {a, &bare};
    EXPECT_THROW(env->PlaceTemplates(), NullReference);
    EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"A", "Bare"}));
    EXPECT_TRUE(a->ActiveSelf());
    env->DeleteAll();

    env->templates = {a};  // no final template: the repeated segments stay, the templates stay shown
    env->finalTemplate.Reset();
    EXPECT_THROW(env->PlaceTemplates(), NullReference);
    EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(CreateEnvironmentTest, UnparentOnAwakeMovesItsObjectToTheRootKeepingItsPose) {
    SceneObject& holder = engine.CreateObject("Holder");
    holder.Node().SetPosition({1.0f, 2.0f, 3.0f});
    holder.Node().SetRotation(Quat::Euler(0.0f, 45.0f, 0.0f));
    SceneObject& child = engine.CreateObject("Loose", &holder.Node());
    child.Node().SetLocalPosition({0.0f, 0.0f, 4.0f});
    // Read while the child still hangs under the turned holder: 4 units along z at 45 degrees give
    // about (3.83, 2, 5.83). Keeping the local position instead of the world one would put the
    // child at (0, 0, 4).
    const Vec3 world = child.Node().Position();
    child.AddComponent<UnparentOnAwake>();
    Frames(1);
    EXPECT_EQ(child.Parent(), nullptr);
    ExpectNear(child.Node().Position(), world);
    // Moving the former parent shows that no link is left; a child still attached would follow it.
    holder.Node().SetPosition({50.0f, 0.0f, 0.0f});
    ExpectNear(child.Node().Position(), world);
}

}  // namespace
}  // namespace sleigh
