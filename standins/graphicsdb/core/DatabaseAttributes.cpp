// Attribute setters: they act on the current segment and parse their option strings with the shared parser.
#include "core/Database.h"
#include "core/FiniteValues.h"

#include "options/ColorOptions.h"
#include "options/KeywordOptions.h"
#include "options/LockOptions.h"
#include "options/TextOptions.h"
#include "options/UserOptions.h"
#include "options/VisibilityOptions.h"

#include <cmath>
#include <cstring>

namespace graphicsdb {

namespace {
constexpr const char *kNullArgument = "null argument";
constexpr const char *kNotFinite = "value is NaN or infinite";
constexpr const char *kNegative = "value must not be negative: ";
constexpr const char *kBadSymbol = "a marker symbol has 1 to 63 bytes";
constexpr const char *kClamped = "colour component clamped to 0...1";
// In bytes, without the terminator.
constexpr std::size_t kMaxSymbolLength = 63;

// Whether text holds nothing but spaces, tabs and line breaks; an empty text counts as blank. The
// pointer must not be null.
bool blank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}
} // namespace

// Runs one edit on the current segment's attributes, then drops an empty set and notes the change.
template <class Edit>
static void editSegment(Segment &segment, Edit &&edit)
{
    // Callers follow this with touch(), which advances the change counter and tells the listeners.
    edit(segment.editAttributes());
    segment.clearAttributesIfEmpty();
}

// The frame is tested before the argument, so a null argument passed while the wrong frame is open
// reports the frame.
Segment *Database::settingTarget(const void *argument)
{
    if (!requireSegmentFrame())
        return nullptr;
    Segment &segment = current();
    if (!argument) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return nullptr;
    }
    return &segment;
}

Segment *Database::settingTarget(double nonNegative)
{
    if (!requireSegmentFrame())
        return nullptr;
    Segment &segment = current();
    // NaN compares false with 0, so the finiteness test is what refuses it. Zero passes; -1 does
    // not.
    if (!std::isfinite(nonNegative) || nonNegative < 0) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kNegative + std::to_string(nonNegative));
        return nullptr;
    }
    return &segment;
}

void Database::setColor(const char *spec)
{
    Segment *const target = settingTarget(spec);
    if (!target)
        return;
    Segment &segment = *target;
    // The parser writes straight into the segment's set and its result is not looked at, so the
    // segment is touched whatever the string held. The other setters built on editSegment() with a
    // parser work the same way.
    editSegment(segment, [&](AttributeSet &a) { ColorOptions::apply(spec, a, errors_); });
    // Comes after the edit, so that listeners called from touch() find the new attributes.
    touch(segment);
}

void Database::setColorByValue(const char *types, const char *colorSpace, double a, double b, double c)
{
    if (!requireSegmentFrame())
        return;
    Segment &segment = current();
    if (!types || !colorSpace) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    // One bit per channel: if types selects channels 0 and 2, the value is 5 and the loop below
    // writes color[0] and color[2].
    unsigned channels = 0;
    if (!ColorOptions::channels(types, channels, errors_) || !KeywordOptions::rgbSpace(colorSpace, errors_))
        return;
    // Precedes the clamping, so an infinite component refuses the call, while a finite one out of
    // range is brought into it with a warning.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return;
    }
    // Shared by the three components, so the call gives one warning however many of them were
    // changed.
    bool clamped = false;
    const Rgb rgb{ColorOptions::clamp(a, clamped), ColorOptions::clamp(b, clamped), ColorOptions::clamp(c, clamped)};
    if (clamped)
        errors_.warning(GRAPHICSDB_W_CLAMPED, kClamped);
    editSegment(segment, [&](AttributeSet &set) {
        for (int channel = 0; channel < kChannelCount; ++channel)
            if (channels & (1u << channel))
                set.color[channel].diffuse = rgb;
    });
    touch(segment);
}

void Database::setVisibility(const char *spec)
{
    Segment *const target = settingTarget(spec);
    if (!target)
        return;
    Segment &segment = *target;
    editSegment(segment, [&](AttributeSet &a) { VisibilityOptions::apply(spec, a, errors_); });
    touch(segment);
}

