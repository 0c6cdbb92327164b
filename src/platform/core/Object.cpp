#include "platform/core/Object.h"

#include <vector>

namespace sleigh {
namespace {

// Slot 0 is never handed out, so a default identity is always dead.
struct Slots {
    std::vector<uint32_t> generations{1};
    std::vector<uint32_t> free;
};

Slots& Table() {
    static Slots slots;
    return slots;
}

}  // namespace

bool ObjectIdentity::Alive() const {
    const Slots& t = Table();
    return index != 0 && index < t.generations.size() && t.generations[index] == generation;
}

Object::Object() {
    Slots& t = Table();
    if (!t.free.empty()) {
        _identity.index = t.free.back();
        t.free.pop_back();
    } else {
        _identity.index = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(1);
    }
    _identity.generation = t.generations[_identity.index];
}

Object::~Object() {
    Slots& t = Table();
    ++t.generations[_identity.index];
    t.free.push_back(_identity.index);
}

}  // namespace sleigh
