/*
 * Runs an Engine frame by frame and checks which hooks its behaviours get, in what order, and how
 * time, poses, destruction and saved preferences follow. The test behaviours append to the shared
 * gHooks log, which many tests clear after their set-up so that the next frame can be compared as
 * a whole. On active objects Created and Enabled run as soon as a component is added, while
 * FirstFrame, PhysicsStep and EveryFrame wait for RunFrame or RunFrames. The fixture gives each
 * test its own engine; the save test builds one with an injected clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace sleigh {
namespace {

std::vector<std::string> gHooks;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag = "R") : _tag(std::move(tag)) {}
    void Created() override { gHooks.push_back(_tag + ".Created"); }
    void Enabled() override { gHooks.push_back(_tag + ".Enabled"); }
    void FirstFrame() override { gHooks.push_back(_tag + ".FirstFrame"); }
    void EveryFrame() override {
        gHooks.push_back(_tag + ".EveryFrame");
        if (throwInEveryFrame) throw NullReference("test");
    }
    // Counted, not logged: the number of steps in a frame depends on its length, and logging them
    // would tie the expected hook lists to it.
    void PhysicsStep() override { ++steps; }
    void Destroyed() override { gHooks.push_back(_tag + ".Destroyed"); }
    bool throwInEveryFrame = false;
    int steps = 0;

private:
    std::string _tag;
};

class EngineTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new engine, for each test, but gHooks is global and
    // would still hold the previous test's entries without this clear.
    void SetUp() override { gHooks.clear(); }
    Engine engine;
};

TEST_F(EngineTest, HooksRunInOrderAndFirstFrameOnce) {
    SceneObject& o = engine.CreateObject("A");
    o.AddComponent<Recorder>();
    engine.RunFrames(2);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"R.Created", "R.Enabled", "R.FirstFrame", "R.EveryFrame",
                                                "R.EveryFrame"}));
}

TEST_F(EngineTest, InactiveObjectsGetNoHooksAndAreNotFound) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent.Node());
    child.AddComponent<Recorder>();
    parent.SetActive(false);
    // Drops the Created and Enabled that AddComponent caused. No frame has run yet, so FirstFrame
    // is still owed and comes after the reactivation below.
    gHooks.clear();
    engine.RunFrames(2);
    EXPECT_TRUE(gHooks.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(engine.FindFirstActive<Recorder>(), nullptr);
    std::vector<Recorder*> all;
    engine.FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);

    parent.SetActive(true);  // Enabled again, never a second Created
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"R.Enabled", "R.FirstFrame", "R.EveryFrame"}));
    EXPECT_NE(engine.FindFirstActive<Recorder>(), nullptr);
}

// Behaviours without an EveryFrame or PhysicsStep of their own leave the per-frame lists; the lists keep
// the order of the rest, and one that only starts keeps its FirstFrame however late it is activated.
class StartsOnly : public Behaviour {
public:
    void FirstFrame() override { gHooks.push_back("S.FirstFrame"); }
};

TEST_F(EngineTest, BehavioursWithoutOwnHooksStillStartAndLeaveTheOthersInOrder) {
    SceneObject& first = engine.CreateObject("First");
    first.AddComponent<StartsOnly>();
    first.AddComponent<Recorder>("A");
    SceneObject& late = engine.CreateObject("Late");
    late.AddComponent<StartsOnly>();
    late.SetActive(false);
    engine.CreateObject("Second").AddComponent<Recorder>("B");
    engine.RunFrames(3, 1.0 / 50);
    gHooks.clear();
    engine.RunFrame(1.0 / 50);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"A.EveryFrame", "B.EveryFrame"}));
    EXPECT_EQ(first.GetComponent<Recorder>()->steps, 4);

    gHooks.clear();
    late.SetActive(true);
    engine.RunFrame(1.0 / 50);
    // Late stands after First in the hierarchy, yet its FirstFrame comes ahead of A.EveryFrame:
    // pending FirstFrame calls are made before the EveryFrame pass begins.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"S.FirstFrame", "A.EveryFrame", "B.EveryFrame"}));
}

TEST_F(EngineTest, TheBehaviourListIsRebuiltOnlyWhenTheHierarchyChanges) {
    SceneObject& first = engine.CreateObject("First");
    first.AddComponent<Recorder>("A");
    engine.RunFrames(2);
    const long settled = engine.HierarchyRebuilds();
    engine.RunFrames(30);
    EXPECT_EQ(engine.HierarchyRebuilds(), settled) << "steady frames reuse the list";

    // With no frame between them, the added object and the deactivated one are settled by a single
    // rebuild; the remaining frames of the five reuse its result.
    engine.CreateObject("Second").AddComponent<Recorder>("B");
    first.SetActive(false);
    engine.RunFrames(5);
    EXPECT_EQ(engine.HierarchyRebuilds(), settled + 1) << "changes between two frames make one rebuild";
    gHooks.clear();
    engine.RunFrames(1);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"B.EveryFrame"}));
}

// After steady frames, a change one behaviour makes during the pass is seen by the behaviours after it in
// the same pass: one woken again runs, one disabled does not.
class Switcher : public Behaviour {
public:
    void EveryFrame() override {
        gHooks.push_back("W.EveryFrame");
        if (!armed) return;
        armed = false;
        wake->SetActive(true);
        silence->SetEnabled(false);
    }
    bool armed = false;
    SceneObject* wake = nullptr;
    Behaviour* silence = nullptr;
};

TEST_F(EngineTest, AChangeDuringThePassReachesTheBehavioursAfterIt) {
    Switcher& switcher = engine.CreateObject("Switcher").AddComponent<Switcher>();
    SceneObject& sleeper = engine.CreateObject("Sleeper");
    sleeper.AddComponent<Recorder>("S");
    Recorder& silenced = engine.CreateObject("Silenced").AddComponent<Recorder>("X");
    engine.RunFrames(2);
    // S has had its FirstFrame in the two frames above, so waking it later gives Enabled and
    // EveryFrame but no second FirstFrame. The ten frames that follow are steady ones without it,
    // so the wake-up has to bring it into a pass already under way.
    sleeper.SetActive(false);
    engine.RunFrames(10);
    gHooks.clear();
    switcher.wake = &sleeper;
    switcher.silence = &silenced;
    switcher.armed = true;
    engine.RunFrame(1.0 / 60);
    // S.Enabled is logged from inside SetActive, in the middle of Switcher's own call. S then gets
    // its turn because it stands after Switcher, and X, disabled before its turn, is missing.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"W.EveryFrame", "S.Enabled", "S.EveryFrame"}));
    gHooks.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"W.EveryFrame", "S.EveryFrame"}));
}

// The same for the physics steps: after steady steps, one woken between frames or by a hook earlier in
// the step runs in that step, and one switched off does not.
class StepSwitcher : public Behaviour {
public:
    void PhysicsStep() override {
        if (!armed) return;
        armed = false;
        wake->SetActive(true);
        silence->SetEnabled(false);
    }
    bool armed = false;
    SceneObject* wake = nullptr;
    Behaviour* silence = nullptr;
};

TEST_F(EngineTest, PhysicsStepsFollowChangesBetweenAndDuringSteps) {
    StepSwitcher& switcher = engine.CreateObject("Switcher").AddComponent<StepSwitcher>();
    SceneObject& sleeper = engine.CreateObject("Sleeper");
    Recorder& woken = sleeper.AddComponent<Recorder>("S");
    Recorder& silenced = engine.CreateObject("Silenced").AddComponent<Recorder>("X");
    SceneObject& toggled = engine.CreateObject("Toggled");
    Recorder& paused = toggled.AddComponent<Recorder>("T");
    sleeper.SetActive(false);
    engine.RunFrames(5, 0.02);
    EXPECT_EQ(woken.steps, 0);
    toggled.SetActive(false);
    engine.RunFrames(5, 0.02);
    EXPECT_EQ(paused.steps, 5);
    toggled.SetActive(true);
    switcher.wake = &sleeper;
    switcher.silence = &silenced;
    switcher.armed = true;
    engine.RunFrame(0.02);
    EXPECT_EQ(paused.steps, 6);
    EXPECT_EQ(woken.steps, 1);
    // X stepped in the ten frames before and is disabled in the eleventh by Switcher, which stands
    // ahead of it, so it stays at 10. T missed five of those frames and goes from 5 to 6.
    EXPECT_EQ(silenced.steps, 10);
    engine.RunFrame(0.02);
    EXPECT_EQ(woken.steps, 2);
    EXPECT_EQ(silenced.steps, 10);
}

// Objects added one by one to a running scene (a growing herd) join the hook lists without a rebuild,
// in hierarchy order: after their own scene's objects and before those of a later scene.
TEST_F(EngineTest, AdoptedRootsJoinTheListsInHierarchyOrderWithoutARebuild) {
    Scene& first = engine.CreateScene("First");
    Scene& second = engine.CreateScene("Second");
    const auto add = [&](Scene& scene, const std::string& tag) {
        auto object = std::make_unique<SceneObject>(tag);
        object->AddComponent<Recorder>(tag);
        engine.AdoptRoot(scene, std::move(object), true);
    };
    add(first, "A");
    add(second, "B");
    engine.RunFrames(2);
    const long settled = engine.HierarchyRebuilds();
    gHooks.clear();
    add(first, "A2");
    add(second, "B2");
    add(first, "A3");
    // A is still the front root, as adopted objects join behind it. Its steps are measured across
    // the frame, not assumed, so B2 can be compared with whatever number the frame held.
    const Recorder& a = *first.Roots().front()->GetComponent<Recorder>();
    const int stepsBefore = a.steps;
    engine.RunFrame(1.0 / 50);
    // Created and Enabled follow the order of adoption, A2, B2, A3, since AdoptRoot runs them at
    // once. The frame's hooks follow the hierarchy instead, which puts A3 before B2, and the three
    // FirstFrame calls precede the first EveryFrame.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"A2.Created", "A2.Enabled", "B2.Created", "B2.Enabled",
                                                "A3.Created", "A3.Enabled", "A2.FirstFrame", "A3.FirstFrame",
                                                "B2.FirstFrame", "A.EveryFrame", "A2.EveryFrame",
                                                "A3.EveryFrame", "B.EveryFrame", "B2.EveryFrame"}));
    EXPECT_EQ(engine.HierarchyRebuilds(), settled);
    ASSERT_GT(a.steps, stepsBefore);
    EXPECT_EQ(second.Roots().back()->GetComponent<Recorder>()->steps, a.steps - stepsBefore)
        << "the new objects step from their first frame on";
}

TEST_F(EngineTest, CreatedWaitsForFirstActivation) {
    SceneObject& o = engine.CreateObject("A");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    EXPECT_TRUE(gHooks.empty());
    o.SetActive(true);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"R.Created", "R.Enabled"}));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesReferences) {
    SceneObject& o = engine.CreateObject("A");
    // Neither reference keeps its target alive: both go empty when the engine destroys it, and
    // dereferencing one then throws instead of reaching a dead object.
    Ref<Recorder> ref = o.AddComponent<Recorder>();
    Ref<SceneObject> objectRef = o;
    engine.Destroy(o);
    EXPECT_TRUE(ref.Alive());  // still there until the frame ends
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(ref.Alive());
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(gHooks.back(), "R.Destroyed");
    EXPECT_THROW(*ref, NullReference);
}

TEST_F(EngineTest, DelayedDestroyFollowsScaledTime) {
    Ref<SceneObject> o = engine.CreateObject("A");
    engine.Destroy(*o, 2.0f);
    engine.RunFrames(119, 1.0 / 60);  // 1.983 s
    EXPECT_TRUE(o.Alive());
    // 121 frames make 2.017 s, just past the delay; 120 would land on 2 s itself, where rounding
    // decides.
    engine.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(o.Alive());

    Ref<SceneObject> slow = engine.CreateObject("B");
    engine.Destroy(*slow, 1.0f);
    Time::SetScale(0.0f);
    engine.RunFrames(120, 1.0 / 60);
    EXPECT_TRUE(slow.Alive());
}

TEST_F(EngineTest, DestroyImmediateRemovesAtOnce) {
    Ref<SceneObject> o = engine.CreateObject("A");
    engine.DestroyImmediate(*o);
    EXPECT_FALSE(o.Alive());
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPose) {
    SceneObject& a = engine.CreateObject("A");
    a.Node().SetPosition({10, 0, 0});
    a.Node().SetRotation(Quat::Euler(0, 90, 0));
    a.Node().SetLocalScale({2, 2, 2});
    SceneObject& b = engine.CreateObject("B");
    b.Node().SetPosition({10, 0, 5});
    // The world pose is kept, so the local one has to change: 5 units away under a parent of scale
    // 2 becomes a local offset of length 2.5, and the local scale becomes 0.5. Detach does the
    // reverse, and LossyScale is still 1.
    b.Node().SetParent(&a.Node());
    EXPECT_NEAR(b.Node().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(b.Node().Position().x, 10.0f, 1e-4f);
    EXPECT_EQ(b.Parent(), &a);
    a.Node().SetPosition({0, 0, 0});  // the child follows
    EXPECT_NEAR(b.Node().Position().x, 0.0f, 1e-4f);
    b.Node().Detach();
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_NEAR(b.Node().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(b.Node().LossyScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.Node().Forward().x, 0.0f, 1e-4f);
}

// World poses are cached; a move of any ancestor, read or not in between, must reach every descendant,
// and so must a move between two parents that share the ancestor that moved last.
TEST_F(EngineTest, CachedWorldPosesFollowEveryAncestorMove) {
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& left = engine.CreateObject("Left", &root.Node());
    SceneObject& right = engine.CreateObject("Right", &root.Node());
    SceneObject& leaf = engine.CreateObject("Leaf", &left.Node());
    left.Node().SetLocalPosition({-1, 0, 0});
    right.Node().SetLocalPosition({1, 0, 0});
    leaf.Node().SetLocalPosition({0, 1, 0});
    EXPECT_NEAR(leaf.Node().Position().x, -1.0f, 1e-5f);

    root.Node().SetPosition({0, 0, 10});  // read after, then again after a second move
    EXPECT_NEAR(leaf.Node().Position().z, 10.0f, 1e-5f);
    // No pose is read between the turn and the move, so the next read must take in both: half a
    // turn takes the leaf's x from -1 to 1 and its forward to -z, and the move puts z at 20.
    root.Node().SetRotation(Quat::Euler(0, 180, 0));
    root.Node().SetPosition({0, 0, 20});
    EXPECT_NEAR(leaf.Node().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(leaf.Node().Position().z, 20.0f, 1e-5f);
    EXPECT_NEAR(leaf.Node().Forward().z, -1.0f, 1e-5f);

    // Passing false keeps the local pose instead of the world one: (1, 0, 0) for Right plus (0, 1,
    // 0) for Leaf, turned by the root's 180 degrees, gives x = -1 and y = 1. A cache that looked
    // only at the newest move among the ancestors would miss this change, as root moved last under
    // both parents.
    leaf.Node().SetParent(&right.Node(), false);  // same newest ancestor, other parent
    EXPECT_NEAR(leaf.Node().Position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(leaf.Node().Position().y, 1.0f, 1e-5f);

    const uint64_t before = leaf.Node().PoseVersion();
    left.Node().SetLocalPosition({-5, 0, 0});  // a former parent no longer moves it
    EXPECT_EQ(leaf.Node().PoseVersion(), before);
    EXPECT_NEAR(leaf.Node().Position().x, -1.0f, 1e-5f);
    // The root is still an ancestor, so this does raise the version, and the leaf's height of 1 is
    // doubled to 2.
    root.Node().SetLocalScale({2, 2, 2});
    EXPECT_GT(leaf.Node().PoseVersion(), before);
    EXPECT_NEAR(leaf.Node().Position().y, 2.0f, 1e-5f);
}

TEST_F(EngineTest, ErrorInAHookIsLoggedAndEndsOnlyThatCall) {
    LogCapture log;
    SceneObject& o = engine.CreateObject("Thrower");
    o.AddComponent<Recorder>("X").throwInEveryFrame = true;
    engine.CreateObject("Other").AddComponent<Recorder>("Y");
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(log.Contains("Thrower"));
    EXPECT_TRUE(log.Contains("EveryFrame"));
    // Other comes after Thrower in the pass, so Y.EveryFrame as the last entry shows that the pass
    // went on.
    EXPECT_EQ(gHooks.back(), "Y.EveryFrame");
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    Recorder& r = engine.CreateObject("A").AddComponent<Recorder>();
    engine.RunFrames(50, 0.02);  // one step per frame at 0.02 s
    EXPECT_EQ(r.steps, 50);
    Time::SetScale(0.0f);
    engine.RunFrames(10, 0.02);
    EXPECT_EQ(r.steps, 50);
    Time::SetScale(1.0f);
    // 0.1 s of scaled time holds five steps of 0.02 s, all run within this one frame, so 50
    // becomes 55.
    engine.RunFrame(0.1);  // five steps fit
    EXPECT_EQ(r.steps, 55);
}

TEST_F(EngineTest, ClocksTrackScaledAndUnscaledTime) {
    Time::SetScale(0.5f);
    engine.RunFrames(60, 1.0 / 60);
    // Sixty frames of 1/60 s are 1 s unscaled and, at scale 0.5, half a second scaled.
    EXPECT_NEAR(Time::SinceStart(), 0.5, 1e-6);
    EXPECT_NEAR(engine.time.unscaledTime, 1.0, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.5f / 60.0f, 1e-7);
    EXPECT_EQ(Time::FrameCount(), 60);
    engine.RunFrame(5.0);  // a long stall is capped for frame time, not for real time
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), TimeState::kMaxFrameSeconds);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 6.0, 1e-6);
}

TEST_F(EngineTest, KeptObjectsSurviveASingleLoad) {
    engine.SetBuildList({"scenes/main.json"});
    SceneObject& kept = engine.CreateObject("Kept");
    engine.KeepAcrossLoads(kept);
    EXPECT_EQ(kept.GetScene(), &engine.PersistentScene());
}

// The end of a frame writes changed preferences at most once per interval of the injected real clock;
// hiding the game (focus lost, minimised, paused) and quitting write them at once.
TEST(EngineSaveTest, FramesCoalesceSavesAndHidingOrQuittingWritesThem) {
    double now = 0.0;
    EngineConfig config;
    config.saveClock = [&now] { return now; };
    std::filesystem::path file;
    {
        Engine engine(config);
        file = engine.Prefs().File();
        const auto stored = [&] { return Preferences(file).GetInt("COINS", -1); };
        for (int coin = 1; coin <= 20; ++coin) {  // twenty coins in 0.3 s
            engine.Prefs().SetInt("COINS", coin);
            engine.RunFrame(1.0 / 60);
            now += 1.0 / 64;  // exact in binary: the interval ends on a frame
        }
        // Coin 1 is written at once at time 0. Coin 17 comes at 16/64 = 0.25 s, the end of the
        // interval, and is the second write; coins 18 to 20 fall inside the next interval, so the
        // file still holds 17.
        EXPECT_EQ(engine.Prefs().Writes(), 2);
        EXPECT_EQ(stored(), 17);
        engine.Prefs().SetInt("COINS", 21);
        engine.NotifyGameShown(false);
        EXPECT_EQ(stored(), 21);
        // Set with no frame or hiding after it, so it is the engine's destruction at the end of
        // this scope that writes 22.
        engine.Prefs().SetInt("COINS", 22);
        EXPECT_EQ(stored(), 21);
    }
    EXPECT_EQ(Preferences(file).GetInt("COINS"), 22);
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace sleigh
