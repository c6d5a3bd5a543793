#pragma once

#include <cstdint>

namespace shotstamp {

// The two byte orders a TIFF header can announce: "II" and "MM".
enum class ByteOrder { Intel, Motorola };

// Values are assembled byte by byte so the host's own order never matters.
constexpr std::uint16_t Load16(const std::uint8_t* p, ByteOrder order)
{
    if (order == ByteOrder::Motorola) {
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint32_t Load32(const std::uint8_t* p, ByteOrder order)
{
    if (order == ByteOrder::Motorola) {
        return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8)
            | std::uint32_t { p[3] };
    }
    return std::uint32_t { p[0] } | (std::uint32_t { p[1] } << 8) | (std::uint32_t { p[2] } << 16)
        | (std::uint32_t { p[3] } << 24);
}

} // namespace shotstamp
