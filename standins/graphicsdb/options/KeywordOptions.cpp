/*
 * Maps the words of several small option families to enum values, bit masks and switches. One-word
 * options go through single, which tries exact spellings before it normalises; comma lists go
 * through keywordList, which turns table ids into bits with a callback from its caller. optimize
 * and heuristics walk the parsed clauses themselves, because their words can carry an on or off
 * value. In these list forms a syntax error rejects the whole string, while a bad clause is
 * reported and the remaining ones still count.
 */
#include "options/KeywordOptions.h"

#include "core/ErrorChannel.h"
#include "core/VertexAttributes.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"

#include <cstring>

namespace graphicsdb {

namespace {

// Arrays rather than pointers, so that isWord can take their length at compile time. kScopes uses
// the same arrays, which keeps the quick and the general path on one spelling.
constexpr char kLocal[] = "local";
constexpr char kGlobal[] = "global";
constexpr KeywordEntry kScopes[] = {{kLocal, static_cast<int>(Scope::Local)}, {kGlobal, static_cast<int>(Scope::Global)}};
// Table words are in the form normalizeWord produces, lower case with single blanks, so "ISO
// Latin One" can match too.
constexpr KeywordEntry kEncodings[] = {
    {"wcs", static_cast<int>(TextEncoding::Wcs)},
    {"utf16", static_cast<int>(TextEncoding::Utf16)},
    {"utf8", static_cast<int>(TextEncoding::Utf8)},
    {"iso latin one", static_cast<int>(TextEncoding::IsoLatinOne)},
};
constexpr KeywordEntry kVertexTargets[] = {
    {"face", kVertexFace},   {"faces", kVertexFace},     {"edge", kVertexEdge},
    {"edges", kVertexEdge},  {"marker", kVertexMarker},  {"markers", kVertexMarker},
};
// The position is the LinePattern value: ". . ." at index 2 becomes pattern 2. Reordering this
// list changes what the strings mean.
constexpr const char *kLinePatterns[] = {"----", "- -", ". . .", "-.-.", "center"};

// Words for groups of kinds share the id column with real Kind values, so these numbers must stay
// clear of that enum. They aren't bit positions either: contentsBits has to catch them before it
// shifts.
constexpr int kSubsegment = 100;
constexpr int kGeometry = 101;
constexpr int kEverything = 102;
constexpr KeywordEntry kContents[] = {
    {"subsegment", kSubsegment},  {"subsegments", kSubsegment},
    {"geometry", kGeometry},      {"everything", kEverything},
    {"segment", static_cast<int>(Kind::Segment)},    {"segments", static_cast<int>(Kind::Segment)},
    {"include", static_cast<int>(Kind::Include)},    {"includes", static_cast<int>(Kind::Include)},
    {"style", static_cast<int>(Kind::Style)},        {"styles", static_cast<int>(Kind::Style)},
    {"shell", static_cast<int>(Kind::Shell)},        {"shells", static_cast<int>(Kind::Shell)},
    {"polyline", static_cast<int>(Kind::Polyline)},  {"polylines", static_cast<int>(Kind::Polyline)},
    {"polygon", static_cast<int>(Kind::Polygon)},    {"polygons", static_cast<int>(Kind::Polygon)},
    {"marker", static_cast<int>(Kind::Marker)},      {"markers", static_cast<int>(Kind::Marker)},
    {"text", static_cast<int>(Kind::Text)},
};

enum OptimizeWord { kCollapse, kMerge, kDiscard };
constexpr KeywordEntry kOptimize[] = {
    {"collapse matrices", kCollapse}, {"merge shells", kMerge}, {"discard user data", kDiscard}};
// With a single word in the table, heuristics never looks at the id.
constexpr KeywordEntry kHeuristics[] = {{"culling", 0}};

// These texts end in an opening quote; the code that reports adds the user's text and the closing
// quote.
constexpr const char *kUnknownScope = "unknown scope \"";
constexpr const char *kUnknownEncoding = "unknown text encoding \"";
constexpr const char *kUnknownTarget = "unknown vertex colour type in \"";
constexpr const char *kUnknownPattern = "unknown line pattern \"";
constexpr const char *kUnknownFilter = "unknown contents filter in \"";
constexpr const char *kUnknownOptimize = "unknown optimize option in \"";
constexpr const char *kUnknownHeuristic = "unknown heuristic in \"";
constexpr const char *kBadSwitch = "expected on or off in \"";
constexpr const char *kUnknownSpace = "unknown colour space \"";

// Looks up one word that takes no value. text must not be null, as strcmp reads it at once. "UTF8"
// misses the exact loop and is looked up again as "utf8".
template <std::size_t N>
std::optional<int> single(const char *text, const KeywordEntry (&table)[N], const char *message, ErrorChannel &errors)
{
    // The keyword exactly as the table spells it, what callers pass nearly always: no normalising copy.
    for (const KeywordEntry &entry : table)
        if (std::strcmp(text, entry.word) == 0)
            return entry.id;
    const auto match = OptionValues::match(OptionParser::normalizeWord(text), table);
    // A negated word is refused because a scope or an encoding has no opposite to return.
    if (!match || match->negated) {
        errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, message + std::string(text) + "\"");
        return std::nullopt;
    }
    return match->id;
}

// A comma list of bare keywords as a bit set; unknown ones are reported and skipped.
template <std::size_t N>
std::optional<unsigned> keywordList(const char *text, const KeywordEntry (&table)[N], const char *message,
                                    ErrorChannel &errors, unsigned (*bits)(int))
{
    const auto parsed = OptionParser::parse(text);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return std::nullopt;
    }
    unsigned mask = 0;
    // Remembers that an error has gone out, so that an empty result isn't reported twice.
    bool bad = false;
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, table);
        // Entries must be bare words, so "faces = on" is refused even though "faces" is known.
        if (!match || match->negated || clause.value.kind != OptionValue::Kind::None) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, message + clause.source + "\"");
            bad = true;
            continue;
        }
        // One word may add several bits, and naming a kind twice does no harm.
        mask |= bits(match->id);
    }
    // "faces, foo" gives one error and still returns the face bit; "foo" alone gives one error and
    // nullopt; an empty string has no clause to blame, so it is reported here.
    if (mask == 0 && !bad)
        errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, message + std::string(text) + "\"");
    if (mask == 0)
        return std::nullopt;
    return mask;
}

