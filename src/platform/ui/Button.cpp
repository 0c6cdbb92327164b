/*
 * Runs the click bindings with the button's owner; Click ignores interactable, which EventSystem
 * checks before calling it.
 */
#include "platform/ui/Button.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void Button::Click() { InvokeAll(onClick, &Owner()); }

void Button::Describe(TypeBuilder& t) {
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Operation("Click", &Button::Click);
}

}  // namespace sleigh
