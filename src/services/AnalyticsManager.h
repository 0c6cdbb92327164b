#pragma once
#include "core/Manager.h"

namespace sleigh {

class TypeBuilder;

/// The one front the game reports level progression to (analytics, and the social event on a win).
class AnalyticsManager : public Manager<AnalyticsManager> {
public:
    void RegisterStart(int level);
    void RegisterFail(int level);
    /// The social level event with the current stored level, then the analytics Complete event.
    void RegisterCompletion(int level);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
