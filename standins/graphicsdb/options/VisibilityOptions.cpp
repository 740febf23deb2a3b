/*
 * Translates visibility keywords into masks of leaves and applies or prints their on and off
 * states. Each clause passes through the keyword table, then switchValue, and leavesOf turns the
 * matched id into the mask given to the attribute set. A clause that fails is reported and
 * skipped, while a syntax error stops the string before anything is changed.
 */
#include "options/VisibilityOptions.h"

#include "core/ErrorChannel.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"

namespace graphicsdb {

namespace {

// Ids for keywords that cover a group of leaves. They must differ from the leaf indexes in the
// same table, because leavesOf has only the id to tell them apart.
constexpr int kGeometry = 100;
constexpr int kMarkers = 101;
constexpr int kEverything = 102;
constexpr KeywordEntry kVisibilityWords[] = {
    {"geometry", kGeometry},
    {"everything", kEverything},
    {"faces", kLeafFaces},
    {"edges", kLeafEdges},
    {"lines", kLeafLines},
    {"polygons", kLeafPolygons},
    {"markers", kMarkers},
    {"markers only", kLeafMarkersOnly},
    {"vertices", kLeafVertices},
    {"text", kLeafText},
    {"lights", kLeafLights},
    {"cutting planes", kLeafCuttingPlanes},
    {"cut geometry", kLeafCutGeometry},
};

constexpr const char *kUnknownCategory = "unknown visibility category in \"";
constexpr const char *kBadSwitch = "visibility needs on or off in \"";

LeafMask leavesOf(int id)
{
    switch (id) {
    case kGeometry:
        return kGeometryLeaves;
    case kMarkers:
        return kMarkersLeaves;
    case kEverything:
        return kAllLeaves;
    default:
        // A single leaf's id is its bit position, so an id of 3 gives mask 8. A new group id needs
        // its own case above, or it would be used as a shift count.
        return static_cast<LeafMask>(1u << id);
    }
}

} // namespace

std::optional<LeafMask> VisibilityOptions::leaves(std::string_view keyword)
{
    const auto match = OptionValues::match(keyword, kVisibilityWords);
    // A mask cannot express negation, so "no faces" gives nullopt rather than the leaves of
    // "faces".
    if (!match || match->negated)
        return std::nullopt;
    return leavesOf(match->id);
}

void VisibilityOptions::apply(const char *spec, AttributeSet &target, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(spec);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kVisibilityWords);
        if (!match) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownCategory + clause.source + "\"");
            continue;
        }
        const auto on = OptionValues::switchValue(clause, match->negated);
        if (!on) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadSwitch + clause.source + "\"");
            continue;
        }
        // Order matters where masks overlap: "everything=off, text=on" first passes the full mask
        // as off, then the text bit as on.
        target.setLeaves(leavesOf(match->id), *on);
    }
}

std::string VisibilityOptions::show(LeafMask set, LeafMask on)
{
    std::string out;
    for (int leaf = 0; leaf < kLeafCount; ++leaf) {
        // Bits of on count only where set has them too: set 3 with on 1 prints the first leaf as
        // on, the second as off and no others.
        if (!(set & (1u << leaf)))
            continue;
        if (!out.empty())
            out += ",";
        out += std::string(leafName(leaf)) + ((on & (1u << leaf)) ? "=on" : "=off");
    }
    return out;
}

} // namespace graphicsdb
