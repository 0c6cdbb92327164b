/*
 * Shows the overlay of a run and names on it the course being played.
 */
#include "ui/InGameScreen.h"

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

Ref<InGameScreen> InGameScreen::instance;

void InGameScreen::Created() { instance = this; }

void InGameScreen::Show() {
    UiWindow::Show();
    // The choice is made at each Show, and a daily course gets "DAILY" with no level number.
    if (TextLabel* label = levelText.Get())
        label->SetText(DailyCourse::InPlay() ? "DAILY" : "LEVEL " + LevelManager::Instance().GetLevelText());
}

void InGameScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("levelText", &InGameScreen::levelText);
}

}  // namespace sleigh
