/*
 * Registers the user-interface components by name. The name is a string of its own, so renaming a
 * class in C++ does not change it.
 */
#include "platform/content/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

void RegisterPlatformUiTypes(TypeRegistry& registry) {
    registry.Add<UiRect>("UiRect");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<TextLabel>("TextLabel");
    registry.Add<EventSystem>("EventSystem");
    // Camera is a render component, but its registration sits with the UI types.
    registry.Add<Camera>("Camera");
}

}  // namespace sleigh
