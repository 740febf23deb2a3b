#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace graphicsdb {

class AliasTable;
class ErrorChannel;

// A pathname split into components ("." and ".." kept), with a leading alias expanded.
struct PathSpec {
    bool absolute = false;
    std::vector<std::string> components;
};

// Turns pathnames into components: "/a/b", "a/b", ".", "..", "?style library/qlbr".
// Components are trimmed of blanks and tabs; empty ones are ignored; an empty pathname is an error.
class PathResolver {
public:
    static constexpr int kMaxPathLength = 1023;
    static constexpr std::size_t kMaxNameLength = 255;

    PathResolver(const AliasTable &aliases, ErrorChannel &errors) : aliases_(aliases), errors_(errors) {}

    std::optional<PathSpec> split(const char *pathname) const;
    // Whether text is a legal segment name (after trimming).
    static bool validName(std::string_view name);
    static std::string_view trim(std::string_view text);

private:
    const AliasTable &aliases_;
    ErrorChannel &errors_;
};

} // namespace graphicsdb