void Database::setRenderingOptions(const char *options)
{
    Segment *const target = settingTarget(options);
    if (!target)
        return;
    Segment &segment = *target;
    editSegment(segment, [&](AttributeSet &a) { LockOptions::apply(options, a, errors_); });
    touch(segment);
}

void Database::setUserOptions(const char *options)
{
    Segment *const target = settingTarget(options);
    if (!target)
        return;
    Segment &segment = *target;
    // The parser is handed the user options alone, so the other attributes of the set are out of
    // its reach.
    editSegment(segment, [&](AttributeSet &a) { UserOptions::apply(options, a.userOptions, errors_); });
    touch(segment);
}

void Database::setHeuristics(const char *options)
{
    Segment *const target = settingTarget(options);
    if (!target)
        return;
    Segment &segment = *target;
    editSegment(segment, [&](AttributeSet &a) { KeywordOptions::heuristics(options, a.culling, errors_); });
    touch(segment);
}

void Database::setLinePattern(const char *pattern)
{
    Segment *const target = settingTarget(pattern);
    if (!target)
        return;
    Segment &segment = *target;
    // Parsed before editAttributes() is called, so a refused pattern leaves the segment and the
    // change counter as they were.
    const auto parsed = KeywordOptions::linePattern(pattern, errors_);
    if (!parsed)
        return;
    segment.editAttributes().linePattern = *parsed;
    touch(segment);
}

void Database::setLineWeight(double weight)
{
    Segment *const target = settingTarget(weight);
    if (!target)
        return;
    Segment &segment = *target;
    // A value is stored for certain, so there is no empty set to drop as in editSegment().
    segment.editAttributes().lineWeight = weight;
    touch(segment);
}

void Database::setMarkerSize(double size)
{
    Segment *const target = settingTarget(size);
    if (!target)
        return;
    Segment &segment = *target;
    segment.editAttributes().markerSize = size;
    touch(segment);
}

void Database::setMarkerSymbol(const char *symbol)
{
    Segment *const target = settingTarget(symbol);
    if (!target)
        return;
    Segment &segment = *target;
    // Bytes are counted, not characters: 63 pass and 64 are refused, as is an empty string.
    const std::size_t length = std::strlen(symbol);
    if (length < 1 || length > kMaxSymbolLength) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kBadSymbol);
        return;
    }
    segment.editAttributes().markerSymbol = std::string(symbol, length);
    touch(segment);
}

void Database::setModellingMatrix(const float matrix[16])
{
    Segment *const target = settingTarget(matrix);
    if (!target)
        return;
    Segment &segment = *target;
    Matrix m;
    // The whole array is tested before the segment is changed, so one NaN among the 16 values
    // keeps the old matrix.
    if (!finiteValues<std::tuple_size<Matrix>::value>(matrix)) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return;
    }
    // A bytewise copy, so Matrix has to hold floats: with wider elements, sizeof m would read past
    // the caller's array.
    std::memcpy(m.data(), matrix, sizeof m);
    segment.setMatrix(m);
    touch(segment);
}

void Database::setTextFont(const char *options)
{
    Segment *const target = settingTarget(options);
    if (!target)
        return;
    Segment &segment = *target;
    editSegment(segment, [&](AttributeSet &a) { TextOptions::applyFont(options, a.font, errors_); });
    touch(segment);
}

void Database::setTextAlignment(const char *alignment)
{
    Segment *const target = settingTarget(alignment);
    if (!target)
        return;
    Segment &segment = *target;
    // A blank alignment is accepted without effect: no error is reported, an alignment set earlier
    // stays, and touch() is not called.
    if (blank(alignment))
        return;
    const auto parsed = TextOptions::alignment(alignment, errors_);
    if (!parsed)
        return;
    segment.editAttributes().textAlignment = *parsed;
    touch(segment);
}

void Database::setTextSpacing(double spacing)
{
    // settingTarget(double) would refuse negative values, which are legal for spacing; here the
    // number only has to be finite.
    if (!requireSegmentFrame())
        return;
    Segment &segment = current();
    if (!std::isfinite(spacing)) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return;
    }
    segment.editAttributes().textSpacing = spacing;
    touch(segment);
}

} // namespace graphicsdb
