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

// Four at a time in blocks without early exits, the few left over one by one.
bool eachFinite(const float *values, long long count)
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

using Sums = float __attribute__((vector_size(16)));

Sums loadSums(const float *at)
{
    Sums lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

// Whether the sum of the values is finite, which it is only when every value is: a NaN or an infinity
// makes any sum it enters NaN or infinite. Four running sums of four lanes each, so that the adds do
// not wait on each other.
bool sumFinite(const float *values, long long count)
{
    constexpr long long kStep = 4 * kLanes;
    Sums first = {0, 0, 0, 0};
    Sums second = first;
    Sums third = first;
    Sums fourth = first;
    long long i = 0;
    for (; i + kStep <= count; i += kStep) {
        first += loadSums(values + i);
        second += loadSums(values + i + kLanes);
        third += loadSums(values + i + 2 * kLanes);
        fourth += loadSums(values + i + 3 * kLanes);
    }
    for (; i + kLanes <= count; i += kLanes)
        first += loadSums(values + i);
    float rest = 0.0f;
    for (; i < count; ++i)
        rest += values[i];
    const Sums all = (first + second) + (third + fourth);
    const float sum = (all[0] + all[1]) + (all[2] + all[3]) + rest;
    return sum - sum == 0.0f;
}
} // namespace

// Adding the values up costs one add per four of them. A sum that is not finite comes from a fault or
// from finite values too large to add up, and the check value by value tells which.
bool finiteValues(const float *values, long long count)
{
    return sumFinite(values, count) || eachFinite(values, count);
}

} // namespace graphicsdb
