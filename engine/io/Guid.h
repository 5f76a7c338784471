#pragma once
// The runtime's Guid: a 128-bit identifier. NewGuid makes a random one
// (RFC 4122 version 4) from the operating system's cryptographic source.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/String.h"

namespace Engine {

class Guid {
public:
    // All zeros (Guid.Empty).
    constexpr Guid() = default;
    // Parses as Parse does.
    explicit Guid(const String& text);
    // The 16 bytes in the order of the text form.
    explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    static const Guid Empty;
    static Guid NewGuid();

    // Reads the forms "D" (8-4-4-4-12 digits with hyphens), "N" (32 digits),
    // "B" ({D}) and "P" ((D)), hex digits in either case, white space around.
    // Parse throws ArgumentNullException or FormatException.
    static Guid Parse(const String& text);
    static bool TryParse(const String& text, Guid& result);

    // "D" form, lower case: "0f8fad5b-d9cb-469f-a165-70867728950e".
    String ToString() const;
    // "D", "N", "B" or "P" (empty is "D"); another format is a FormatException.
    String ToString(const String& format) const;

    const std::array<uint8_t, 16>& bytes() const { return bytes_; }
    constexpr auto operator<=>(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

inline constexpr Guid Guid::Empty{};

} // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& g) const noexcept {
        std::size_t h = 1469598103934665603ULL;
        for (uint8_t b : g.bytes()) h = (h ^ b) * 1099511628211ULL;
        return h;
    }
};
