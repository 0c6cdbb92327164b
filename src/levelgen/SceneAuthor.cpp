#include "levelgen/SceneAuthor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "course/MultiplierObject.h"
#include "game/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace sleigh {

namespace fs = std::filesystem;

namespace {

constexpr float kSameRow = 1.0f;  ///< metres of z within which two gates stand in one row

/// The first behaviour of the object that offers `command`, or null.
Behaviour* FindOperationHolder(const SceneObject& object, const std::string& command) {
    for (const auto& b : object.Behaviours())
        if (b->Type() && b->Type()->FindOperation(command)) return b.get();
    return nullptr;
}

std::vector<std::unique_ptr<SceneObject>> BuildRoots(Engine& engine, const std::string& sceneFile,
                                                     const fs::path& target) {
    if (fs::path(sceneFile).is_absolute())
        return engine.Content().BuildFromText(TextFile::ReadText(target, ContentLimits::kMaxFileBytes),
                                              target.string());
    return engine.Content().BuildScene(sceneFile);
}

std::string RunCommand(Engine& engine, const std::string& sceneFile, const SceneAuthor::Command& command) {
    const auto& [objectPath, operation] = command;
    SceneObject* object = engine.FindObject(objectPath);
    if (!object) throw std::runtime_error("no object " + objectPath + " in " + sceneFile);
    Behaviour* holder = FindOperationHolder(*object, operation);
    if (!holder) throw std::runtime_error("no component of " + objectPath + " has an operation " + operation);
    const std::string what = holder->LogName() + "." + operation;
    LogCapture log;  // an error the engine caught and logged inside the command fails it too
    try {
        engine.Registry().Call(*holder, operation, nullptr);
    } catch (const std::exception& e) {
        throw std::runtime_error(what + " failed: " + e.what());
    }
    if (log.ErrorCount() > 0) throw std::runtime_error(what + " failed: " + log.Text());
    return what;
}

/// The gates on objects that are active with all their parents, as the level will show them (the scene
/// is not awakened, so the engine's own search for active objects finds nothing in it).
void CollectGates(const SceneObject& object, std::vector<MultiplierObject*>& out) {
    if (!object.ActiveSelf()) return;
    if (auto* gate = object.GetComponent<MultiplierObject>()) out.push_back(gate);
    for (const auto& child : object.Children()) CollectGates(*child, out);
}

/// Gates closer than the spacing along the course overlap on screen: the first such pair is an error. A
/// choice row (two gates at one z, one high above the other) counts as one place.
void CheckGateSpacing(const Scene& scene) {
    std::vector<MultiplierObject*> gates;
    for (const auto& root : scene.Roots()) CollectGates(*root, gates);
    std::sort(gates.begin(), gates.end(), [](const MultiplierObject* a, const MultiplierObject* b) {
        return a->Node().Position().z < b->Node().Position().z;
    });
    const auto stacked = [&](size_t i) {
        const Vec3 a = gates[i - 1]->Node().Position(), b = gates[i]->Node().Position();
        return std::abs(b.z - a.z) < kSameRow && std::abs(b.y - a.y) >= SceneAuthor::kStackedApart;
    };
    for (size_t i = 1; i < gates.size(); ++i) {
        const float a = gates[i - 1]->Node().Position().z;
        const float b = gates[i]->Node().Position().z;
        // A row holds two gates at most: the one before a stacked pair must not be stacked itself.
        if (b - a >= SceneAuthor::kGateSpacing || (stacked(i) && (i < 2 || !stacked(i - 1)))) continue;
        char apart[32];
        std::snprintf(apart, sizeof apart, "%.1f", b - a);
        throw std::runtime_error("gates " + gates[i - 1]->Owner().Path() + " and " +
                                 gates[i]->Owner().Path() + " stand " + apart +
                                 " apart along the course; gates need at least " +
                                 std::to_string(static_cast<int>(SceneAuthor::kGateSpacing)) +
                                 ", or one above the other at least " +
                                 std::to_string(static_cast<int>(SceneAuthor::kStackedApart)) + " higher");
    }
}

std::string RunCommands(const fs::path& contentDir, const std::string& sceneFile, const fs::path& target,
                        const std::vector<SceneAuthor::Command>& commands) {
    EngineConfig config;
    config.contentDir = contentDir;
    Engine engine(config);
    RegisterGameTypes(engine.Registry());

    std::vector<std::unique_ptr<SceneObject>> roots = BuildRoots(engine, sceneFile, target);
    Scene& scene = engine.CreateScene(target.stem().string());
    // Not awakened: authoring runs no Created, Enabled or FirstFrame hook of the scene's objects.
    for (auto& root : roots) engine.AdoptRoot(scene, std::move(root), false);

    std::string done;
    for (const SceneAuthor::Command& command : commands) done = RunCommand(engine, sceneFile, command);
    CheckGateSpacing(scene);
    TextFile::WriteAtomically(target, engine.Content().WriteScene(scene));
    if (commands.size() != 1) done = std::to_string(commands.size()) + " commands";
    return done + " done; wrote " + target.string();
}

}  // namespace

AuthorResult SceneAuthor::Run(const fs::path& contentDir, const std::string& sceneFile,
                              const std::string& objectPath, const std::string& command) {
    return RunAll(contentDir, sceneFile, {{objectPath, command}});
}

AuthorResult SceneAuthor::RunAll(const fs::path& contentDir, const std::string& sceneFile,
                                 const std::vector<Command>& commands) {
    const fs::path target = fs::path(sceneFile).is_absolute() ? fs::path(sceneFile) : contentDir / sceneFile;
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) return {2, "scene file " + target.string() + " not found"};
    LogCapture quiet;  // the engine's start-up lines (audio, fonts) are not the tool's output
    try {
        return {0, RunCommands(contentDir, sceneFile, target, commands)};
    } catch (const std::exception& e) {
        return {2, e.what()};
    }
}

}  // namespace sleigh
