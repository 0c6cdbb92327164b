#include "platform/core/ComponentType.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace sleigh {
namespace {

class Shape : public Behaviour {};
class Ball : public Shape {};
class Box : public Shape {};
/// An interface beside Behaviour: its part sits at an offset inside the object.
class Scored {
public:
    virtual ~Scored() = default;
    int points = 7;
};
class Coin : public Behaviour, public Scored {};

// Answers are remembered per class, so they must hold for bases, siblings and interfaces alike, and for
// every object of a class asked after the first.
TEST(ComponentTypeTest, LookUpsFindBasesInterfacesAndNothingElse) {
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    Box& box = a.AddComponent<Box>();
    Coin& coin = a.AddComponent<Coin>();
    SceneObject& b = engine.CreateObject("B");
    Ball& ball = b.AddComponent<Ball>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a.GetComponent<Shape>(), &box);
        EXPECT_EQ(a.GetComponent<Ball>(), nullptr);
        EXPECT_EQ(b.GetComponent<Shape>(), &ball);
        EXPECT_EQ(b.GetComponent<Box>(), nullptr);
        EXPECT_EQ(a.GetComponent<Coin>(), &coin);
        Scored* scored = a.GetComponent<Scored>();
        ASSERT_EQ(scored, static_cast<Scored*>(&coin));
        EXPECT_EQ(scored->points, 7);
        EXPECT_EQ(b.GetComponent<Scored>(), nullptr);
    }
    std::vector<Shape*> shapes;
    engine.FindAll(shapes, true);
    EXPECT_EQ(shapes, (std::vector<Shape*>{&box, &ball}));
    EXPECT_TRUE(ComponentType::Is<Shape>(&ball));
    EXPECT_FALSE(ComponentType::Is<Shape>(static_cast<const Behaviour*>(nullptr)));
    EXPECT_NE(ComponentType::IdOf(box), ComponentType::IdOf(ball));
    EXPECT_EQ(ComponentType::IdOf(ball), ComponentType::IdOf(engine.CreateObject("C").AddComponent<Ball>()));
}

}  // namespace
}  // namespace sleigh
