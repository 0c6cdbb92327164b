/*
 * Publishes the alert popup in a static reference and describes just the base popup's members.
 */
#include "ui/AlertPopup.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

Ref<UiPopup> AlertPopup::instance;

void AlertPopup::Created() { instance = this; }

void AlertPopup::Describe(TypeBuilder& t) { UiPopup::Describe(t); }

}  // namespace sleigh
