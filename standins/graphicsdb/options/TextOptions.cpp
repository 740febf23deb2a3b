/*
 * Reads text font and alignment strings into their structures and writes them back as text. For
 * fonts, applyFont parses the string, looks up each clause's keyword and lets applyField check and
 * store the value, so one bad clause is reported without stopping the others. Alignment strings
 * are scanned character by character without the option parser, and there the first bad character
 * rejects the whole text.
 */
#include "options/TextOptions.h"

#include "core/ErrorChannel.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"

#include <cstdio>

namespace graphicsdb {

namespace {

enum FontField { kName, kSize, kTransforms, kWidthScale };
constexpr KeywordEntry kFontWords[] = {
    {"name", kName}, {"size", kSize}, {"transforms", kTransforms}, {"width scale", kWidthScale},
};
// Words must be lower case with single blanks, because number() folds the unit text that way
// before it is looked up; "12 PT" therefore matches "pt".
constexpr KeywordEntry kUnitWords[] = {
    {"points", static_cast<int>(SizeUnit::Points)}, {"pt", static_cast<int>(SizeUnit::Points)},
    {"wsu", static_cast<int>(SizeUnit::Wsu)},       {"oru", static_cast<int>(SizeUnit::Oru)},
    {"sru", static_cast<int>(SizeUnit::Sru)},       {"pixels", static_cast<int>(SizeUnit::Pixels)},
};

constexpr const char *kUnknownFontOption = "unknown text font option in \"";
constexpr const char *kBadFontValue = "bad text font value in \"";
constexpr const char *kBadAlignment = "bad text alignment \"";

// 17 significant digits let a double be read back to the same value, at the price of longer text:
// 0.1 shows as 0.10000000000000001.
std::string number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Writes to font only after the clause has passed its checks; false means the value does not suit
// the field. Only transforms can be negated.
bool applyField(const OptionClause &clause, int field, bool negated, TextFont &font)
{
    switch (field) {
    case kName:
        // Atoms and quoted texts are both taken as names, with their case kept.
        if (negated || clause.value.kind == OptionValue::Kind::None || clause.value.kind == OptionValue::Kind::List ||
            clause.value.text.empty())
            return false;
        font.name = clause.value.text;
        return true;
    case kSize: {
        double size = 0;
        std::string unitText;
        if (negated || clause.value.kind != OptionValue::Kind::Atom ||
            !OptionValues::number(clause.value.text, size, &unitText) || size <= 0)
            return false;
        // A size without a unit sets points, even where font held another unit before: "size=12
        // wsu, size=10" ends as 10 points.
        SizeUnit unit = SizeUnit::Points;
        if (!unitText.empty()) {
            // The unit goes through the keyword matcher, which also understands "no pt", so a
            // negated match has to be refused here.
            const auto match = OptionValues::match(unitText, kUnitWords);
            if (!match || match->negated)
                return false;
            unit = static_cast<SizeUnit>(match->id);
        }
        font.size = size;
        font.unit = unit;
        return true;
    }
    case kTransforms: {
        const auto on = OptionValues::switchValue(clause, negated);
        if (!on)
            return false;
        font.transforms = *on;
        return true;
    }
    case kWidthScale: {
        double scale = 0;
        // No unit argument is passed, so "0.5 pt" fails while "0.5" is accepted.
        if (negated || clause.value.kind != OptionValue::Kind::Atom ||
            !OptionValues::number(clause.value.text, scale) || scale <= 0)
            return false;
        font.widthScale = scale;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void TextOptions::applyFont(const char *options, TextFont &target, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(options);
    // A syntax error leaves target as it was, since no clause has been applied yet.
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kFontWords);
        if (!match) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownFontOption + clause.source + "\"");
            continue;
        }
        // Each clause works on a copy, so a refused one changes nothing: "size=-1, transforms=off"
        // reports the size and still switches transforms off.
        TextFont updated = target;
        if (!applyField(clause, match->id, match->negated, updated)) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadFontValue + clause.source + "\"");
            continue;
        }
        target = updated;
    }
}

// Accepts at most one horizontal mark, one vertical mark and one star, in any order and with
// blanks between them. "<v" and "v <" give the same result, while "<>" fails at the second mark.
std::optional<TextAlignment> TextOptions::alignment(const char *text, ErrorChannel &errors)
{
    TextAlignment result;
    bool horizontal = false, vertical = false, centred = false;
    for (const char *p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '<' || c == '>') && !horizontal) {
            result.horizontal = c;
            horizontal = true;
        } else if ((c == '^' || c == 'v' || c == 'V') && !vertical) {
            // Both cases of the letter are stored as 'v', so later code has one form to compare.
            result.vertical = 'v' == c || 'V' == c ? 'v' : '^';
            vertical = true;
        } else if (c == '*' && !centred) {
            // A star changes no field; it is only counted so that a second one is refused. An axis
            // without a mark keeps its default.
            centred = true;
        } else {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadAlignment + std::string(text) + "\"");
            return std::nullopt;
        }
    }
    return result;
}

// Lists only the fields that are set, so a font with none gives an empty string.
std::string TextOptions::showFont(const TextFont &font)
{
    std::string out;
    auto add = [&out](const std::string &clause) { out += (out.empty() ? "" : ",") + clause; };
    if (font.name)
        add("name=" + *font.name);
    // An absent unit shows as points, the same default applyField uses.
    if (font.size)
        add("size=" + number(*font.size) + " " + sizeUnitText(font.unit.value_or(SizeUnit::Points)));
    if (font.transforms)
        add(std::string("transforms=") + (*font.transforms ? "on" : "off"));
    if (font.widthScale)
        add("width scale=" + number(*font.widthScale));
    return out;
}

// An axis holding '*' is left out; if both do, a single "*" stands for them.
std::string TextOptions::showAlignment(const TextAlignment &alignment)
{
    std::string out;
    if (alignment.horizontal != '*')
        out += alignment.horizontal;
    if (alignment.vertical != '*')
        out += alignment.vertical;
    return out.empty() ? "*" : out;
}

} // namespace graphicsdb
