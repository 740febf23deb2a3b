/*
 * Maps alias names to absolute paths. Definition and lookup both pass the name through normalize,
 * so " ?Picture" and "picture" reach the same entry.
 */
#include "core/AliasTable.h"

#include "core/NameKey.h"

namespace graphicsdb {

namespace {
struct Predefined {
    const char *alias;
    const char *path;
};
constexpr Predefined kPredefined[] = {
    {"picture", "/display/view0/picture"},
    {"style library", "/style library"},
    {"include library", "/include library"},
};
} // namespace

AliasTable::AliasTable()
{
    // These keys skip normalize, so the table above must spell them already trimmed and folded, or
    // find would miss them. The generation stays 0 here.
    for (const auto &entry : kPredefined)
        aliases_.emplace(entry.alias, entry.path);
}

std::string AliasTable::normalize(std::string_view alias)
{
    while (!alias.empty() && (alias.front() == ' ' || alias.front() == '\t' || alias.front() == '?'))
        alias.remove_prefix(1);
    while (!alias.empty() && (alias.back() == ' ' || alias.back() == '\t'))
        alias.remove_suffix(1);
    return foldedCopy(alias);
}

const std::string *AliasTable::find(std::string_view alias) const
{
    auto it = aliases_.find(normalize(alias));
    return it == aliases_.end() ? nullptr : &it->second;
}

void AliasTable::define(std::string_view alias, std::string absolutePath)
{
    // Redefining an alias replaces its path, and the generation grows even if the path is the
    // same.
    aliases_[normalize(alias)] = std::move(absolutePath);
    ++generation_;
}

} // namespace graphicsdb
