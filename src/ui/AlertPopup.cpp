/*
 * Writes a message on the one live alert and then queues that alert through its base popup.
 */
#include "ui/AlertPopup.h"

#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

Ref<UiPopup> AlertPopup::instance;

void AlertPopup::Created() { instance = this; }

void AlertPopup::ShowMessage(const std::string& text) {
    if (!instance.Alive()) return;
    std::vector<TextLabel*> labels;
    instance->Owner().GetComponentsInChildren(labels, true);
    // Labels are matched by their object's name; when none is called "Message" the alert is still
    // queued, with its text unchanged.
    for (TextLabel* label : labels)
        if (label->Owner().name == "Message") label->SetText(text);
    instance->AddPopup();
}

void AlertPopup::Describe(TypeBuilder& t) { UiPopup::Describe(t); }

}  // namespace sleigh
