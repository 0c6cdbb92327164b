/*
 * Starts the engine's analytics SDK on the component's first frame and describes no fields.
 */
#include "services/GAInit.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace sleigh {

void GAInit::FirstFrame() { Engine::Current().Analytics().Initialize(); }

void GAInit::Describe(TypeBuilder&) {}

}  // namespace sleigh
