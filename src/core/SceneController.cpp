#include "core/SceneController.h"

#include <limits>

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "ui/AlertPopup.h"

namespace sleigh {

Ref<SceneController> SceneController::instance;

void SceneController::Created() {
    instance = this;
    Engine::Current().onSceneLoadFailed.Register(this, &SceneController::OnSceneLoadFailed,
                                                 "OnSceneLoadFailed");
}

void SceneController::Destroyed() {
    Engine::Current().onSceneLoadFailed.Unregister(this, &SceneController::OnSceneLoadFailed);
}

void SceneController::OnSceneLoadFailed() {
    const auto& failure = Engine::Current().LastSceneLoadFailure();
    if (failure && dailyLoaded && failure->buildIndex == Engine::kOutsideBuild) {
        // A tap on the menu loads it again, made afresh if its file was damaged.
        levelMissing = true;
        AlertPopup::ShowMessage("THE DAILY COURSE CANNOT BE LOADED");
        return;
    }
    if (!failure || dailyLoaded || lastLoadedLevelIndex == -1 ||
        failure->buildIndex != GetSceneIndexFromLevel(lastLoadedLevelIndex))
        return;
    // The stored level stays as it is: once the file is mended, the same level plays.
    levelMissing = true;
    AlertPopup::ShowMessage("LEVEL " + LevelManager::Instance().GetLevelText() + " CANNOT BE LOADED");
}

void SceneController::FirstFrame() { CountLevelScenes(); }

void SceneController::CountLevelScenes() { scenesInBuild = Engine::Current().SceneCountInBuild() - 1; }

void SceneController::RequireLevelScenes() const {
    if (scenesInBuild < 1) throw ContentError("the build list holds no level scene (index 1 and up)");
}

int SceneController::GetSceneIndexFromLevel(int levelIndex) const {
    RequireLevelScenes();
    // A floored remainder keeps a tampered negative level off the main scene's index 0.
    const int wrapped = ((levelIndex % scenesInBuild) + scenesInBuild) % scenesInBuild;
    return wrapped + 1;
}

void SceneController::LoadScene() {
    // The menu's first show may come before this controller's first frame.
    if (scenesInBuild < 1) CountLevelScenes();
    RequireLevelScenes();
    Engine& engine = Engine::Current();
    if (dailyLoaded && !levelMissing)
        engine.UnloadSceneAsync(Engine::kOutsideBuild);
    else if (!dailyLoaded && lastLoadedLevelIndex != -1 && !levelMissing)
        engine.UnloadSceneAsync(GetSceneIndexFromLevel(lastLoadedLevelIndex));
    levelMissing = false;
    dailyLoaded = false;
    // With the first level, every course template: a later level that is the first to name one then
    // reads no file in its load.
    if (!templatesLoaded) engine.Content().LoadTemplates("templates");
    templatesLoaded = true;
    if (DailyCourse::Chosen() && LoadDailyCourse(engine)) return;
    lastLoadedLevelIndex = LevelManager::Instance().Level();
    engine.LoadScene(GetSceneIndexFromLevel(lastLoadedLevelIndex), LoadMode::Additive);
    // A won level is followed by the next; a lost one is loaded again and is ready already.
    const int current = GetSceneIndexFromLevel(lastLoadedLevelIndex);
    const int next = lastLoadedLevelIndex < std::numeric_limits<int>::max()
                         ? GetSceneIndexFromLevel(lastLoadedLevelIndex + 1)
                         : current;
    engine.PrepareScene(next);
    ReleaseLevelScenesBut(engine, current, next);
}

bool SceneController::LoadDailyCourse(Engine& engine) {
    std::string error;
    const std::string file = DailyCourse::instance->SceneFile(error);
    if (file.empty()) {
        Log::Warning("the daily course of " + DailyCourse::Date() + " cannot be made: " + error);
        AlertPopup::ShowMessage("THE DAILY COURSE CANNOT BE MADE");
        DailyCourse::instance->Drop();  // the level plays instead
        return false;
    }
    engine.LoadSceneFile(file, LoadMode::Additive);
    dailyLoaded = true;
    // The level comes back after the daily course: its scene is made ready meanwhile.
    const int level = GetSceneIndexFromLevel(LevelManager::Instance().Level());
    engine.PrepareScene(level);
    ReleaseLevelScenesBut(engine, level, level);
    return true;
}

void SceneController::ReleaseLevelScenesBut(Engine& engine, int current, int next) const {
    // Only these stay parsed, so the memory held does not grow with the levels played (a full content
    // check parses them all).
    for (int index = 1; index <= scenesInBuild; ++index)
        if (index != current && index != next) engine.ReleaseScene(index);
}

void SceneController::Describe(TypeBuilder& t) {
    t.Operation("LoadScene", &SceneController::LoadScene)
        .Operation("ReloadScene", &SceneController::ReloadScene);
}

}  // namespace sleigh
