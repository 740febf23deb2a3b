#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace graphicsdb {

// Whether none of count values is NaN or infinite. Lane-wise: it runs over every coordinate of a model.
bool finiteValues(const float *values, long long count);

namespace finite_lanes {
constexpr std::uint32_t kFloatExponent = 0x7f800000u;   // all set: NaN or infinite
constexpr std::size_t kLanes = 4;

// Four 32-bit lanes, one SSE register: one compare checks four values.
using Lanes = std::uint32_t __attribute__((vector_size(16)));

inline Lanes load(const void *at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

inline bool any(Lanes lanes) { return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0; }

// Lanes all set where a value is NaN or infinite.
inline Lanes notFinite(Lanes values)
{
    const Lanes exponent = {kFloatExponent, kFloatExponent, kFloatExponent, kFloatExponent};
    return reinterpret_cast<Lanes>((values & exponent) == exponent);
}
} // namespace finite_lanes

// The same check for a count known here, a multiple of four (a matrix): in line and without a loop
// left over, as every transform set goes through it.
template <std::size_t N>
bool finiteValues(const float *values)
{
    static_assert(N % finite_lanes::kLanes == 0, "whole registers only");
    finite_lanes::Lanes bad = {0, 0, 0, 0};
    for (std::size_t i = 0; i < N; i += finite_lanes::kLanes)
        bad |= finite_lanes::notFinite(finite_lanes::load(values + i));
    return !finite_lanes::any(bad);
}

} // namespace graphicsdb
