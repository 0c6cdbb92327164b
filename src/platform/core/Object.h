#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sleigh {

/// The generation of every identity slot, and the slots free to take again. Slot 0 is never handed out,
/// so a default identity is always dead.
struct ObjectSlots {
    std::vector<uint32_t> generations{1};
    std::vector<uint32_t> free;

    static ObjectSlots& Table() {
        static ObjectSlots slots;
        return slots;
    }

    /// The generations as the liveness check reads them: plain constant-initialised globals, so the check
    /// costs no guard of a function-local static. Kept in step with `generations` by every change to it.
    static inline constinit const uint32_t* liveGenerations = nullptr;
    static inline constinit size_t liveCount = 0;
};

/// Identity of an engine object: a slot index and the generation the slot had when the object took it.
/// A destroyed object's slot moves to the next generation, so every identity taken before is dead.
struct ObjectIdentity {
    uint32_t index = 0;
    uint32_t generation = 0;

    /// Inline: the per-frame passes ask this of every behaviour they call.
    bool Alive() const {
        return index != 0 && index < ObjectSlots::liveCount &&
               ObjectSlots::liveGenerations[index] == generation;
    }
    bool operator==(const ObjectIdentity&) const = default;
};

/// Base of every engine object that references can point at (scene objects and behaviours).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectIdentity Identity() const { return _identity; }

private:
    ObjectIdentity _identity;
};

}  // namespace sleigh
