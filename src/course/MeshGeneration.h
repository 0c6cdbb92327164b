#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class SplinePath;
class TypeBuilder;

/// Types a course line in as numbers: each step advances along the spline's local z and changes height
/// along its local y. An authoring command; the running game never calls it.
class MeshGeneration : public Behaviour {
public:
    Ref<SplinePath> splinePath;  ///< the spline whose points Setup writes
    std::vector<Vec2> vectors;   ///< steps: x = advance along local z, y = change of height along local y

    /// Writes spline point i as the sum of steps 0..i; points beyond the steps stay as they were.
    void Setup();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
