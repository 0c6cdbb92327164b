#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Engine;
class TypeBuilder;

/// Keeps exactly one level scene loaded beside the main scene: each LoadScene unloads the level scene
/// loaded before and loads the current level's scene. Levels cycle through the level scenes. While the
/// daily course is chosen (DailyCourse), its scene takes the level's place.
class SceneController : public Behaviour {
public:
    static Ref<SceneController> instance;  ///< set in Created, never cleared

    /// Records the controller and listens for level scenes that fail to load.
    void Created() override;
    /// Stops listening: a reloaded main scene brings a controller of its own.
    void Destroyed() override;
    /// Counts the level scenes of the build.
    void FirstFrame() override;
    /// Build index of a level: level mod N + 1.
    int GetSceneIndexFromLevel(int levelIndex) const;
    /// Replaces the loaded level scene by the current level's scene (additive load, next frame), and
    /// starts preparing the next level's scene in the background, so that it loads without a hitch. The
    /// parsed files of the other level scenes are let go.
    void LoadScene();
    void ReloadScene() { LoadScene(); }

    /// The current level's scene failed to load: the player is told, and the menu loads it again instead
    /// of starting a run with no level.
    bool LevelMissing() const { return levelMissing; }
    /// The scene loaded last is the daily course's.
    bool DailyLoaded() const { return dailyLoaded; }

    int ScenesInBuild() const { return scenesInBuild; }
    int LastLoadedLevelIndex() const { return lastLoadedLevelIndex; }

    static void Describe(TypeBuilder& t);

private:
    void CountLevelScenes();
    void RequireLevelScenes() const;
    void OnSceneLoadFailed();
    /// Loads the chosen daily course in the level's place; false (the choice dropped, the player told)
    /// when its file cannot be made.
    bool LoadDailyCourse(Engine& engine);
    void ReleaseLevelScenesBut(Engine& engine, int current, int next) const;

    int scenesInBuild = 0;          ///< N, the number of level scenes
    int lastLoadedLevelIndex = -1;  ///< level whose scene was loaded last; -1 none yet
    bool levelMissing = false;      ///< the load of lastLoadedLevelIndex's scene failed
    bool dailyLoaded = false;       ///< the scene loaded last is the daily course's, not a level's
    bool templatesLoaded = false;
};

}  // namespace sleigh
