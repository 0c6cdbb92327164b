/*
 * Builds a course as a chain: each clone is placed, its spline's last point is read, and that
 * point becomes the position of the next clone. PlaceTemplates appends to the list of placed
 * clones and DeleteAll empties it, so placing twice without deleting keeps both courses. The
 * templates are visible while cloning runs and hidden once the course is complete.
 */
#include "course/CreateEnvironment.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {

void CreateEnvironment::SetTemplatesActive(bool active) {
    for (const auto& segment : templates) segment->SetActive(active);
}

SceneObject& CreateEnvironment::PlaceClone(const SceneObject& source, Vec3 worldPosition) {
    SceneObject& clone = Engine::Current().Content().Clone(source, &Node());
    // Recorded at once, so if a later segment throws, DeleteAll can still remove the clones placed
    // so far.
    instantiatedTemplates.emplace_back(clone);
    clone.Node().SetPosition(worldPosition);
    return clone;
}

void CreateEnvironment::PlaceTemplates() {
    SetTemplatesActive(true);
    // Also keeps the remainder below from dividing by zero. With quantity 0 an empty list is
    // accepted and only the final segment is placed.
    if (quantity > 0 && templates.empty())
        throw IndexOutOfRange(Owner().Path() + ": no segment templates to place");
    // Marks where this call's clones begin, so tracks of earlier ones are not rebuilt.
    const size_t firstClone = instantiatedTemplates.size();
    Vec3 p;
    for (int i = 0; i < quantity; ++i) {
        // Cycles through the templates: with 3 of them and quantity 5 the indices are 0, 1, 2, 0,
        // 1.
        const SceneObject& source = *templates[static_cast<size_t>(i) % templates.size()];
        SceneObject& clone = PlaceClone(source, p);
        const SplinePath* spline = clone.GetComponent<SplinePath>();
        if (!spline) throw NullReference("segment " + source.Path() + " has no SplinePath");
        p = spline->GetPoint(spline->PointCount() - 1).position;
    }
    // The final segment needs no SplinePath, since nothing is chained after it.
    PlaceClone(*finalTemplate, p);
    SetTemplatesActive(false);
    RebuildTracks(firstClone);
}

void CreateEnvironment::RebuildTracks(size_t firstClone) {
    for (size_t i = firstClone; i < instantiatedTemplates.size(); ++i) {
        SceneObject* clone = instantiatedTemplates[i].Get();
        if (!clone || !clone->ActiveInHierarchy()) continue;  // an inactive segment builds it when created
        SplinePath* spline = clone->GetComponent<SplinePath>();
        if (spline && spline->generateTrack) spline->RebuildTrack();
    }
}

void CreateEnvironment::DeleteAll() {
    SetTemplatesActive(true);
    Engine& engine = Engine::Current();
    // A clone that is already gone yields null and is skipped; its entry goes with the clear
    // below.
    for (const auto& clone : instantiatedTemplates)
        if (SceneObject* live = clone.Get()) engine.DestroyImmediate(*live);
    instantiatedTemplates.clear();
}

void CreateEnvironment::Describe(TypeBuilder& t) {
    t.Field("templates", &CreateEnvironment::templates)
        .Field("finalTemplate", &CreateEnvironment::finalTemplate)
        .Field("instantiatedTemplates", &CreateEnvironment::instantiatedTemplates)
        .Field("quantity", &CreateEnvironment::quantity, 0, kMaxQuantity)
        .Operation("PlaceTemplates", &CreateEnvironment::PlaceTemplates)
        .Operation("DeleteAll", &CreateEnvironment::DeleteAll);
}

}  // namespace sleigh
