/*
 * Hands each new object an identity slot and retires it on destruction: a slot first held at
 * generation 1 is reused at generation 2, so old identities no longer match.
 */
#include "platform/core/Object.h"

namespace sleigh {

Object::Object() {
    ObjectSlots& t = ObjectSlots::Table();
    if (!t.free.empty()) {
        _identity.index = t.free.back();
        t.free.pop_back();
    } else {
        _identity.index = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(1);
        // Growth may move the vector's storage, which would leave Alive reading freed memory.
        ObjectSlots::liveGenerations = t.generations.data();
        ObjectSlots::liveCount = t.generations.size();
    }
    _identity.generation = t.generations[_identity.index];
}

Object::~Object() {
    ObjectSlots& t = ObjectSlots::Table();
    ++t.generations[_identity.index];
    t.free.push_back(_identity.index);
}

}  // namespace sleigh
