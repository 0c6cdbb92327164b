#pragma once
#include <cstddef>

namespace sleigh {

/// Bounds on what a content file may ask of the loader. Authored content stays far inside them; they
/// exist so that a broken or hostile file ends its load with a clear error instead of exhausting the
/// stack or the memory.
struct ContentLimits {
    /// Nesting of JSON arrays and objects in one file. Copying, comparing and writing a value recurse
    /// once per level; 200 levels take a few tens of kB of stack. The game's files nest 14 deep.
    static constexpr int kMaxJsonDepth = 200;
    /// Nesting of objects (children of children), templates included. Building, waking and destroying
    /// an object recurse once per level; the game's hierarchies are 5 deep.
    static constexpr int kMaxObjectDepth = 64;
    /// Templates that place templates that place templates. The game's go 2 deep.
    static constexpr int kMaxTemplateDepth = 16;
    /// Characters of a value quoted in an error message, so a message stays one readable line.
    static constexpr size_t kMaxQuotedChars = 80;
    /// Bytes of one content file (a scene, a template, the sound recipes, the level tools' files). The
    /// largest level scene is about 0.3 MB.
    static constexpr size_t kMaxFileBytes = 16u << 20;
};

}  // namespace sleigh
