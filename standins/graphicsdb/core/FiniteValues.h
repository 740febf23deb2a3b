#pragma once

#include "core/WordLanes.h"

#include <cstddef>
#include <cstdint>

namespace graphicsdb {

// Whether none of count values is NaN or infinite. Lane-wise: it runs over every coordinate of a model.
bool finiteValues(const float *values, long long count);

// Whether the sum of three values is finite, which it is only when each of them is (a NaN or an infinity
// makes it NaN or infinite): a quick test whose false still needs the values checked one by one, as
// finite values may add up to an infinity. A finite sum less itself is exactly 0 and any other is NaN,
// so that asking whether the difference is a number needs no zero to compare with.
inline bool sumFinite(double x, double y, double z)
{
    const double sum = x + y + z;
    const double difference = sum - sum;
    return difference == difference;
}

namespace finite_lanes {
using word_lanes::any;
using word_lanes::kLanes;
using word_lanes::Lanes;
using word_lanes::load;
constexpr std::uint32_t kFloatExponent = 0x7f800000u;   // all set: NaN or infinite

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
