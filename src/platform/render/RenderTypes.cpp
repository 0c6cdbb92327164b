/*
 * Binds component type names to their C++ classes in the given registry, so content can ask for a
 * component by its string. The strings belong to the content format: StaticBatch writes
 * "MeshRenderer" as a component's type, so a renamed entry here would break such descriptions.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/GaitBob.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePointCodec.h"

namespace sleigh {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<ParticleEffect>("ParticleEffect");
    registry.Add<Animator>("Animator");
    registry.Add<Atmosphere>("Atmosphere");
    registry.Add<BlobShadow>("BlobShadow");
    registry.Add<GaitBob>("GaitBob");
    registry.Add<SplinePath>("SplinePath");
}

}  // namespace sleigh
