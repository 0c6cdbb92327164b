#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/DrawStamp.h"

namespace sleigh {

/// The mesh name of a renderer: a text that counts how often it was set, so the renderer looks its
/// mesh up again after a change instead of comparing names every frame. It converts to and from text
/// implicitly, so it is used as the string it holds.
class MeshName {
public:
    MeshName() = default;
    MeshName(std::string name) : _name(std::move(name)) {}
    MeshName(const char* name) : _name(name) {}
    MeshName(const MeshName& other) : _name(other._name) {}
    MeshName& operator=(const MeshName& other) { return *this = other._name; }
    MeshName& operator=(std::string name) {
        _name = std::move(name);
        ++_writes;
        MarkDrawStateChanged();
        return *this;
    }
    MeshName& operator=(const char* name) { return *this = std::string(name); }

    const std::string& Str() const { return _name; }
    operator const std::string&() const { return _name; }
    /// How many times the name was set since the renderer was made.
    uint64_t Writes() const { return _writes; }

    friend bool operator==(const MeshName& a, const MeshName& b) { return a._name == b._name; }
    friend bool operator==(const MeshName& a, const std::string& b) { return a._name == b; }
    friend bool operator==(const MeshName& a, std::string_view b) { return a._name == b; }
    friend bool operator==(const MeshName& a, const char* b) { return a._name == b; }

private:
    std::string _name;
    uint64_t _writes = 0;
};

std::ostream& operator<<(std::ostream& out, const MeshName& name);

}  // namespace sleigh
