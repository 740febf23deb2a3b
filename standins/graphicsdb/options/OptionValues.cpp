/*
 * Turns the keywords and value texts of parsed clauses into table ids, switches and numbers. A
 * caller passes a clause's keyword to match first and hands the resulting negated flag to
 * switchValue, which uses switchWord for written values. No state is kept, and failure shows in
 * the return value, so reporting is left to the caller.
 */
#include "options/OptionValues.h"

#include "options/OptionParser.h"

#include <charconv>
#include <cmath>

namespace graphicsdb {

namespace {
// The trailing blank keeps words such as "normal" from reading as negated.
constexpr const char *kNoPrefix = "no ";
}

std::optional<KeywordMatch> OptionValues::match(std::string_view keyword, const KeywordEntry *table,
                                                std::size_t count)
{
    // The unstripped keyword is tried against the whole table first, so an entry that itself began
    // with "no " would win over a negation.
    for (std::size_t i = 0; i < count; ++i)
        if (keyword == table[i].word)
            return KeywordMatch{table[i].id, false};
    const std::string_view prefix(kNoPrefix);
    if (keyword.substr(0, prefix.size()) == prefix) {
        const std::string_view rest = keyword.substr(prefix.size());
        for (std::size_t i = 0; i < count; ++i)
            if (rest == table[i].word)
                return KeywordMatch{table[i].id, true};
    }
    return std::nullopt;
}

std::optional<bool> OptionValues::switchWord(std::string_view word)
{
    const std::string w = OptionParser::normalizeWord(word);
    if (w == "on" || w == "true" || w == "yes")
        return true;
    if (w == "off" || w == "false" || w == "no")
        return false;
    return std::nullopt;
}

std::optional<bool> OptionValues::switchValue(const OptionClause &clause, bool negated)
{
    if (clause.value.kind == OptionValue::Kind::None)
        return !negated;
    // A negated clause takes no value: "no text=on" gives nullopt, as do quoted and list values.
    if (negated || clause.value.kind != OptionValue::Kind::Atom)
        return std::nullopt;
    return switchWord(clause.value.text);
}

bool OptionValues::number(std::string_view text, double &value, std::string *unit)
{
    // from_chars skips neither leading blanks nor a plus sign, so both are removed first.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars also reads "inf" and "nan", which the finiteness test refuses.
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    // "12.5 WSU" gives 12.5 and unit "wsu"; without a unit argument, trailing text fails the call
    // and value stays unwritten.
    const std::string rest = OptionParser::normalizeWord(std::string_view(result.ptr, text.data() + text.size() - result.ptr));
    if (unit)
        *unit = rest;
    else if (!rest.empty())
        return false;
    value = parsed;
    return true;
}

} // namespace graphicsdb
