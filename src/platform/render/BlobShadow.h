#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A soft dark blob on the ground straight below the object's node, so a player sees how high it is.
/// The renderer finds the ground with a ray down against the static solid bodies; the blob fades out
/// and widens as the object rises, and is not drawn beyond `reach`. Nothing of it is simulated.
class BlobShadow : public Behaviour {
public:
    float radius = 1.0f;   ///< world units, on the ground under the object
    float opacity = 0.5f;  ///< 0..1, when the object touches the ground
    float reach = 14.0f;   ///< world units below the node the ground is looked for

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
