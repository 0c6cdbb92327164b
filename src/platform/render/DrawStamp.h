#pragma once
#include <cstdint>

namespace sleigh {

namespace detail {
/// Moves whenever what a mesh renderer draws may have changed other than its pose: a material's colours,
/// a renderer's mesh name or mesh, the meshes a library holds (main thread only).
inline uint64_t gDrawStamp = 0;
}  // namespace detail

/// A renderer's drawn state may have changed: copies of it made before are out of date.
inline void MarkDrawStateChanged() { ++detail::gDrawStamp; }
/// The newest such change; equal stamps mean nothing a renderer draws has changed in between.
inline uint64_t DrawStamp() { return detail::gDrawStamp; }

}  // namespace sleigh
