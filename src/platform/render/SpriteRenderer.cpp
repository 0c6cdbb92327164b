/*
 * Binds each content field name to the public member of the sprite component that holds it.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void SpriteRenderer::Describe(TypeBuilder& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
}

}  // namespace sleigh
