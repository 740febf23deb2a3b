// Asking for memory before it is read, so that the misses of a walk over a large scene overlap instead
// of waiting one after another. A hint only: nothing is read, so any address is allowed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graphicsdb {

constexpr std::size_t kCacheLine = 64;

// Every cache line of [data, data + bytes) at once; nothing for null. The addresses are worked out as
// integers: the range may run past the object that data points to.
inline void prefetchBytes(const void *data, std::size_t bytes)
{
    if (data == nullptr) {
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void *>(address + offset));
    }
}

// An object's lines.
template <class T> inline void prefetchObject(const T *object)
{
    prefetchBytes(object, sizeof(T));
}

} // namespace graphicsdb
