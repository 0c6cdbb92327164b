/*
 * Adds the mesh, sprite and particle components, the animator and the spline path to the caller's
 * registry, each under a content name.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePointCodec.h"

namespace sleigh {

void RegisterRenderTypes(TypeRegistry& registry) {
    // StaticBatch writes this same name as the "type" of its merged renderers, so change both
    // together.
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<ParticleEffect>("ParticleEffect");
    registry.Add<Animator>("Animator");
    registry.Add<SplinePath>("SplinePath");
}

}  // namespace sleigh
