#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace sleigh {

// The engine's two hashes, both 64-bit FNV-1a (quick, no table; for identities and checks of state,
// not against tampering). Pick by where the value goes:
// - Fnv1a may go to disk and be compared across machines and builds (recordings, the content's
//   identity, the pose hashes of a report): numbers are fed byte by byte, lowest first, so the value
//   never depends on the machine's byte order.
// - KeyHash is for keys that stay in one process's memory (caches): it feeds raw bytes in the
//   machine's order, whole words at a time where it can. Its value may differ between machines: never
//   write it anywhere.

namespace fnv {

inline constexpr uint64_t kOffset = 0xcbf29ce484222325ull;
inline constexpr uint64_t kPrime = 0x100000001b3ull;

/// FNV-1a's step over `size` bytes, continuing from `hash`.
inline uint64_t AddBytes(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
    return hash;
}

}  // namespace fnv

/// The hash that may be stored, fed piece by piece.
class Fnv1a {
public:
    Fnv1a& Add(const void* data, size_t size) {
        _value = fnv::AddBytes(_value, data, size);
        return *this;
    }
    Fnv1a& Add(std::string_view text) { return Add(text.data(), text.size()); }
    /// A long run of bytes (a file, a mesh) 8 at a time, each word read lowest byte first so that the
    /// value is the same on every machine, the high bits folded back in after each word as KeyHash does;
    /// the tail byte by byte. About eight times quicker than Add, and a different value: a run is hashed
    /// the one way or the other, and in one piece (two pieces give another value than the whole).
    Fnv1a& AddWords(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            _value = (_value ^ word) * fnv::kPrime;
            _value ^= _value >> 29;
        }
        return Add(bytes + i, size - i);
    }
    /// The float's bits: equal state hashes equal, a difference in the last bit shows.
    Fnv1a& Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return AddLittleEndian(bits, sizeof bits);
    }
    Fnv1a& Add(uint64_t value) { return AddLittleEndian(value, sizeof value); }
    uint64_t Value() const { return _value; }
    /// A hash as 16 lower-case hex digits.
    static std::string Text(uint64_t hash) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string text(16, '0');
        for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kDigits[hash & 0xfu];
        return text;
    }

private:
    /// Lowest byte first, whatever the machine's order.
    Fnv1a& AddLittleEndian(uint64_t value, size_t bytes) {
        unsigned char ordered[sizeof value];
        for (size_t i = 0; i < bytes; ++i) ordered[i] = static_cast<unsigned char>(value >> (8 * i));
        return Add(ordered, bytes);
    }

    uint64_t _value = fnv::kOffset;
};

/// The hash for in-memory keys only (see above).
class KeyHash {
public:
    /// The bytes of a plain value as they lie in memory.
    template <class T>
    KeyHash& Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "a key hashes plain values only");
        _value = fnv::AddBytes(_value, &value, sizeof value);
        return *this;
    }
    /// A long run of bytes (a mesh), taken 8 at a time with the high bits folded back in after each
    /// word, since the multiply carries only upward; the tail byte by byte.
    KeyHash& AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            _value = (_value ^ word) * fnv::kPrime;
            _value ^= _value >> 29;
        }
        _value = fnv::AddBytes(_value, bytes + i, size - i);
        return *this;
    }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = fnv::kOffset;
};

}  // namespace sleigh
