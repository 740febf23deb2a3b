/*
 * Merges free-form key and value options into a string map and prints such a map. Unlike options
 * with a keyword table, any named key is accepted, so the form of the value alone decides whether
 * a clause stores or removes an entry. Clauses run in written order, and a later one replaces an
 * earlier value of the same key.
 */
#include "options/UserOptions.h"

#include "core/ErrorChannel.h"
#include "options/OptionParser.h"

namespace graphicsdb {

namespace {
constexpr const char *kBadUserOption = "bad user option in \"";
constexpr const char *kNoPrefix = "no ";
} // namespace

void UserOptions::apply(const char *options, std::map<std::string, std::string> &target, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(options);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        // An unnamed list such as "(a,b)" parses without a keyword and so has no key to store
        // under.
        if (clause.keyword.empty()) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadUserOption + clause.source + "\"");
            continue;
        }
        switch (clause.value.kind) {
        case OptionValue::Kind::None:
            // Only a clause without a value can remove: "no stylefor" drops the three characters
            // of the prefix and erases "stylefor". Erasing an absent key does nothing.
            if (clause.keyword.rfind(kNoPrefix, 0) == 0)
                target.erase(clause.keyword.substr(3));
            else
                target[clause.keyword] = "on";
            break;
        case OptionValue::Kind::List:
            // The parser keeps the inner text without its parentheses, so they are put back.
            target[clause.keyword] = "(" + clause.value.text + ")";
            break;
        default:
            target[clause.keyword] = clause.value.text;
            break;
        }
    }
}

std::string UserOptions::show(const std::map<std::string, std::string> &options)
{
    std::string out;
    for (const auto &entry : options)
        out += (out.empty() ? "" : ",") + entry.first + "=" + entry.second;
    return out;
}

} // namespace graphicsdb
