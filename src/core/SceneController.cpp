#include "core/SceneController.h"

#include <limits>

#include "core/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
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
    if (!failure || lastLoadedLevelIndex == -1 ||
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
    if (lastLoadedLevelIndex != -1 && !levelMissing)
        engine.UnloadSceneAsync(GetSceneIndexFromLevel(lastLoadedLevelIndex));
    levelMissing = false;
    // With the first level, every course template: a later level that is the first to name one then
    // reads no file in its load.
    if (lastLoadedLevelIndex == -1) engine.Content().LoadTemplates("templates");
    lastLoadedLevelIndex = LevelManager::Instance().Level();
    engine.LoadScene(GetSceneIndexFromLevel(lastLoadedLevelIndex), LoadMode::Additive);
    // A won level is followed by the next; a lost one is loaded again and is ready already.
    const int current = GetSceneIndexFromLevel(lastLoadedLevelIndex);
    const int next = lastLoadedLevelIndex < std::numeric_limits<int>::max()
                         ? GetSceneIndexFromLevel(lastLoadedLevelIndex + 1)
                         : current;
    engine.PrepareScene(next);
    // Only these two stay parsed, so the memory held does not grow with the levels played (a full
    // content check parses them all).
    for (int index = 1; index <= scenesInBuild; ++index)
        if (index != current && index != next) engine.ReleaseScene(index);
}

void SceneController::Describe(TypeBuilder& t) {
    t.Operation("LoadScene", &SceneController::LoadScene)
        .Operation("ReloadScene", &SceneController::ReloadScene);
}

}  // namespace sleigh
