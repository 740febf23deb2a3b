// Asks the processor to fetch a block of memory ahead of its use: a selection reads the data of each
// shell it reaches in an order it cannot foresee, and on a large scene that data is seldom in cache,
// so one request per cache line up front turns a chain of dependent misses into misses that overlap.
#pragma once

#include <cstddef>

namespace graphicsdb {

inline void prefetchBytes(const void *data, std::size_t size)
{
    constexpr std::size_t kCacheLine = 64;
    const auto *bytes = static_cast<const char *>(data);
    for (std::size_t at = 0; at < size; at += kCacheLine) {
        __builtin_prefetch(bytes + at);
    }
}

} // namespace graphicsdb
