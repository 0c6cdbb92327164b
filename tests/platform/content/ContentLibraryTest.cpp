/*
 * Checks how authored JSON becomes live objects and back: scenes and templates are written to a
 * temporary folder, loaded through an engine, and compared field by field. A small component with
 * a field of each tested kind is registered with each engine that loads it, since content names
 * component types by their registered name. Other tests clone and rewrite scenes, feed in broken
 * text and compare the error message, or follow scene loads and unloads across frames. The last
 * ones read scenes ahead on a worker thread and expect the same outcome as a plain load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"

namespace sleigh {
namespace {

// A record held in a list of the component below. Its keys are those described here, and a key
// left out keeps the member's default.
struct Config {
    Rgba color;
    int number = 0;
    float scale = 1.0f;
    static void DescribeRecord(RecordBuilder<Config>& r) {
        r.Add("color", &Config::color).Add("number", &Config::number).Add("scale", &Config::scale);
    }
};

// Carries one field of each kind the tests author: numbers, text, a vector, references to a
// component and to a node, a list of records and a call. The defaults differ from the authored
// values, so a test can tell a filled field from an untouched one.
class Widget : public Behaviour {
public:
    int count = 10;
    float speed = 5.0f;
    std::string label;
    Vec3 offset;
    Ref<Widget> partner;
    Ref<SceneNode> target;
    std::vector<Config> configs;
    AuthoredCall onClick;
    // Not described as a field, so content has no key for it; it only shows which calls of Add
    // arrived and with what sum.
    int added = 0;
    void Add(int value) { added += value; }
    // Ties the names used in content to the members. A key that is not listed here ends the load
    // as an unknown field, as the misspelt "cout" shows below.
    static void Describe(TypeBuilder& t) {
        t.Field("count", &Widget::count)
            .Field("speed", &Widget::speed)
            .Field("label", &Widget::label)
            .Field("offset", &Widget::offset)
            .Field("partner", &Widget::partner)
            .Field("target", &Widget::target)
            .Field("configs", &Widget::configs)
            .Field("onClick", &Widget::onClick)
            .Operation("Add", &Widget::Add);
    }
};

// Gives each test an empty content folder and a configuration pointing at it. A test adjusts the
// configuration, if it needs to, before it builds its engine from it.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run in parallel processes: each gets a folder of its own.
        dir =
            std::filesystem::temp_directory_path() /
            ("content-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run that was cut short may bear
        // the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        config.contentDir = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The path is relative to the content folder, and its directory must exist already: only
    // "scenes" is made for every test, and a stream that cannot open writes nothing and says
    // nothing. The temporary stream closes at the end of the statement, so the whole text is on
    // disk before an engine reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    // Builds the text in an engine of its own and returns the error's message, or an empty string
    // when it loads. The name passed is only the label errors carry; no such file is written.
    std::string LoadError(const std::string& text) {
        Engine engine(config);
        engine.Registry().Add<Widget>("Widget");
        try {
            engine.Content().BuildFromText(text, "scenes/bad.json");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path dir;
    EngineConfig config;
};

// References are paths from a root object. The root names its child before the child appears in
// the text, so the reference can only be resolved once both exist. The child's component sets no
// fields and keeps its defaults.
const char* kScene = R"({"objects": [
  {"name": "Root", "position": [1, 2, 3], "components": [
     {"type": "Widget", "count": 3, "label": "x2", "partner": "Root/Child", "target": "Root/Child",
      "configs": [{"color": "#ff0000", "number": 2, "scale": 2}],
      "onClick": {"target": "Root/Child", "call": "Add", "args": [5]}}],
   "children": [{"name": "Child", "active": false, "components": [{"type": "Widget"}]}]}
]})";

TEST_F(ContentTest, SceneFilesFillFieldsAndResolveReferences) {
    Write("scenes/a.json", kScene);
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json"});
    Scene& scene = engine.LoadSceneNow(0);
    SceneObject& root = *scene.Roots()[0];
    Widget& w = *root.GetComponent<Widget>();
    EXPECT_EQ(w.count, 3);
    EXPECT_EQ(w.speed, 5.0f);  // constructor default kept
    EXPECT_EQ(w.label, "x2");
    EXPECT_EQ(root.Node().Position(), (Vec3{1, 2, 3}));
    SceneObject& child = *root.Children()[0];
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(w.partner.Get(), child.GetComponent<Widget>());
    // The same path gives the component for one field and the node for the other: the field's type
    // decides.
    EXPECT_EQ(w.target.Get(), &child.Node());
    ASSERT_EQ(w.configs.size(), 1u);
    // Six hex digits give red, green and blue; alpha comes out as 1.
    EXPECT_EQ(w.configs[0].color, (Rgba{1, 0, 0, 1}));
    // The call goes to the component on the child, so the sum is looked up there and not on the
    // root.
    w.onClick.Invoke();
    EXPECT_EQ(child.GetComponent<Widget>()->added, 5);
}

TEST_F(ContentTest, ClonesCopyLiveStateAndRemapInnerReferences) {
    Write("scenes/a.json", kScene);
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json"});
    SceneObject& root = *engine.LoadSceneNow(0).Roots()[0];
    // Changed after loading, so a copy made from the file instead of the live object would show 3.
    root.GetComponent<Widget>()->count = 42;
    SceneObject& outside = engine.CreateObject("Outside");
    outside.AddComponent<Widget>();
    SceneObject& copy = engine.Content().Clone(root, &outside.Node());
    Widget& cw = *copy.GetComponent<Widget>();
    EXPECT_EQ(cw.count, 42);
    // A reference to something inside the cloned tree must point at its counterpart in the copy;
    // the next check rules out that it still points at the original.
    EXPECT_EQ(cw.partner.Get(), copy.Children()[0]->GetComponent<Widget>());
    EXPECT_NE(cw.partner.Get(), root.Children()[0]->GetComponent<Widget>());
    EXPECT_EQ(copy.Parent(), &outside);
    // The authored position is kept relative to the new parent.
    EXPECT_EQ(copy.Node().LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(ContentTest, WrittenScenesLoadBackTheSame) {
    Write("scenes/a.json", kScene);
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json"});
    Scene& scene = engine.LoadSceneNow(0);
    const std::string text = engine.Content().WriteScene(scene);
    // The rebuilt objects are held by this list and stand beside the scene, so original and copy
    // exist at once and can be compared.
    auto again = engine.Content().BuildFromText(text, "rewritten");
    Widget& w = *again[0]->GetComponent<Widget>();
    EXPECT_EQ(w.count, 3);
    EXPECT_EQ(w.partner.Get(), again[0]->Children()[0]->GetComponent<Widget>());
    // Writing the untouched scene again must give the same text, so building the copy changed
    // nothing in it and the order of the output is stable.
    EXPECT_EQ(engine.Content().WriteScene(scene), text);
}

TEST_F(ContentTest, BadContentNamesFileObjectAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a part of the message: the file, then the object's path from its root,
    // then component and field. The numbers probe different stages: 1e999 is beyond a double and
    // fails while the text is parsed, whereas 1e300 is a good double that only fails when it meets
    // a float field. Likewise 18446744073709551615 parses as an unsigned 64-bit integer and is
    // refused by the 32-bit field.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/bad.json: A: unknown component \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Widget", "cout": 1}]}]}]})",
         "scenes/bad.json: A/B: Widget.cout: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 1.5}]}]})",
         "scenes/bad.json: A: Widget.count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "partner": "A/Missing"}]}]})",
         "scenes/bad.json: A: Widget.partner: reference \"A/Missing\" names no object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 99999999999}]}]})",
         "does not fit 32 bits"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "scenes/bad.json: A: unknown object key \"colour\""},
        {R"({"objects": [{"name": "A")", "scenes/bad.json: malformed JSON"},
        // Values the JSON library reads but a field cannot hold end the load, never the program.
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "scenes/bad.json: unreadable JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 18446744073709551615}]}]})",
         "scenes/bad.json: A: Widget.count: integer 18446744073709551615 does not fit 32 bits"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "speed": 1e300}]}]})",
         "scenes/bad.json: A: Widget.speed: number 1e+300 is beyond the range of a float"},
        {R"({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})",
         "scenes/bad.json: A: position: number -1e+300 is beyond the range of a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "partner": {"$live": "x"}}]}]})",
         "scenes/bad.json: A: Widget.partner: \"$live\" of a live reference must be a whole number, found "
         "\"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "partner": {"$live": 1, "$gen": -1}}]}]})",
         "scenes/bad.json: A: Widget.partner: \"$gen\" of a live reference must be a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget",
            "onClick": {"target": "A", "component": 5, "call": "Add"}}]}]})",
         "scenes/bad.json: A: Widget.onClick: \"component\" must be a type name, found 5"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

// Wraps the inner text in that many pairs of open and close: "[" , "1", "]" and 2 give "[[1]]". It
// loops rather than recurses, so the 100000 levels below cost the test no stack.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

TEST_F(ContentTest, DeepNestingIsAContentErrorNotAStackOverflow) {
    // Each level adds an object and a list, so the limit of 200 is passed after about a hundred of
    // them, long before the innermost object.
    const std::string deepChildren =
        R"({"objects": [)" + Nested(R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}", 100000) +
        "]}";
    EXPECT_NE(LoadError(deepChildren)
                  .find("scenes/bad.json: lists and objects nest deeper than 200 levels (line 1)"),
              std::string::npos);
    // Nests 2 + 70 * 2 + 1 = 143 deep as JSON, which stays below 200, so the text parses and it is
    // the separate limit on children that stops it.
    const std::string tooManyLevels =
        R"({"objects": [)" + Nested(R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}", 70) + "]}";
    const std::string error = LoadError(tooManyLevels);
    EXPECT_NE(error.find(": children nest deeper than 64 levels"), std::string::npos) << error;
    // One slash belongs to the file's name; the other 64 join the 65 names in the path of the
    // refused object.
    EXPECT_EQ(std::count(error.begin(), error.end(), '/'), 1 + 64)
        << "the file, then the object at the limit";
    // A deep value in a field is quoted short in the message instead of being written out whole.
    const std::string deepValue =
        R"({"objects": [{"name": "A", "components": [{"type": "Widget", "offset": )" +
        Nested("[", "1", "]", 150) + "}]}]}";
    // The value lies 5 + 150 = 155 levels deep, again within the JSON limit, so the error comes
    // from the field that wanted three numbers.
    EXPECT_NE(
        LoadError(deepValue).find("scenes/bad.json: A: Widget.offset: expected 3 numbers, found [[[[...]]]]"),
        std::string::npos)
        << LoadError(deepValue);
}

// Covers a template that places itself directly and a pair that place each other, a to b and back
// to a. Without the check, building either would not end.
TEST_F(ContentTest, TemplatesThatPlaceThemselvesAreContentErrors) {
    std::filesystem::create_directories(dir / "templates");
    Write("templates/self.json",
          R"({"object": {"name": "Self", "children": [{"template": "templates/self.json"}]}})");
    Write("templates/a.json", R"({"object": {"name": "A", "children": [{"template": "templates/b.json"}]}})");
    Write("templates/b.json", R"({"object": {"name": "B", "children": [{"template": "templates/a.json"}]}})");
    Engine engine(config);
    for (const char* name : {"templates/self.json", "templates/a.json"}) {
        const std::string scene = std::string(R"({"objects": [{"template": ")") + name + R"("}]})";
        // Both attempts use one engine, so a first failure must not leave behind a half-built
        // template that the second attempt would accept.
        for (int attempt = 0; attempt < 2; ++attempt) {  // reported again when named again
            try {
                engine.Content().BuildFromText(scene, "scenes/bad.json");
                // Reached only when nothing was thrown.
                ADD_FAILURE() << name << " loaded";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("the template places itself"), std::string::npos)
                    << e.what();
                // Searching backwards from position 0 can match only at the start, so the message
                // must begin with the scene that named the template.
                EXPECT_EQ(std::string(e.what()).rfind("scenes/bad.json: template ", 0), 0u) << e.what();
            }
        }
    }
}

TEST_F(ContentTest, SceneLoadsCompleteOnTheNextFrameAndUnloadsDestroy) {
    Write("scenes/a.json", kScene);
    Write("scenes/b.json", R"({"objects": [{"name": "Level"}]})");
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json", "scenes/b.json"});
    engine.LoadScene(0, LoadMode::Single);
    // The load is only queued: nothing is there until a frame has run.
    EXPECT_EQ(engine.FindScene(0), nullptr);
    engine.RunFrame(1.0 / 60);
    ASSERT_NE(engine.FindScene(0), nullptr);
    engine.LoadScene(1, LoadMode::Additive);
    engine.RunFrame(1.0 / 60);
    ASSERT_NE(engine.FindScene(1), nullptr);
    // A reference rather than a pointer, because it is asked again after the object is destroyed
    // and must then read as empty.
    Ref<SceneObject> level = engine.FindObject("Level");
    ASSERT_TRUE(level);
    engine.UnloadSceneAsync(1);
    engine.RunFrame(1.0 / 60);
    // Unloading the added scene destroys its objects and leaves the first scene standing.
    EXPECT_FALSE(level);
    EXPECT_EQ(engine.FindScene(1), nullptr);
    EXPECT_NE(engine.FindScene(0), nullptr);
}

// A scene made at run time loads from its file beside the build, afresh each time, and a broken one
// adds nothing and is kept as the failure.
TEST_F(ContentTest, SceneFilesOutsideTheBuildLoadAfreshAndFailCleanly) {
    Write("scenes/a.json", kScene);
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json"});
    // A full path, since this file is loaded by its own name and is not in the build list.
    const std::string made = (dir / "made.json").string();
    for (const char* name : {"First", "Second"}) {
        Write("made.json", std::string(R"({"objects": [{"name": ")") + name + R"("}]})");
        engine.LoadSceneFile(made, LoadMode::Additive);
        engine.RunFrame(1.0 / 60);
        ASSERT_NE(engine.FindScene(Engine::kOutsideBuild), nullptr) << name;
        EXPECT_NE(engine.FindObject(name), nullptr) << "the file as it is now, not a kept copy";
        // Unloaded before the next turn, so what is found under the shared outside-build index
        // then is the newly read scene.
        engine.UnloadSceneAsync(Engine::kOutsideBuild);
        engine.RunFrame(1.0 / 60);
        EXPECT_EQ(engine.FindScene(Engine::kOutsideBuild), nullptr);
    }
    // Cut off before the brackets close, so the load fails as malformed while the frame runs. The
    // failure is kept for asking instead of being thrown out of the frame.
    Write("made.json", R"({"objects": [{"name": "Half")");
    engine.LoadSceneFile(made, LoadMode::Additive);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(engine.FindScene(Engine::kOutsideBuild), nullptr);
    ASSERT_TRUE(engine.LastSceneLoadFailure());
    EXPECT_EQ(engine.LastSceneLoadFailure()->buildIndex, Engine::kOutsideBuild);
    EXPECT_NE(engine.LastSceneLoadFailure()->error.find("made.json"), std::string::npos);
}

TEST_F(ContentTest, TemplatesInstantiateAtAPoseAndUnderANode) {
    std::filesystem::create_directories(dir / "templates");
    Write("templates/t.json",
          R"({"object": {"name": "Gate", "components": [{"type": "Widget", "partner": "Gate/Panel"}],
        "children": [{"name": "Panel", "components": [{"type": "Widget", "count": 7}]}]}})");
    // The scene places the template under another name and sets one field of its component; what
    // it does not mention comes from the template.
    Write("scenes/a.json",
          R"({"objects": [{"template": "templates/t.json", "name": "Gate1", "position": [0, 0, 9],
        "components": [{"type": "Widget", "count": 2}]}]})");
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    engine.SetBuildList({"scenes/a.json"});
    SceneObject& g = *engine.LoadSceneNow(0).Roots()[0];
    EXPECT_EQ(g.name, "Gate1");
    EXPECT_EQ(g.GetComponent<Widget>()->count, 2);
    // The template's own path begins with "Gate", yet it resolves in an instance named "Gate1".
    // The 7 shows that the partner is the panel.
    EXPECT_EQ(g.GetComponent<Widget>()->partner->count, 7);
    ObjectTemplate t = engine.Content().Template("templates/t.json");
    SceneObject& placed = engine.Content().Instantiate(t, {5, 0, 0}, Quat::Identity());
    EXPECT_EQ(placed.Node().Position(), (Vec3{5, 0, 0}));
    // The partner must be the panel of this instance, not that of the one placed by the scene.
    EXPECT_EQ(placed.GetComponent<Widget>()->partner->Owner().Parent(), &placed);
}

TEST_F(ContentTest, TemplatesTellTheRotationTheyAreAuthoredWith) {
    std::filesystem::create_directories(dir / "templates");
    Write("templates/turned.json", R"({"object": {"name": "Gate", "rotation": [0, 90, 0]}})");
    Write("templates/plain.json", R"({"object": {"name": "Gate"}})");
    Engine engine(config);
    // A template that gives no rotation must answer with identity.
    const struct {
        const char* file;
        Quat expected;
    } cases[] = {{"templates/turned.json", Quat::Euler(0.0f, 90.0f, 0.0f)},
                 {"templates/plain.json", Quat::Identity()}};
    for (const auto& c : cases)
        EXPECT_EQ(engine.Content().Template(c.file).AuthoredRotation(), c.expected) << c.file;

    SceneObject& live = engine.CreateObject("Live");
    live.Node().SetLocalRotation(Quat::Euler(10.0f, 0.0f, 0.0f));
    // A template can also stand for a live object instead of a file; its rotation is then the one
    // the object has now. The template only points at the object, which belongs to the engine.
    ObjectTemplate fromScene;
    fromScene.live = &live;
    EXPECT_EQ(fromScene.AuthoredRotation(), Quat::Euler(10.0f, 0.0f, 0.0f));
}

TEST_F(ContentTest, AuthoredCallsReportBadArgumentsWithoutStopping) {
    Engine engine(config);
    engine.Registry().Add<Widget>("Widget");
    // The text loads although "x" does not suit Add: arguments are matched to the operation only
    // when the call is made.
    auto roots = engine.Content().BuildFromText(
        R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": {"target": "A", "call": "Add", "args": ["x"]}}]}]})",
        "t");
    // Building gives loose roots, so ownership of this one is moved into the active scene; the
    // list's entry is not used afterwards.
    SceneObject& a = engine.AdoptRoot(engine.ActiveScene(), std::move(roots[0]), true);
    LogCapture log;
    a.GetComponent<Widget>()->onClick.Invoke();
    EXPECT_TRUE(log.Contains("Add: argument 1 \"x\" is not an integer"));
    // An operation looked up by a name the type does not have is logged too, without throwing.
    engine.CallOperation(*a.GetComponent<Widget>(), "Missing");
    EXPECT_TRUE(log.Contains("has no operation Missing"));
}

// A scene read ahead on the worker is taken over by its load; a broken one, or one whose read was cut
// short by a shutdown, still fails at the load exactly as an unprefetched one does, naming its file, the
// object and the field.
TEST_F(ContentTest, PrefetchedScenesLoadAsReadOnesAndBrokenOnesFailTheSame) {
    struct Case {
        const char* name;
        std::string text;
        bool stopFirst;  // shut the worker down before it may have run
    };
    // The stopped case uses the good text, so a load must still succeed when its read ahead was
    // dropped.
    const Case cases[] = {
        {"good", kScene, false},
        {"good, worker stopped", kScene, true},
        {"not JSON", "{\"objects\": [", false},
        {"bad field", R"({"objects": [{"name": "Root", "components": [{"type": "Widget", "count": "x"}]}]})",
         false},
    };
    // Set before the engines are built, as each takes its threads from this configuration.
    config.threads = 2;  // a worker to read ahead on
    for (const Case& c : cases) {
        Write("scenes/a.json", c.text);
        // Each run builds a fresh engine, so the plain and the prefetched load share no content
        // already read. The result pairs the root's name or the error with the number of files the
        // load read.
        const auto load = [&](bool prefetch) {
            Engine engine(config);
            engine.Registry().Add<Widget>("Widget");
            engine.SetBuildList({"scenes/a.json"});
            ContentLibrary& content = engine.Content();
            if (prefetch) {
                engine.PrepareScene(0);
                if (c.stopFirst) content.StopPrefetch();
                // Waiting first lets the worker's own reads finish before the count is taken, so
                // the difference below belongs to the load alone.
                content.WaitForPrefetch();
            }
            const uint64_t readBefore = content.FilesRead();
            std::string outcome;
            try {
                outcome = "loaded " + engine.LoadSceneNow(0).Roots().front()->name;
            } catch (const ContentError& e) {
                outcome = e.what();
            }
            return std::make_pair(outcome, content.FilesRead() - readBefore);
        };
        const auto [plain, plainReads] = load(false);
        const auto [prefetched, prefetchedReads] = load(true);
        // The whole message is compared, so a failure met on the worker must read the same as one
        // met by the load.
        EXPECT_EQ(prefetched, plain) << c.name;
        // Compared as a string, since two equal literals need not share an address. Read counts
        // are checked for this case only: with a stopped worker the file may or may not have been
        // read in time.
        if (c.name == std::string("good")) {
            EXPECT_EQ(plain, "loaded Root");
            EXPECT_EQ(plainReads, 1u);
            EXPECT_EQ(prefetchedReads, 0u) << "the load parses nothing itself";
        } else if (!c.stopFirst) {
            EXPECT_NE(plain.find("scenes/a.json"), std::string::npos) << plain;
        }
    }
}

// Shutting down while the worker reads and builds ahead ends cleanly: queued work is dropped, the
// running job stops, nothing is left behind. The test asserts nothing itself: its checks are the
// sanitizers' (the asan preset), which fail it on a use after free, a leak or a thread left running
// into freed memory. In the plain build it only shows that the shutdown neither crashes nor hangs.
TEST_F(ContentTest, ShuttingDownWhilePrefetchingIsClean) {
    Write("scenes/a.json", kScene);
    config.threads = 2;
    // Repeated because each turn may catch the worker at a different point: waiting, reading or
    // building. The engine is destroyed at the end of each turn, and that is the shutdown under
    // test.
    for (int i = 0; i < 20; ++i) {
        Engine engine(config);
        engine.Registry().Add<Widget>("Widget");
        engine.SetBuildList({"scenes/a.json"});
        engine.PrepareScene(0);
        engine.PrepareScene(0);  // asked twice: read once
        // In odd turns this thread also asks for the file while the worker may be busy with it; in
        // even turns the shutdown follows at once.
        if (i % 2) engine.Content().File("scenes/a.json");
    }
}

}  // namespace
}  // namespace sleigh
