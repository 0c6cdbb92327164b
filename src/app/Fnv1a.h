#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sleigh {

/// The 64-bit FNV-1a hash, fed piece by piece: quick, with no table, and the same on every machine.
/// For identities and checks of state, not against tampering.
class Fnv1a {
public:
    Fnv1a& Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _value = (_value ^ bytes[i]) * kPrime;
        return *this;
    }
    Fnv1a& Add(std::string_view text) { return Add(text.data(), text.size()); }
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
    /// Byte by byte, lowest first, so the hash does not depend on the machine's byte order.
    Fnv1a& AddLittleEndian(uint64_t value, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) _value = (_value ^ ((value >> (8 * i)) & 0xffu)) * kPrime;
        return *this;
    }

    static constexpr uint64_t kOffset = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t _value = kOffset;
};

}  // namespace sleigh
