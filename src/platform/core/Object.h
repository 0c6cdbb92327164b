#pragma once
#include <cstdint>

namespace sleigh {

/// Identity of an engine object: a slot index and the generation the slot had when the object took it.
/// A destroyed object's slot moves to the next generation, so every identity taken before is dead.
struct ObjectIdentity {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool Alive() const;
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
