#include "core/FiniteValues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace graphicsdb {

namespace {
using finite_lanes::kFloatExponent;
using finite_lanes::Lanes;
constexpr long long kCheckBlock = 256;
constexpr auto kLanes = static_cast<long long>(finite_lanes::kLanes);

// Whether a value is NaN or infinite: all exponent bits set.
bool notFinite(const float *value)
{
    std::uint32_t bits;
    std::memcpy(&bits, value, sizeof bits);
    return (bits & kFloatExponent) == kFloatExponent;
}
} // namespace

// Four at a time in blocks without early exits, the few left over one by one.
bool finiteValues(const float *values, long long count)
{
    for (long long start = 0; start < count; start += kCheckBlock) {
        const long long end = std::min(count, start + kCheckBlock);
        Lanes bad = {0, 0, 0, 0};
        long long i = start;
#pragma GCC unroll 4
        for (; i + kLanes <= end; i += kLanes)
            bad |= finite_lanes::notFinite(finite_lanes::load(values + i));
        for (; i < end; ++i)
            bad[0] |= notFinite(values + i);
        if (finite_lanes::any(bad))
            return false;
    }
    return true;
}

} // namespace graphicsdb
