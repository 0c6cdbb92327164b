/*
 * Publishes the failed screen in a static reference and plays the "Lose" sound once the base Show
 * has run.
 */
#include "ui/FailedScreen.h"

#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"

namespace sleigh {

Ref<FailedScreen> FailedScreen::instance;

void FailedScreen::Created() { instance = this; }

void FailedScreen::Show() {
    UiWindow::Show();
    Engine::Current().Audio().Play("Lose");
}

void FailedScreen::Describe(TypeBuilder& t) { UiWindow::Describe(t); }

}  // namespace sleigh
