#pragma once
#include <concepts>
#include <cstddef>
#include <string>
#include <typeinfo>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"

namespace sleigh {

class SceneNode;
ObjectIdentity IdentityOf(const SceneNode& node);
inline ObjectIdentity IdentityOf(const Object& object) { return object.Identity(); }
std::string DescribeType(const std::type_info& type);

/// A weak handle to a scene object, a behaviour or a node. A destroyed target counts as empty;
/// dereferencing an empty handle throws NullReference, which the engine logs at the hook boundary.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _identity = IdentityOf(*target);
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : _target(other.Get()) {
        if (_target) _identity = IdentityOf(*_target);
    }

    bool Alive() const { return _target != nullptr && _identity.Alive(); }
    explicit operator bool() const { return Alive(); }
    /// The target, or null when empty or destroyed.
    T* Get() const { return Alive() ? _target : nullptr; }

    T& operator*() const { return Require(); }
    T* operator->() const { return &Require(); }
    T& Require() const {
        if (!Alive()) throw NullReference(std::string("empty ") + DescribeType(typeid(T)) + " reference");
        return *_target;
    }
    void Reset() { *this = Ref(); }

    /// Same target (two empty handles are equal).
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    ObjectIdentity _identity;
};

}  // namespace sleigh
