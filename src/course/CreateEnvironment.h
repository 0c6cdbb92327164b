#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class SceneObject;
class TypeBuilder;

/// Lays out a level's course by chaining clones of segment templates, each starting where the spline of
/// the one before ends, closed by a final segment. Authoring commands; the running game never calls them.
class CreateEnvironment : public Behaviour {
public:
    std::vector<Ref<SceneObject>> templates;              ///< segment templates, used cyclically
    Ref<SceneObject> finalTemplate;                       ///< the segment that closes the course
    std::vector<Ref<SceneObject>> instantiatedTemplates;  ///< every placed clone, in placing order
    /// Most segments content may ask for; each is a clone with a track mesh of its own.
    static constexpr int kMaxQuantity = 1000;

    int quantity = 10;  ///< segments placed before the final one

    /// Clones `quantity` segments and the final one as children of this node, chained from the world
    /// origin; then hides the templates and rebuilds the track of every placed clone that is live.
    void PlaceTemplates();
    /// Shows the templates again and destroys every placed clone at once.
    void DeleteAll();

    static void Describe(TypeBuilder& t);

private:
    SceneObject& PlaceClone(const SceneObject& source, Vec3 worldPosition);
    void SetTemplatesActive(bool active);
    void RebuildTracks(size_t firstClone);
};

}  // namespace sleigh
