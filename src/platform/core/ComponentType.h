#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"

namespace sleigh {

/// "Is this behaviour a T?" without a dynamic_cast per question: every behaviour class gets a small id
/// the first time one of its objects is asked about, and each T keeps one answer per class id, found out
/// by a single dynamic_cast. Look-ups in per-frame paths then cost an index and a compare. Main thread only.
class ComponentType {
public:
    /// The behaviour as a T, or null.
    template <class T>
    static T* As(Behaviour* behaviour) {
        if (!behaviour || !Answer<std::remove_const_t<T>>(*behaviour)) return nullptr;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            return static_cast<T*>(behaviour);
        } else {
            return dynamic_cast<T*>(behaviour);  // an interface beside Behaviour: the cast finds its part
        }
    }
    template <class T>
    static const T* As(const Behaviour* behaviour) {
        return As<const T>(const_cast<Behaviour*>(behaviour));
    }
    template <class T>
    static bool Is(const Behaviour& behaviour) {
        return Answer<std::remove_const_t<T>>(behaviour);
    }
    /// False for null.
    template <class T>
    static bool Is(const Behaviour* behaviour) {
        return behaviour && Is<T>(*behaviour);
    }

    /// The id of the behaviour's class, 1..N (handed out on first use).
    static uint32_t IdOf(const Behaviour& behaviour) {
        if (behaviour._classId == 0) behaviour._classId = IdOfClass(typeid(behaviour));
        return behaviour._classId;
    }

private:
    enum : int8_t { kUnknown = -1, kNo = 0, kYes = 1 };

    template <class T>
    static bool Answer(const Behaviour& behaviour) {
        static std::vector<int8_t> answers;  // by class id
        const uint32_t id = IdOf(behaviour);
        if (id >= answers.size()) answers.resize(id + 1, kUnknown);  // only when a class is new
        int8_t& answer = answers[id];
        if constexpr (std::is_base_of_v<T, Behaviour>) {
            answer = kYes;  // every behaviour is one; asking the cast would only warn
        } else if (answer == kUnknown) {
            answer = dynamic_cast<const T*>(&behaviour) ? kYes : kNo;
        }
        return answer == kYes;
    }
    static uint32_t IdOfClass(const std::type_info& type);
};

}  // namespace sleigh
