#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/FlowHarness.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "course/LevelTheme.h"
#include "feedback/MusicPlayer.h"
#include "levelgen/LevelManifest.h"
#include "levelgen/ThemeBook.h"
#include "platform/render/Atmosphere.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;
using testing::FlowHarness;

TEST(MusicPlayerTest, TheMenuARunAndTheFinishHaveTheirLoopsAndNoLoadRestartsThem) {
    FlowHarness game;
    PlaytimeController& flow = *PlaytimeController::instance;
    AudioService& audio = game.engine.Audio();
    EXPECT_EQ(audio.Music(), "MusicMenu");
    ASSERT_EQ(game.audio.Loops().size(), 1u);

    flow.StartGame();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay");
    EXPECT_TRUE(game.audio.IsLooping("MusicPlayDrive")) << "the first theme's layer starts with its music";
    flow.Victory();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicFinish") << "the finish changes the music";
    flow.LoadMenuWindow();  // loads the next level's scene
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicMenu");
    flow.StartGame();
    game.Frames(5);
    flow.Fail();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay") << "the failed page keeps the run's music";
    flow.LoadMenuWindow();  // loads the failed level again
    game.Frames(5);
    const size_t started = game.audio.Loops().size();
    // A fall off the course loads the main scene alone, which starts everything again.
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(120);
    EXPECT_EQ(audio.Music(), "MusicMenu");
    EXPECT_EQ(game.audio.Loops().size(), started) << "the menu's loop goes on through the load";
}

/// A colour as content writes it.
std::string Hex(const Rgba& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255.0f)),
                  static_cast<int>(std::lround(c.g * 255.0f)), static_cast<int>(std::lround(c.b * 255.0f)));
    return text;
}

// A run plays the music its level's scene names, and the level's light is its theme's: the theme comes
// from the level's recipe through its scene, not from its place in the play order.
TEST(MusicPlayerTest, ALevelsMusicAndLightComeFromItsScenesTheme) {
    const fs::path content = SLEIGH_CONTENT_DIR;
    const LevelManifest manifest = LevelManifest::Load(content / "levels/manifest.json");
    const ThemeBook themes = ThemeBook::Load(content / manifest.themes);
    struct Case {
        int level;             // counted from 0
        const char* override;  // a theme whose music the loaded scene is given instead, "" none, or null
    };
    const Case cases[] = {{0, nullptr},   {3, nullptr}, {6, nullptr}, {11, nullptr},
                          {0, "village"}, {8, "ice"},   {9, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1) +
                     (c.override ? std::string(" as ") + c.override : ""));
        FlowHarness game(false);
        LevelManager::Instance().persistentLevel.SetValue(c.level);
        game.engine.LoadScene(0, LoadMode::Single);
        game.Frames(3);
        const ThemeSpec* theme = themes.Find(manifest.levels.at(static_cast<size_t>(c.level)).recipe.theme);
        ASSERT_NE(theme, nullptr);
        LevelTheme* scene = game.engine.FindFirstActive<LevelTheme>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->theme, theme->name);
        std::vector<Atmosphere*> atmospheres;
        game.engine.FindAll(atmospheres, false);
        ASSERT_FALSE(atmospheres.empty());
        EXPECT_EQ(Hex(atmospheres.back()->skyTop),
                  nlohmann::json::parse(theme->atmosphere)["skyTop"].get<std::string>());
        if (c.override && !*c.override) {
            scene->music.clear();  // a scene that names no music plays the main scene's
            PlaytimeController::instance->StartGame();
            game.Frames(5);
            EXPECT_EQ(game.engine.Audio().Music(), "MusicPlay");
            continue;
        }
        if (c.override) {
            theme = themes.Find(c.override);
            scene->music = theme->music;
            scene->musicLayer = theme->musicLayer;
        }
        PlaytimeController::instance->StartGame();
        game.Frames(5);
        EXPECT_EQ(game.engine.Audio().Music(), theme->music);
        EXPECT_TRUE(game.audio.IsLooping(theme->musicLayer));
    }
}

}  // namespace
}  // namespace sleigh
