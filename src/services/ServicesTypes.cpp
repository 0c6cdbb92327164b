/*
 * Ties each service class to a text name in the registry it is handed.
 */
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GAInit.h"

namespace sleigh {

/// Registers the analytics, social-network and ad components.
void RegisterServicesTypes(TypeRegistry& registry) {
    // The name is a separate string, so renaming the class alone leaves it unchanged.
    registry.Add<AnalyticsManager>("AnalyticsManager");
    registry.Add<FacebookManager>("FacebookManager");
    registry.Add<GAInit>("GAInit");
    registry.Add<AdManager>("AdManager");
}

}  // namespace sleigh
