#include "feedback/MusicPlayer.h"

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

void MusicPlayer::PlayLevelMusic() {
    AudioService& audio = Engine::Current().Audio();
    const LevelTheme* theme = Engine::Current().FindFirstActive<LevelTheme>();
    if (!theme || theme->music.empty()) {
        audio.PlayMusic(playMusic);
        return;
    }
    audio.PlayMusic(theme->music, theme->musicLayer);
}

void MusicPlayer::Describe(TypeBuilder& t) {
    t.Field("menuMusic", &MusicPlayer::menuMusic)
        .Field("playMusic", &MusicPlayer::playMusic)
        .Field("finishMusic", &MusicPlayer::finishMusic);
}

}  // namespace sleigh
