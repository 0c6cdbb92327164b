/*
 * Registers the blob's radius, opacity and reach with the TypeBuilder, each under its member's
 * name.
 */
#include "platform/render/BlobShadow.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void BlobShadow::Describe(TypeBuilder& t) {
    t.Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("reach", &BlobShadow::reach);
}

}  // namespace sleigh
