#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace sleigh {

namespace detail {

/// One registered callback: an object and one of its operations (compared by identity), or a
/// free function object registered under a key.
template <class... Args>
struct CallbackEntry {
    const void* object = nullptr;
    ObjectIdentity identity;                          ///< liveness of an engine object target
    unsigned char operation[2 * sizeof(void*)] = {};  ///< the member-function pointer's bytes
    void (*invoke)(const CallbackEntry&, Args...) = nullptr;
    std::shared_ptr<std::function<void(Args...)>> function;
    const char* label = "";

    /// The same operation of the same object. An engine object is told by its identity as well as its
    /// address, since a new object may be made where a destroyed one was.
    bool SameAs(const CallbackEntry& o) const {
        return object == o.object && identity == o.identity &&
               std::memcmp(operation, o.operation, sizeof(operation)) == 0 && invoke == o.invoke;
    }
};

template <class... Args>
class CallbackListBase {
public:
    /// Adds `operation` of `target` unless that pair is already in the list.
    template <class T>
    void Register(T* target, void (T::*operation)(Args...), const char* label = "") {
        Add(MakeEntry(target, operation, label));
    }
    template <class T>
    void Unregister(T* target, void (T::*operation)(Args...)) {
        Remove(MakeEntry(target, operation, ""));
    }
    /// Adds a function under `key` (the key stands for "the same object and operation").
    void Register(const void* key, std::function<void(Args...)> fn, const char* label = "") {
        CallbackEntry<Args...> e;
        e.object = key;
        e.function = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        e.invoke = &InvokeFunction;
        e.label = label;
        Add(std::move(e));
    }
    void Unregister(const void* key) {
        CallbackEntry<Args...> e;
        e.object = key;
        e.invoke = &InvokeFunction;
        Remove(e);
    }
    void UnregisterAll() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Contains(const void* object) const {
        for (const auto& e : _entries)
            if (e.object == object) return true;
        return false;
    }
    /// A text description of callback i ("Label" or "callback").
    std::string Describe(size_t i) const {
        return i < _entries.size() && *_entries[i].label ? _entries[i].label : "callback";
    }

    /// Runs the callbacks in registration order, re-reading the length at each step, so callbacks
    /// added during the call also run. An error in one is logged and the rest still run.
    void Call(Args... args) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            CallbackEntry<Args...> e = _entries[i];
            try {
                if (e.identity.index != 0 && !e.identity.Alive())
                    throw NullReference(std::string("callback target ") + e.label + " was destroyed");
                e.invoke(e, args...);
            } catch (const std::exception& error) {
                Log::Error(std::string("callback ") + (*e.label ? e.label : "") + " failed: " + error.what());
            }
        }
    }

private:
    static void InvokeFunction(const CallbackEntry<Args...>& self, Args... args) {
        (*self.function)(args...);
    }
    template <class T>
    static void InvokeMember(const CallbackEntry<Args...>& self, Args... args) {
        void (T::*op)(Args...);
        std::memcpy(&op, self.operation, sizeof(op));
        (static_cast<T*>(const_cast<void*>(self.object))->*op)(args...);
    }
    template <class T>
    static CallbackEntry<Args...> MakeEntry(T* target, void (T::*operation)(Args...), const char* label) {
        static_assert(sizeof(operation) <= sizeof(CallbackEntry<Args...>::operation));
        CallbackEntry<Args...> e;
        e.object = target;
        if constexpr (std::is_base_of_v<Object, T>) e.identity = target->Identity();
        std::memcpy(e.operation, &operation, sizeof(operation));
        e.invoke = &InvokeMember<T>;
        e.label = label;
        return e;
    }
    void Add(CallbackEntry<Args...> e) {
        for (const auto& existing : _entries)
            if (existing.SameAs(e)) return;
        _entries.push_back(std::move(e));
    }
    void Remove(const CallbackEntry<Args...>& e) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->SameAs(e)) {
                _entries.erase(it);
                return;
            }
        }
    }

    std::vector<CallbackEntry<Args...>> _entries;
};

}  // namespace detail

/// An ordered list of callbacks: `CallbackList<>` takes none, `CallbackList<T>` one argument of type T.
template <class... Args>
class CallbackList : public detail::CallbackListBase<Args...> {};

}  // namespace sleigh
