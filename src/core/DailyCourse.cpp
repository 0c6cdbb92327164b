/*
 * Switches the menu between the current level and the course of the day. The choice lives in one
 * flag and one date: opening the course sets both once the source has delivered a scene file,
 * while leaving clears only the flag. Each change shows the menu again, and the menu's show
 * callback, registered on the first frame, brings the button up to date. The static queries work
 * through the live instance, or through the scene controller for what is actually loaded.
 */
#include "core/DailyCourse.h"

#include "core/DailyCourseSource.h"
#include "core/DailyDate.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/AlertPopup.h"
#include "ui/MenuScreen.h"

namespace sleigh {

Ref<DailyCourse> DailyCourse::instance;

void DailyCourse::Created() {
    instance = this;
    DailyCourseSource* source = Engine::Current().FindSystem<DailyCourseSource>();
    // A run started on the daily course is chosen here without the unlock check.
    if (!source || !source->StartsOnDailyCourse()) return;
    _date = source->Today();
    // The date names the course's keys and files: nothing but a date is taken.
    _chosen = DailyDate::Parse(_date).has_value();
}

void DailyCourse::FirstFrame() {
    if (MenuScreen::instance.Alive())
        MenuScreen::instance->onShow.Register(this, &DailyCourse::RefreshButton, "RefreshButton");
    RefreshButton();
}

void DailyCourse::Destroyed() {
    if (MenuScreen::instance.Alive())
        MenuScreen::instance->onShow.Unregister(this, &DailyCourse::RefreshButton);
}

bool DailyCourse::Unlocked(int unlockLevel) {
    // The stored counter, not a chosen level's overlay: the levels the player has won.
    const Preferences& prefs = Engine::Current().Prefs();
    // The counter starts at 0 and holds the levels won, so with an unlockLevel of 3 a stored 2
    // stays locked and a stored 3 unlocks. A missing key reads as 0.
    return prefs.GetStoredInt(LevelManager::Instance().persistentLevel.Key(), 0) >= unlockLevel;
}

void DailyCourse::Toggle() {
    if (_chosen)
        Leave();
    else
        Open();
}

bool DailyCourse::Open() {
    // A course already chosen passes even below the unlock level.
    if (!_chosen && !Unlocked(unlockLevel)) return false;
    DailyCourseSource* source = Engine::Current().FindSystem<DailyCourseSource>();
    if (!source) {
        Log::Warning("no daily course: this game was started without a maker of courses");
        AlertPopup::ShowMessage("NO DAILY COURSE TODAY");
        return false;
    }
    const std::string date = source->Today();
    std::string error;
    if (!DailyDate::Parse(date)) error = "\"" + date + "\" is not a date";
    // The file is requested before any member changes, so a failure leaves the earlier choice and
    // date as they were. A malformed date sets the error first and never reaches the source.
    if (!error.empty() || source->SceneFile(date, error).empty()) {
        Log::Warning("the daily course of " + date + " cannot be made: " + error);
        AlertPopup::ShowMessage("THE DAILY COURSE CANNOT BE MADE");
        return false;
    }
    _date = date;
    _chosen = true;
    UiWindow::Show<MenuScreen>();  // the menu names the course and loads it behind
    return true;
}

void DailyCourse::Leave() {
    if (!_chosen) return;
    // The date is kept, so Date() still names the course last chosen.
    _chosen = false;
    UiWindow::Show<MenuScreen>();
}

bool DailyCourse::Chosen() {
    const DailyCourse* daily = instance.Get();
    return daily && daily->_chosen;
}

bool DailyCourse::InPlay() {
    const SceneController* scenes = SceneController::instance.Get();
    return scenes && scenes->DailyLoaded();
}

std::string DailyCourse::Date() {
    const DailyCourse* daily = instance.Get();
    return daily ? daily->_date : std::string();
}

std::string DailyCourse::Title() { return "DAILY " + Date(); }

std::string DailyCourse::SceneFile(std::string& error) const {
    DailyCourseSource* source = Engine::Current().FindSystem<DailyCourseSource>();
    if (!source) {
        error = "this game was started without a maker of courses";
        return {};
    }
    return source->SceneFile(_date, error);
}

void DailyCourse::RefreshButton() {
    SceneObject* shown = button.Get();
    if (!shown) return;
    shown->SetActive(_chosen || Unlocked(unlockLevel));
    // The label names where a press leads: with the level number at 4 and the daily course chosen
    // it reads "LEVEL 5".
    if (TextLabel* label = buttonLabel.Get())
        label->SetText(_chosen ? "LEVEL " + LevelManager::Instance().GetLevelText() : "DAILY");
}

void DailyCourse::Describe(TypeBuilder& t) {
    t.Field("button", &DailyCourse::button)
        .Field("buttonLabel", &DailyCourse::buttonLabel)
        .Field("unlockLevel", &DailyCourse::unlockLevel)
        .Operation("Toggle", &DailyCourse::Toggle)
        .Operation("Leave", &DailyCourse::Leave);
}

}  // namespace sleigh
