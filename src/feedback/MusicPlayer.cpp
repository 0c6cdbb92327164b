/*
 * Turns screen changes into music requests to the audio service. The play-time controller's
 * callback and one direct call at the start both lead to OnScreenShown, which picks a loop by the
 * window's class or passes on to PlayLevelMusic. No current track is remembered here, so each
 * screen change makes its request afresh.
 */
#include "feedback/MusicPlayer.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "course/LevelTheme.h"
#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace sleigh {

void MusicPlayer::FirstFrame() {
    PlaytimeController* controller = PlaytimeController::instance.Get();
    if (!controller) return;
    controller->onScreenLoaded.Register(this, &MusicPlayer::OnScreenShown, "MusicPlayer.OnScreenShown");
    // The callback reports later changes only, so the screen already up is handled by hand.
    OnScreenShown(controller->currentScreen.Get());
}

void MusicPlayer::Destroyed() {
    if (PlaytimeController* controller = PlaytimeController::instance.Get())
        controller->onScreenLoaded.Unregister(this, &MusicPlayer::OnScreenShown);
}

void MusicPlayer::OnScreenShown(UiWindow* window) {
    if (!window) return;
    AudioService& audio = Engine::Current().Audio();
    if (dynamic_cast<MenuScreen*>(window)) {
        audio.PlayMusic(menuMusic);
    } else if (dynamic_cast<VictoryScreen*>(window) && !finishMusic.empty()) {
        audio.PlayMusic(finishMusic);
    } else {
        PlayLevelMusic();
    }
}

int MusicPlayer::ThemeOf(int level) const {
    // Guards the modulo below against an empty list; the 0 returned then is no valid index, so
    // callers must check the list first. With 3 levels per theme and 4 loops, level 13 gives group
    // 4, which wraps to loop 0.
    if (themeMusic.empty()) return 0;
    const int group = std::max(level, 0) / std::max(levelsPerTheme, 1);
    return group % static_cast<int>(themeMusic.size());
}

void MusicPlayer::PlayLevelMusic() {
    AudioService& audio = Engine::Current().Audio();
    if (const LevelTheme* theme = Engine::Current().FindFirstActive<LevelTheme>();
        theme && !theme->music.empty()) {
        audio.PlayMusic(theme->music, theme->musicLayer);
    } else if (!themeMusic.empty()) {
        const auto place = static_cast<size_t>(ThemeOf(LevelManager::Instance().Level()));
        // themeLayers may be shorter than themeMusic: a loop past its end plays without a layer.
        audio.PlayMusic(themeMusic[place], place < themeLayers.size() ? themeLayers[place] : std::string());
    } else {
        audio.PlayMusic(playMusic);
    }
}

void MusicPlayer::Describe(TypeBuilder& t) {
    t.Field("menuMusic", &MusicPlayer::menuMusic)
        .Field("playMusic", &MusicPlayer::playMusic)
        .Field("themeMusic", &MusicPlayer::themeMusic)
        .Field("themeLayers", &MusicPlayer::themeLayers)
        .Field("levelsPerTheme", &MusicPlayer::levelsPerTheme, 1, 100)
        .Field("finishMusic", &MusicPlayer::finishMusic);
}

}  // namespace sleigh
