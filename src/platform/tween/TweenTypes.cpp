/*
 * Registers TweenPlayer with the type registry under the name "TweenPlayer".
 */
#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"

namespace sleigh {

void RegisterTweenTypes(TypeRegistry& registry) { registry.Add<TweenPlayer>("TweenPlayer"); }

}  // namespace sleigh
