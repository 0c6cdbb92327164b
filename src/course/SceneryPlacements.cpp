/*
 * Turns a flat list of floats into placed copies of one template. Created calls Place only when
 * the engine has a RenderExtractor.
 */
#include "course/SceneryPlacements.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {

void SceneryPlacements::Created() {
    if (Engine::Current().FindSystem<RenderExtractor>()) Place();
}

// Earlier copies are not removed, so a second call adds another set.
void SceneryPlacements::Place() {
    ContentLibrary& content = Engine::Current().Content();
    // With 12 numbers, copies start at 0 and 5 and the last two are left over.
    for (size_t i = 0; i + kStride <= placements.size(); i += kStride) {
        const float* p = &placements[i];
        SceneObject& copy = content.Instantiate(scenery, Node());
        copy.Node().SetLocalPosition({p[0], p[1], p[2]});
        copy.Node().SetLocalRotation(Quat::Euler(0.0f, p[3], 0.0f));
        copy.Node().SetLocalScale({p[4], p[4], p[4]});
    }
}

void SceneryPlacements::Describe(TypeBuilder& t) {
    t.Field("scenery", &SceneryPlacements::scenery).Field("placements", &SceneryPlacements::placements);
}

}  // namespace sleigh
