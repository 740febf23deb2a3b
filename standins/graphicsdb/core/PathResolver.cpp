/*
 * Splits a pathname in three steps: the ends are trimmed, a leading ?alias is replaced by its
 * target, and the text is cut at its slashes. Each component has to pass validName, except . and
 * .. which are kept as they are. A failure is reported to the error channel and gives nullopt, so
 * no partial result gets out.
 */
#include "core/PathResolver.h"

#include "core/AliasTable.h"
#include "core/ErrorChannel.h"

namespace graphicsdb {

namespace {
constexpr const char *kEmptyPath = "empty pathname";
constexpr const char *kBadName = "bad segment name in pathname \"";
constexpr const char *kUnknownAlias = "unknown alias in pathname \"";
} // namespace

std::string_view PathResolver::trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool PathResolver::validName(std::string_view name)
{
    name = trim(name);
    return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." && name.front() != '?' &&
           name.find('/') == std::string_view::npos;
}

std::optional<PathSpec> PathResolver::split(const char *pathname) const
{
    std::string_view text = trim(pathname);
    if (text.empty()) {
        errors_.error(GRAPHICSDB_E_BAD_PATH, kEmptyPath);
        return std::nullopt;
    }
    std::string expanded;
    if (text.front() == '?') {
        const std::size_t slash = text.find('/');
        // In "?style library/qlbr" the slash is at 14, so the 13 characters after the ? are the
        // alias. Without a slash the whole rest is.
        const std::string_view alias = text.substr(1, slash == std::string_view::npos ? text.size() - 1 : slash - 1);
        const std::string *target = aliases_.find(alias);
        if (!target) {
            errors_.error(GRAPHICSDB_E_UNKNOWN_ALIAS, kUnknownAlias + std::string(pathname) + "\"");
            return std::nullopt;
        }
        expanded = *target;
        if (slash != std::string_view::npos)
            expanded.append(text.substr(slash));
        // Aliases expand once: a target that itself starts with ? fails validName below. text now
        // views expanded, which must outlive the loop.
        text = expanded;
    }
    PathSpec spec;
    spec.absolute = text.front() == '/';
    std::size_t start = 0;
    // "/a/b" has 4 characters: start goes 0, 1, 3, 5, giving an empty component, a and b, and 5
    // ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view component = trim(text.substr(start, end - start));
        if (!component.empty()) {
            if (component != "." && component != ".." && !validName(component)) {
                errors_.error(GRAPHICSDB_E_BAD_PATH, kBadName + std::string(pathname) + "\"");
                return std::nullopt;
            }
            spec.components.emplace_back(component);
        }
        start = end + 1;
    }
    return spec;
}

} // namespace graphicsdb
