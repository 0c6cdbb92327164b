/*
 * Detaches the object's node in FirstFrame and registers no fields or operations.
 */
#include "course/UnparentOnAwake.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

void UnparentOnAwake::FirstFrame() { Node().Detach(); }

void UnparentOnAwake::Describe(TypeBuilder&) {}

}  // namespace sleigh
