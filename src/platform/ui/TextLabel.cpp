/*
 * Registers a label's authored fields and its SetText operation by name, and decides whether it is
 * a world or a canvas label.
 */
#include "platform/ui/TextLabel.h"

#include "platform/content/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

// Looked up on each call rather than stored, so a UiRect added later changes the answer.
bool TextLabel::IsWorldSpace() const { return GetComponent<UiRect>() == nullptr; }

void TextLabel::Describe(TypeBuilder& t) {
    t.Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("faceCamera", &TextLabel::faceCamera)
        .Operation("SetText", &TextLabel::SetText);
}

}  // namespace sleigh
