/*
 * Compares the body pairs in contact after a step with those of the step before and reports the
 * changes as events. Update collects one candidate per manifold, sorts them by pair key, merges
 * those of the same pair, and then walks candidates and _touching side by side. That walk relies
 * on both lists being sorted and free of duplicates; the new touching set is built in key order,
 * so it is ready for the next step.
 */
#include "platform/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace sleigh {
namespace {

constexpr size_t kReservedPairs = 256;

Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Null when the object carries no tag; CollectManifold then skips the contact.
const BodyTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const BodyTag*>(object->getUserPointer()) : nullptr;
}

ContactEvent MakeEvent(ContactEventKind kind, BodyId self, uint64_t selfUser, BodyId other,
                       uint64_t otherUser) {
    ContactEvent e;
    e.kind = kind;
    e.self = self;
    e.other = other;
    e.selfUser = selfUser;
    e.otherUser = otherUser;
    return e;
}

}  // namespace

ContactTracker::ContactTracker() {
    _candidates.reserve(kReservedPairs);
    _touching.reserve(kReservedPairs);
    _next.reserve(kReservedPairs);
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events) {
    Collect(dispatcher);
    MergeDuplicates();
    Diff(events);
}

// Only flags the stored pairs. They stay in _touching so that the next Update can still tell the
// surviving body, using the saved owner handles.
void ContactTracker::Forget(BodyId id) {
    for (Pair& p : _touching) {
        p.goneA = p.goneA || p.a == id;
        p.goneB = p.goneB || p.b == id;
    }
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    _candidates.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold while the bounding boxes overlap, even with no contact points
        // in it.
        if (manifold->getNumContacts() > 0) CollectManifold(*manifold);
    }
    std::sort(_candidates.begin(), _candidates.end(),
              [](const Pair& l, const Pair& r) { return l.Key() < r.Key(); });
}

void ContactTracker::CollectManifold(const btPersistentManifold& manifold) {
    const BodyTag* t0 = TagOf(manifold.getBody0());
    const BodyTag* t1 = TagOf(manifold.getBody1());
    if (!t0 || !t1 || t0->id == t1->id) return;
    // Ordering by id gives a pair the same key whichever way round Bullet reports it. Bodies 7 and
    // 3 become a = 3 and b = 7, and the normal is negated if 3 was body1.
    const bool flip = t1->id < t0->id;  // Bullet's normal points from body1 toward body0
    const BodyTag& a = flip ? *t1 : *t0;
    const BodyTag& b = flip ? *t0 : *t1;
    Pair& p = _candidates.emplace_back();
    p.a = a.id;
    p.b = b.id;
    p.userA = a.user;
    p.userB = b.user;
    p.triggerA = a.trigger;
    p.triggerB = b.trigger;
    // Starting at the keep limit means a manifold with no closer point fails the strict comparison
    // in Diff and counts as not touching.
    p.separation = kKeepSeparation;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& pt = manifold.getContactPoint(j);
        const float distance = pt.getDistance();
        p.separation = std::min(p.separation, distance);
        if (distance >= kKeepSeparation || p.pointCount == 4) continue;
        const Vec3 normal = ToVec3(pt.m_normalWorldOnB);
        p.points[p.pointCount++] = {ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                    flip ? -normal : normal, distance};
    }
}

void ContactTracker::MergeDuplicates() {
    // Compound shapes give one manifold per child; a pair is one touch.
    size_t out = 0;
    for (size_t i = 0; i < _candidates.size(); ++i) {
        if (out > 0 && _candidates[out - 1].Key() == _candidates[i].Key()) {
            AddPoints(_candidates[out - 1], _candidates[i]);
        } else {
            // Compacts in place: out never passes i, so no unread candidate is overwritten.
            if (out != i) _candidates[out] = _candidates[i];
            ++out;
        }
    }
    _candidates.resize(out);
}

void ContactTracker::AddPoints(Pair& into, const Pair& from) {
    // The minimum covers both manifolds even when the four point slots are already full.
    into.separation = std::min(into.separation, from.separation);
    for (uint8_t k = 0; k < from.pointCount && into.pointCount < 4; ++k)
        into.points[into.pointCount++] = from.points[k];
}

void ContactTracker::Diff(std::vector<ContactEvent>& events) {
    _next.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < _touching.size() || j < _candidates.size()) {
        // The old pair has the smaller key or no candidates remain, so this step has no contact
        // for it and it has ended.
        if (j == _candidates.size() || (i < _touching.size() && _touching[i].Key() < _candidates[j].Key())) {
            EmitEnded(_touching[i++], events);
            continue;
        }
        const Pair& c = _candidates[j++];
        const bool was = i < _touching.size() && _touching[i].Key() == c.Key();
        // A gap of 0.005 m does not start a touch, but keeps an existing one going.
        const bool touching = c.separation < (was ? kKeepSeparation : kBeginSeparation);
        // Stores this step's copy, so points, owner handles and trigger flags stay current.
        if (touching) _next.push_back(c);
        if (touching && !was) EmitBegan(c, events);
        if (!touching && was) EmitEnded(_touching[i], events);
        if (was) ++i;
    }
    // Swapping keeps the capacity of both vectors for later steps.
    _touching.swap(_next);
}

void ContactTracker::EmitBegan(const Pair& p, std::vector<ContactEvent>& events) {
    // Two triggers report nothing to each other, though the pair is still tracked as touching.
    if (p.triggerA && p.triggerB) return;
    if (p.triggerA || p.triggerB) {
        const bool aIsTrigger = p.triggerA;
        events.push_back(MakeEvent(ContactEventKind::TriggerEntered, aIsTrigger ? p.a : p.b,
                                   aIsTrigger ? p.userA : p.userB, aIsTrigger ? p.b : p.a,
                                   aIsTrigger ? p.userB : p.userA));
        return;
    }
    ContactEvent& ea =
        events.emplace_back(MakeEvent(ContactEventKind::CollisionBegan, p.a, p.userA, p.b, p.userB));
    // Must be filled before the next emplace_back, which may reallocate the vector and leave ea
    // dangling.
    ea.pointCount = p.pointCount;
    std::copy(p.points, p.points + p.pointCount, ea.points);
    ContactEvent& eb =
        events.emplace_back(MakeEvent(ContactEventKind::CollisionBegan, p.b, p.userB, p.a, p.userA));
    eb.pointCount = p.pointCount;
    // The second body sees the same points with the normals reversed, so that they point toward
    // it.
    for (uint8_t k = 0; k < p.pointCount; ++k)
        eb.points[k] = {p.points[k].point, -p.points[k].normal, p.points[k].separation};
}

void ContactTracker::EmitEnded(const Pair& p, std::vector<ContactEvent>& events) {
    // Leaving a trigger produces no event; only entering one does.
    if (p.triggerA || p.triggerB) return;
    if (!p.goneA) events.push_back(MakeEvent(ContactEventKind::CollisionEnded, p.a, p.userA, p.b, p.userB));
    if (!p.goneB) events.push_back(MakeEvent(ContactEventKind::CollisionEnded, p.b, p.userB, p.a, p.userA));
}

}  // namespace sleigh
