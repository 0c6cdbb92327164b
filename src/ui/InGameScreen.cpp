#include "ui/InGameScreen.h"

#include "platform/content/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

Ref<InGameScreen> InGameScreen::instance;

void InGameScreen::Created() { instance = this; }

void InGameScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("levelText", &InGameScreen::levelText);
}

}  // namespace sleigh
