#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace graphicsdb {

// "?name" aliases, each standing for an absolute pathname. Names are trimmed and case-insensitive.
class AliasTable {
public:
    AliasTable();
    // Null when unknown.
    const std::string *find(std::string_view alias) const;
    void define(std::string_view alias, std::string absolutePath);
    // Grows with every definition, so that remembered resolutions can tell they are out of date.
    std::uint64_t generation() const { return generation_; }
    static std::string normalize(std::string_view alias);

private:
    std::unordered_map<std::string, std::string> aliases_;
    std::uint64_t generation_ = 0;
};

} // namespace graphicsdb
