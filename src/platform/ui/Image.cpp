/*
 * Describes the picture's sprite, colour and raycast flag by name to the type builder.
 */
#include "platform/ui/Image.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void Image::Describe(TypeBuilder& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace sleigh
