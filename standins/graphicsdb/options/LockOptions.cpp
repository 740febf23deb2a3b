/*
 * Edits the two lock masks of an attribute set from rendering options, and prints a mask as text.
 * For each clause apply picks a mask, then tries three readings of the value in turn: none given,
 * an on/off word, and a list of lock items. Items pass through lockValue, lockItem and target,
 * which gather bits to add and to remove without touching the mask, so a clause with one bad item
 * changes nothing.
 */
#include "options/LockOptions.h"

#include "core/ErrorChannel.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"
#include "options/VisibilityOptions.h"

#include <optional>

namespace graphicsdb {

namespace {

constexpr int kAttributeLock = 0;
constexpr int kIgnoreLocks = 1;
constexpr KeywordEntry kRenderingWords[] = {
    {"attribute lock", kAttributeLock},
    {"attribute locks", kAttributeLock},
    {"ignore subsegment locks", kIgnoreLocks},
    {"ignore subsegment lock", kIgnoreLocks},
};

constexpr int kColorKind = 0;
constexpr int kVisibilityKind = 1;
constexpr KeywordEntry kLockKinds[] = {
    {"color", kColorKind},
    {"colour", kColorKind},
    {"visibility", kVisibilityKind},
};

// kChannelCount lies one past the last channel, so it can serve as the id for all of them.
constexpr KeywordEntry kChannelTargets[] = {
    {"geometry", kChannelCount}, {"faces", kFaces}, {"edges", kEdges},
    {"lines", kLines},           {"markers", kMarkers}, {"text", kText},
};

constexpr const char *kUnknownRendering = "unknown rendering option in \"";
constexpr const char *kBadLock = "bad lock value in \"";

// Turns one target word into lock bits, with nullopt for a word that isn't valid for this kind.
// The kind decides the vocabulary: channels for colour, visibility leaves otherwise.
std::optional<LockMask> target(int kind, const OptionClause &clause)
{
    if (clause.value.kind != OptionValue::Kind::None)
        return std::nullopt;
    if (kind == kColorKind) {
        const auto match = OptionValues::match(clause.keyword, kChannelTargets);
        if (!match || match->negated)
            return std::nullopt;
        return match->id == kChannelCount ? kAllColorLocks : colorLockBit(match->id);
    }
    // Visibility names are resolved by VisibilityOptions, so locks have no second word list to
    // keep in step.
    const auto leaves = VisibilityOptions::leaves(clause.keyword);
    if (!leaves)
        return std::nullopt;
    return leavesToLocks(*leaves);
}

// One lock item: [no] (color | visibility) [= target | = (target, ...)]. Adds to or removes from mask.
bool lockItem(const OptionClause &item, LockMask &add, LockMask &remove)
{
    // A negated kind is fine here; it sends the bits to remove instead of add.
    const auto kind = OptionValues::match(item.keyword, kLockKinds);
    if (!kind)
        return false;
    LockMask bits = 0;
    // A kind without targets means its whole group: bare "color" covers every colour lock.
    if (item.value.kind == OptionValue::Kind::None) {
        bits = kind->id == kColorKind ? kAllColorLocks : kAllVisibilityLocks;
    } else {
        // In "color = edges" the value is plain text, so it is parsed again into a list of one. If
        // that parse fails the list is empty, and the next test refuses it.
        const auto targets = item.value.kind == OptionValue::Kind::List ? item.value.clauses
                                                                        : OptionParser::parse(item.value.text).clauses;
        if (targets.empty())
            return false;
        for (const auto &t : targets) {
            const auto b = target(kind->id, t);
            if (!b)
                return false;
            bits |= *b;
        }
    }
    (kind->negated ? remove : add) |= bits;
    return true;
}

// Accepts "color" and "(color = edges)" alike by turning plain text into items first. On failure
// add and remove may hold bits from earlier items, so the caller must drop them.
bool lockValue(const OptionValue &value, LockMask &add, LockMask &remove)
{
    std::vector<OptionClause> items;
    if (value.kind == OptionValue::Kind::List)
        items = value.clauses;
    else {
        const auto parsed = OptionParser::parse(value.text);
        if (!parsed.ok)
            return false;
        items = parsed.clauses;
    }
    if (items.empty())
        return false;
    for (const auto &item : items)
        if (!lockItem(item, add, remove))
            return false;
    return true;
}

} // namespace

void LockOptions::apply(const char *options, AttributeSet &target, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(options);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kRenderingWords);
        if (!match) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownRendering + clause.source + "\"");
            continue;
        }
        // A reference into target, so the assignments below take effect at once and later clauses
        // build on them.
        LockMask &mask = match->id == kAttributeLock ? target.locks : target.ignoreLocks;
        if (clause.value.kind == OptionValue::Kind::None) {
            // A bare option replaces the whole mask: "attribute lock" sets all locks and "no
            // attribute lock" clears them.
            mask = match->negated ? 0 : kAllLocks;
            continue;
        }
        // Tried before the item list, since an on/off word isn't a lock kind and would be refused
        // there.
        const auto asSwitch = clause.value.kind == OptionValue::Kind::Atom
                                  ? OptionValues::switchWord(clause.value.text)
                                  : std::nullopt;
        if (asSwitch) {
            // Two negations cancel: "no attribute lock = off" compares false with true and sets
            // all locks, while "no attribute lock = on" clears them.
            mask = (*asSwitch != match->negated) ? kAllLocks : 0;
            continue;
        }
        LockMask add = 0, remove = 0;
        if (!lockValue(clause.value, add, remove)) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadLock + clause.source + "\"");
            continue;
        }
        // "no attribute lock = color" collects the colour bits in add, and the swap turns them
        // into removals.
        if (match->negated)
            std::swap(add, remove);
        // Removal comes last, so it wins whatever the order of the items: "(color, no color =
        // edges)" locks the colours of all channels but the edges. Bits that no item names keep
        // their state.
        mask = static_cast<LockMask>((mask | add) & ~remove);
    }
}

// Gathers the two groups separately so that an empty one leaves no label behind; a mask of 0 gives
// an empty string.
std::string LockOptions::show(LockMask mask)
{
    std::string colors, leaves;
    for (int c = 0; c < kChannelCount; ++c)
        if (mask & colorLockBit(c))
            colors += std::string(colors.empty() ? "" : ",") + channelName(c);
    for (int l = 0; l < kLeafCount; ++l)
        if (mask & leafLockBit(l))
            leaves += std::string(leaves.empty() ? "" : ",") + leafName(l);
    std::string out;
    if (!colors.empty())
        out += "color=(" + colors + ")";
    if (!leaves.empty())
        out += std::string(out.empty() ? "" : ",") + "visibility=(" + leaves + ")";
    return out;
}

} // namespace graphicsdb