// The table id is a bit position, not a ready mask: id 2 gives 4.
unsigned targetBit(int id) { return 1u << id; }

// Turns a table id into bits over Kind. The "geometry" group covers shells, polylines, polygons,
// markers and text, but not segments, includes or styles.
unsigned contentsBits(int id)
{
    constexpr unsigned geometry = (1u << static_cast<int>(Kind::Shell)) | (1u << static_cast<int>(Kind::Polyline)) |
                                  (1u << static_cast<int>(Kind::Polygon)) | (1u << static_cast<int>(Kind::Marker)) |
                                  (1u << static_cast<int>(Kind::Text));
    switch (id) {
    case kSubsegment:
        return (1u << static_cast<int>(Kind::Segment)) | (1u << static_cast<int>(Kind::Include));
    case kGeometry:
        return geometry;
    case kEverything:
        // Sets the bits that belong to no kind as well, so the result isn't a count or list of
        // real kinds.
        return ~0u;
    default:
        // What remains are Kind values, which are small enough to shift by.
        return 1u << id;
    }
}

} // namespace

namespace {
// Whether text is word exactly, its terminator included: a word known here compares as a few bytes in
// line, and no byte of text past its end or its first difference is read.
template <std::size_t N>
bool isWord(const char *text, const char (&word)[N])
{
    // N counts the terminator. "locally" differs from "local" at index 5, where the word ends, and
    // "loc" differs at index 3, before anything past its own end is read.
    for (std::size_t i = 0; i < N; ++i)
        if (text[i] != word[i])
            return false;
    return true;
}

// Kept out of line so that the table search and the error text don't swell scope, whose two usual
// words return before this call.
[[gnu::noinline]] std::optional<Scope> anyScope(const char *text, ErrorChannel &errors)
{
    const auto id = single(text, kScopes, kUnknownScope, errors);
    // The cast back is valid because the ids in kScopes were made from Scope values.
    return id ? std::optional<Scope>(static_cast<Scope>(*id)) : std::nullopt;
}
} // namespace

