// Four 32-bit words worked on at once (the compiler's vector extension: one 16-byte register), for the
// checks that run over every value or index of a model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace graphicsdb {
namespace word_lanes {

constexpr std::size_t kLanes = 4;

using Lanes = std::uint32_t __attribute__((vector_size(16)));

// Four words from any address: the bytes are copied, so it asks no alignment.
inline Lanes load(const void *at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

inline bool any(Lanes lanes) { return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0; }

} // namespace word_lanes
} // namespace graphicsdb
