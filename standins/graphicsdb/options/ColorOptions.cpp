/*
 * Turns colour option strings into per-channel changes on an attribute set, and colours back into
 * text. apply and channels parse the whole string before acting on it, so a syntax error changes
 * no colour, while a clause that fails later is reported and skipped and the others still count. A
 * value goes to parseColorValue, which tells a single colour from a list of diffuse and
 * transmission parts, then to parseRgb, which tries a colour name before r, g and b components.
 * The clamped flag travels down that path by reference and is only raised, so one warning covers a
 * whole clause.
 */
#include "options/ColorOptions.h"

#include "core/ErrorChannel.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace graphicsdb {

namespace {

// One past the last channel index, so as a table id it can't be mistaken for a single channel.
constexpr int kAllChannels = kChannelCount;
constexpr KeywordEntry kChannelWords[] = {
    {"geometry", kAllChannels}, {"color", kAllChannels}, {"colour", kAllChannels}, {"faces", kFaces},
    {"edges", kEdges},          {"lines", kLines},       {"markers", kMarkers},     {"text", kText},
};

struct NamedColor {
    const char *name;
    Rgb rgb;
};
constexpr NamedColor kColorNames[] = {
    {"black", {0, 0, 0}},   {"white", {1, 1, 1}},   {"red", {1, 0, 0}},       {"green", {0, 1, 0}},
    {"blue", {0, 0, 1}},    {"yellow", {1, 1, 0}},  {"cyan", {0, 1, 1}},      {"magenta", {1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
};

constexpr const char *kUnknownChannel = "unknown colour channel in \"";
constexpr const char *kBadColor = "bad colour value in \"";
constexpr const char *kClamped = "colour component clamped to 0...1 in \"";
constexpr const char *kNoChannels = "no colour channel named in \"";

// The messages above end in an opening quote; this supplies the clause and the closing one.
std::string quoteEnd(const std::string &clause) { return clause + "\""; }

// Folds case and blanks before the search, so " RED " finds "red". out is written only on a match,
// which lets parseRgb go on to try components.
bool namedColor(std::string_view text, Rgb &out)
{
    const std::string word = OptionParser::normalizeWord(text);
    for (const auto &named : kColorNames)
        if (word == named.name) {
            out = named.rgb;
            return true;
        }
    return false;
}

// "r=1 g=0.8 b=0", with optional commas; each component exactly once.
bool rgbBody(std::string_view text, Rgb &out, bool &clamped)
{
    // Kept apart from values because 0 is a legal component and can't mark a missing one.
    bool seen[3] = {false, false, false};
    float values[3] = {0, 0, 0};
    std::size_t i = 0;
    // A comma counts as a blank here, so "r=1,g=0,b=0" and "r=1 g=0 b=0" read alike.
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',' || text[i] == '\r' ||
                                   text[i] == '\n'))
            ++i;
    };
    for (;;) {
        skip();
        if (i >= text.size())
            break;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const int component = letter == 'r' ? 0 : letter == 'g' ? 1 : letter == 'b' ? 2 : -1;
        // A repeated letter fails the whole body instead of letting the last value win.
        if (component < 0 || seen[component])
            return false;
        ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size() || text[i] != '=')
            return false;
        ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        // std::from_chars doesn't take a leading plus, so "+0.5" would fail without this step.
        if (i < text.size() && text[i] == '+')
            ++i;
        double value = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // std::from_chars accepts "inf" and "nan". A NaN would pass both comparisons in clamp and
        // reach the attributes, so it has to be stopped here.
        if (result.ec != std::errc() || !std::isfinite(value))
            return false;
        // Resume where the number ended: for "1 g=0" that is the blank before g.
        i = static_cast<std::size_t>(result.ptr - text.data());
        values[component] = ColorOptions::clamp(value, clamped);
        seen[component] = true;
    }
    if (!seen[0] || !seen[1] || !seen[2])
        return false;
    // out is assigned once everything has parsed, so a failure leaves it as it was, though clamped
    // may already be set.
    out = Rgb{values[0], values[1], values[2]};
    return true;
}

// Recognises "(r=1 g=0 b=0)". The parser sees no commas there and makes one clause, keyword "r"
// with the value "1 g=0 b=0", so the first keyword is the test and the list's raw text is what
// rgbBody reads.
bool startsRgbBody(const OptionValue &value)
{
    if (value.clauses.empty())
        return false;
    const std::string &kw = value.clauses.front().keyword;
    return kw == "r" || kw == "g" || kw == "b";
}

bool parseRgb(const OptionValue &value, Rgb &out, bool &clamped)
{
    switch (value.kind) {
    case OptionValue::Kind::Atom:
    case OptionValue::Kind::Quoted:
        return namedColor(value.text, out) || rgbBody(value.text, out, clamped);
    case OptionValue::Kind::List:
        // "(red)" arrives as a list of one clause whose keyword is the colour name and which has
        // no value.
        if (value.clauses.size() == 1 && value.clauses.front().value.kind == OptionValue::Kind::None &&
            namedColor(value.clauses.front().keyword, out))
            return true;
        return startsRgbBody(value) && rgbBody(value.text, out, clamped);
    case OptionValue::Kind::None:
        break;
    }
    return false;
}