// Every renumbering names its scope: the two spellings as the table has them are told apart in line,
// and anything else goes the general way.
std::optional<Scope> KeywordOptions::scope(const char *text, ErrorChannel &errors)
{
    if (isWord(text, kLocal))
        return Scope::Local;
    if (isWord(text, kGlobal))
        return Scope::Global;
    // Other capitals or extra blanks end up here, as do unknown words, which single reports.
    return anyScope(text, errors);
}

std::optional<TextEncoding> KeywordOptions::encoding(const char *text, ErrorChannel &errors)
{
    const auto id = single(text, kEncodings, kUnknownEncoding, errors);
    return id ? std::optional<TextEncoding>(static_cast<TextEncoding>(*id)) : std::nullopt;
}

std::optional<unsigned> KeywordOptions::vertexColorTargets(const char *text, ErrorChannel &errors)
{
    return keywordList(text, kVertexTargets, kUnknownTarget, errors, targetBit);
}

// Compares the raw text because the blanks are part of the pattern. Case counts too, so "Center"
// is refused.
std::optional<LinePattern> KeywordOptions::linePattern(const char *text, ErrorChannel &errors)
{
    // The bound must equal the number of entries in kLinePatterns.
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(text, kLinePatterns[i]) == 0)
            return static_cast<LinePattern>(i);
    errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kUnknownPattern + std::string(text) + "\"");
    return std::nullopt;
}

// "geometry, segments" returns the five geometry bits plus the Segment bit.
std::optional<unsigned> KeywordOptions::contentsFilter(const char *text, ErrorChannel &errors)
{
    return keywordList(text, kContents, kUnknownFilter, errors, contentsBits);
}

std::optional<OptimizeOptions> KeywordOptions::optimize(const char *text, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(text);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return std::nullopt;
    }
    // Starts with everything off, so an option the string doesn't mention comes back false rather
    // than unknown.
    OptimizeOptions options;
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kOptimize);
        if (!match) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownOptimize + clause.source + "\"");
            continue;
        }
        // The negation goes in with the clause, so a "no" in front and an explicit value are
        // settled together.
        const auto on = OptionValues::switchValue(clause, match->negated);
        if (!on) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadSwitch + clause.source + "\"");
            continue;
        }
        (match->id == kCollapse ? options.collapseMatrices
                                : match->id == kMerge ? options.mergeShells : options.discardUserData) = *on;
    }
    // Refused clauses don't stop this return; nullopt is kept for text that can't be parsed.
    return options;
}

// culling is written only by a clause with a valid switch, so the caller's earlier value, or its
// lack of one, survives empty or faulty text. The last valid clause wins.
void KeywordOptions::heuristics(const char *text, std::optional<bool> &culling, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(text);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kHeuristics);
        if (!match) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownHeuristic + clause.source + "\"");
            continue;
        }
        const auto on = OptionValues::switchValue(clause, match->negated);
        if (!on) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadSwitch + clause.source + "\"");
            continue;
        }
        culling = *on;
    }
}

// Normalising first lets " RGB " through as well as "rgb".
bool KeywordOptions::rgbSpace(const char *text, ErrorChannel &errors)
{
    if (OptionParser::normalizeWord(text) == "rgb")
        return true;
    errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kUnknownSpace + std::string(text) + "\"");
    return false;
}

} // namespace graphicsdb
