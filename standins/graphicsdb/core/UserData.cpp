/*
 * Keeps an owned copy of each block by index; an empty block is still an entry, which find tells
 * apart from a missing one by null.
 */
#include "core/UserData.h"

#include <cstring>

namespace graphicsdb {

void UserData::set(long long index, const void *data, long long size)
{
    // Filled before the map is touched, so data may point into the block being replaced.
    std::vector<unsigned char> block(static_cast<std::size_t>(size));
    if (size > 0)
        std::memcpy(block.data(), data, static_cast<std::size_t>(size));
    blocks_[index] = std::move(block);
}

const std::vector<unsigned char> *UserData::find(long long index) const
{
    auto it = blocks_.find(index);
    return it == blocks_.end() ? nullptr : &it->second;
}

bool UserData::erase(long long index) { return blocks_.erase(index) > 0; }

long long UserData::bytes() const
{
    long long total = 0;
    for (const auto &entry : blocks_)
        total += static_cast<long long>(entry.second.capacity()) + 64;
    return total;
}

} // namespace graphicsdb
