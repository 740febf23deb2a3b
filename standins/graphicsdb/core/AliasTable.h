#pragma once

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
    static std::string normalize(std::string_view alias);

private:
    std::unordered_map<std::string, std::string> aliases_;
};

} // namespace graphicsdb
