#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace graphicsdb {

// Blocks of bytes by 64-bit index, carried by a segment or a geometry item. Never inherited.
class UserData {
public:
    void set(long long index, const void *data, long long size);
    const std::vector<unsigned char> *find(long long index) const;
    bool erase(long long index);
    std::size_t count() const { return blocks_.size(); }
    bool empty() const { return blocks_.empty(); }
    long long bytes() const;
    const std::map<long long, std::vector<unsigned char>> &blocks() const { return blocks_; }

private:
    std::map<long long, std::vector<unsigned char>> blocks_;
};

} // namespace graphicsdb
