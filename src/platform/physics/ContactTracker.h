#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/ContactEvent.h"

class btDispatcher;
class btPersistentManifold;

namespace sleigh {

/// What the contact tracker reads from the user pointer of a Bullet collision object.
struct BodyTag {
    BodyId id = kNoBody;
    uint64_t user = 0;
    bool trigger = false;
};

/// Turns the contact manifolds left by a step into begin, end and trigger events by diffing the set of
/// touching pairs against the previous step's. A pair starts touching when a point is closer than
/// kBeginSeparation and keeps touching while one is closer than kKeepSeparation, so a resting or sliding
/// contact whose depth wobbles around zero does not flicker between began and ended.
class ContactTracker {
public:
    static constexpr float kBeginSeparation = 0.0f;  ///< metres
    static constexpr float kKeepSeparation = 0.01f;  ///< metres

    ContactTracker();

    /// Appends the events of the step just taken, ordered by body pair (lower id first, then higher).
    void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    /// The body has left the world: its touches end at the next Update, with no event addressed to it.
    void Forget(BodyId id);

private:
    struct Pair {
        BodyId a = kNoBody, b = kNoBody;  // a < b
        uint64_t userA = 0, userB = 0;
        bool triggerA = false, triggerB = false;
        bool goneA = false, goneB = false;
        float separation = 0.0f;  // the smallest of the pair, metres
        uint8_t pointCount = 0;
        ContactPoint points[4];  // normals point from b toward a
        uint64_t Key() const { return (uint64_t(a) << 32) | b; }
    };

    void Collect(btDispatcher& dispatcher);
    void CollectManifold(const btPersistentManifold& manifold);
    void MergeDuplicates();
    void Diff(std::vector<ContactEvent>& events);
    static void AddPoints(Pair& into, const Pair& from);
    static void EmitBegan(const Pair& pair, std::vector<ContactEvent>& events);
    static void EmitEnded(const Pair& pair, std::vector<ContactEvent>& events);

    std::vector<Pair> _candidates;  // this step, from the manifolds
    std::vector<Pair> _touching;    // touching after the last Update
    std::vector<Pair> _next;        // scratch for the new touching set
};

}  // namespace sleigh