bool parseColorValue(const OptionValue &value, ChannelColor &out, bool &clamped)
{
    // Single colours take this branch: a non-list, an r/g/b body, or one bare word in parentheses.
    // A bare "diffuse" or "transmission" is kept out, so that it fails below for having no colour.
    if (value.kind != OptionValue::Kind::List || startsRgbBody(value) ||
        (value.clauses.size() == 1 && value.clauses.front().value.kind == OptionValue::Kind::None &&
         value.clauses.front().keyword != "diffuse" && value.clauses.front().keyword != "transmission")) {
        Rgb rgb;
        if (!parseRgb(value, rgb, clamped))
            return false;
        out.diffuse = rgb;
        return true;
    }
    for (const auto &component : value.clauses) {
        Rgb rgb;
        // The keyword is empty when a parenthesised group stands alone, as in "((r=1 g=0 b=0),
        // transmission = gray)"; such a group is the diffuse colour.
        if (component.keyword == "diffuse" || component.keyword.empty()) {
            if (!parseRgb(component.value, rgb, clamped))
                return false;
            out.diffuse = rgb;
        } else if (component.keyword == "transmission") {
            if (!parseRgb(component.value, rgb, clamped))
                return false;
            // Parts may come in either order, and a repeated part replaces the earlier one.
            out.transmission = rgb;
        } else if (component.value.kind == OptionValue::Kind::None && namedColor(component.keyword, rgb)) {
            out.diffuse = rgb;
        } else {
            return false;
        }
    }
    // An empty list "()" gets through the loop without setting a part and is refused here.
    return out.isSet();
}

// %g drops trailing zeros and rounds to six significant digits, so the float nearest 0.8 prints as
// "0.8". The longest such text fits easily in the buffer.
std::string number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

} // namespace

// Leaves clamped alone when the value is in range, so a caller can pass the same flag for several
// components and must start it at false. 1.5 gives 1 and raises it.
float ColorOptions::clamp(double value, bool &clamped)
{
    if (value < 0) {
        clamped = true;
        return 0.0f;
    }
    if (value > 1) {
        clamped = true;
        return 1.0f;
    }
    return static_cast<float>(value);
}

// Clauses take effect from left to right: "geometry = red, edges = blue" leaves the edges blue and
// the other channels red.
void ColorOptions::apply(const char *spec, AttributeSet &target, ErrorChannel &errors)
{
    const auto parsed = OptionParser::parse(spec);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return;
    }
    for (const auto &clause : parsed.clauses) {
        const auto channel = OptionValues::match(clause.keyword, kChannelWords);
        if (!channel || channel->negated) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownChannel + quoteEnd(clause.source));
            continue;
        }
        // Fresh for each clause, so a value that fails halfway never reaches target.
        ChannelColor color;
        bool clamped = false;
        if (!parseColorValue(clause.value, color, clamped)) {
            errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kBadColor + quoteEnd(clause.source));
            continue;
        }
        if (clamped)
            errors.warning(GRAPHICSDB_W_CLAMPED, kClamped + quoteEnd(clause.source));
        for (int c = 0; c < kChannelCount; ++c) {
            if (channel->id != kAllChannels && channel->id != c)
                continue;
            // Copying just the parts that were named keeps the rest: "faces = (transmission =
            // gray)" leaves the diffuse colour of the faces alone.
            if (color.diffuse)
                target.color[c].diffuse = color.diffuse;
            if (color.transmission)
                target.color[c].transmission = color.transmission;
        }
    }
}

// A true result means at least one channel was named; other clauses may still have been reported.
bool ColorOptions::channels(const char *types, unsigned &mask, ErrorChannel &errors)
{
    mask = 0;
    const auto parsed = OptionParser::parse(types);
    if (!parsed.ok) {
        errors.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return false;
    }
    for (const auto &clause : parsed.clauses) {
        const auto channel = OptionValues::match(clause.keyword, kChannelWords);
        if (!channel || channel->negated || clause.value.kind != OptionValue::Kind::None) {
            errors.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownChannel + quoteEnd(clause.source));
            continue;
        }
        // Channel c is bit c, and the all-channels word sets the bits below kChannelCount; a count
        // of 5 would give 31.
        mask |= channel->id == kAllChannels ? (1u << kChannelCount) - 1 : 1u << channel->id;
    }
    // Clauses that failed have been reported already, so this error is for text with no clauses,
    // such as "" or ",".
    if (mask == 0 && parsed.clauses.empty())
        errors.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kNoChannels + std::string(types) + "\"");
    return mask != 0;
}

std::string ColorOptions::rgbText(const Rgb &rgb)
{
    return "(r=" + number(rgb.r) + " g=" + number(rgb.g) + " b=" + number(rgb.b) + ")";
}

// A lone diffuse colour goes out without a label because parseColorValue reads an unlabelled
// colour as diffuse. Transmission needs its label to be read back.
std::string ColorOptions::show(const ChannelColor &color)
{
    if (color.diffuse && color.transmission)
        return "(diffuse=" + rgbText(*color.diffuse) + ",transmission=" + rgbText(*color.transmission) + ")";
    if (color.diffuse)
        return rgbText(*color.diffuse);
    if (color.transmission)
        return "(transmission=" + rgbText(*color.transmission) + ")";
    return "";
}

std::string ColorOptions::showAll(const AttributeSet &attributes)
{
    std::string out;
    for (int c = 0; c < kChannelCount; ++c) {
        if (!attributes.color[c].isSet())
            continue;
        // Testing out rather than c avoids a leading comma when the first channels are unset.
        if (!out.empty())
            out += ",";
        out += std::string(channelName(c)) + "=" + show(attributes.color[c]);
    }
    return out;
}

} // namespace graphicsdb
