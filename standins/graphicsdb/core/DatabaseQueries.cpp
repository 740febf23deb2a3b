// Queries: key status and type, owners and pathnames, existence, local attributes, contents searches,
// string parsing, system information, caches.
#include "core/Database.h"

#include "core/ChangeListener.h"
#include "core/Geometry.h"
#include "core/Include.h"
#include "core/TextOutput.h"
#include "options/ColorOptions.h"
#include "options/KeywordOptions.h"
#include "options/OptionParser.h"
#include "options/OptionValues.h"
#include "options/VisibilityOptions.h"

#include <cstring>
#include <string_view>

namespace graphicsdb {

namespace {

constexpr const char *kNullArgument = "null argument";
// Views: their lengths are known when written out, once per key check.
constexpr std::string_view kValid = "valid";
constexpr std::string_view kInvalid = "invalid";
constexpr const char *kInvalidKey = "invalid key ";
constexpr const char *kRootNoOwner = "the root has no owner";
constexpr const char *kNotInclude = "not an include: key ";
constexpr const char *kAboveRoot = "\"..\" above the root in \"";
constexpr const char *kUnknownExistence = "unknown existence keyword in \"";
constexpr const char *kUnknownChannel = "unknown colour channel \"";
constexpr const char *kUnknownInfo = "unknown system information item \"";
constexpr const char *kVersionItem = "hoops version";
constexpr const char *kVersion = "graphicsdb stand-in 1.0";
constexpr const char *kTooManySearches = "too many nested contents searches";
constexpr const char *kNoSearch = "no contents search is open";

std::string keyText(HC_KEY key) { return std::to_string(key); }

// Runs ahead of the argument checks in the queries below, so a call that fails later leaves an
// empty string instead of the caller's old text. It accepts null because the null check comes
// after it.
void clearText(char *text)
{
    if (text)
        text[0] = '\0';
}

// One int carries two sorts of id. Values below kKindBase (0 to 15 here) name attributes and
// totals; values from 100 up are a Kind added to kKindBase. New ids of the first sort must stay
// below 100, or existence() would take them for kinds.
enum Existence {
    kColor, kMatrix, kVisibility, kLocks, kLinePattern, kLineWeight, kMarkerSize, kMarkerSymbol, kTextFont,
    kTextAlignment, kTextSpacing, kHeuristics, kUserOptions, kUserData, kGeometry, kSubsegments,
    kKindBase = 100
};
// Spellings with the same id are synonyms. "subsegments" and "segments" differ: the first counts
// includes as well, the second counts plain segments alone.
constexpr KeywordEntry kExistenceWords[] = {
    {"color", kColor},
    {"colour", kColor},
    {"modelling matrix", kMatrix},
    {"modeling matrix", kMatrix},
    {"visibility", kVisibility},
    {"rendering options", kLocks},
    {"attribute lock", kLocks},
    {"line pattern", kLinePattern},
    {"line weight", kLineWeight},
    {"marker size", kMarkerSize},
    {"marker symbol", kMarkerSymbol},
    {"text font", kTextFont},
    {"text alignment", kTextAlignment},
    {"text spacing", kTextSpacing},
    {"heuristics", kHeuristics},
    {"user options", kUserOptions},
    {"user data", kUserData},
    {"geometry", kGeometry},
    {"subsegment", kSubsegments},
    {"subsegments", kSubsegments},
    {"segment", kKindBase + static_cast<int>(Kind::Segment)},
    {"segments", kKindBase + static_cast<int>(Kind::Segment)},
    {"include", kKindBase + static_cast<int>(Kind::Include)},
    {"includes", kKindBase + static_cast<int>(Kind::Include)},
    {"style", kKindBase + static_cast<int>(Kind::Style)},
    {"styles", kKindBase + static_cast<int>(Kind::Style)},
    {"shell", kKindBase + static_cast<int>(Kind::Shell)},
    {"shells", kKindBase + static_cast<int>(Kind::Shell)},
    {"polyline", kKindBase + static_cast<int>(Kind::Polyline)},
    {"polylines", kKindBase + static_cast<int>(Kind::Polyline)},
    {"polygon", kKindBase + static_cast<int>(Kind::Polygon)},
    {"polygons", kKindBase + static_cast<int>(Kind::Polygon)},
    {"marker", kKindBase + static_cast<int>(Kind::Marker)},
    {"markers", kKindBase + static_cast<int>(Kind::Marker)},
    {"text", kKindBase + static_cast<int>(Kind::Text)},
};

// Gives a count for contents and user data, and 0 or 1 for the matrix and the attributes. It looks
// at what is set on this segment itself, not at what its owners pass down.
long long existence(int id, const Segment &segment)
{
    const AttributeSet *a = segment.attributes();
    // Undoes the sum made in the table: id 100 + k asks for the number of items whose Kind has the
    // value k.
    if (id >= kKindBase)
        return segment.count(static_cast<Kind>(id - kKindBase));
    // These ids do not need an attribute set, so they are answered before the null test below.
    // Otherwise a segment with a matrix but no attributes would report 0 for its matrix.
    switch (id) {
    case kMatrix:
        return segment.matrix() ? 1 : 0;
    case kUserData:
        return segment.userData() ? static_cast<long long>(segment.userData()->count()) : 0;
    case kGeometry:
        return segment.geometryCount();
    case kSubsegments:
        return segment.count(Kind::Segment) + segment.count(Kind::Include);
    default:
        break;
    }
    // Without an attribute set, none of the remaining attributes can be set.
    if (!a)
        return 0;
    switch (id) {
    case kColor:
        return a->anyColor() ? 1 : 0;
    case kVisibility:
        return a->visibilitySet ? 1 : 0;
    case kLocks:
        return (a->locks || a->ignoreLocks) ? 1 : 0;
    case kLinePattern:
        return a->linePattern ? 1 : 0;
    case kLineWeight:
        return a->lineWeight ? 1 : 0;
    case kMarkerSize:
        return a->markerSize ? 1 : 0;
    case kMarkerSymbol:
        return a->markerSymbol ? 1 : 0;
    case kTextFont:
        return a->font.isSet() ? 1 : 0;
    case kTextAlignment:
        return a->textAlignment ? 1 : 0;
    case kTextSpacing:
        return a->textSpacing ? 1 : 0;
    case kHeuristics:
        return a->culling ? 1 : 0;
    case kUserOptions:
        return a->userOptions.empty() ? 0 : 1;
    default:
        return 0;
    }
}

} // namespace

// A key that resolves to nothing is a normal answer here, so this calls resolve and not
// resolveReported, which would raise an error.
void Database::showKeyStatus(HC_KEY key, char *status)
{
    if (!status) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    writeText(status, HC_KEY_STATUS_MAX, resolve(key, current()) ? kValid : kInvalid, errors_);
}

void Database::showKeyType(HC_KEY key, char *type)
{
    if (!type) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    Object *object = resolve(key, current());
    if (!object) {
        // An unknown key gets both the word "invalid" in the buffer and an error, unlike in
        // showKeyStatus, where the word alone is the answer.
        writeText(type, HC_KEY_TYPE_MAX, kInvalid, errors_);
        errors_.error(GRAPHICSDB_E_INVALID_KEY, kInvalidKey + keyText(key));
        return;
    }
    writeText(type, HC_KEY_TYPE_MAX, kindTypeName(object->kind()), errors_);
}

// Turns a key, renumbered or not, into the object's native key. resolve looks for native keys at
// -2 and below, so -1 is free to mean failure.
HC_KEY Database::showOriginalKey(HC_KEY key)
{
    Object *object = resolveReported(key);
    return object ? object->nativeKey() : -1;
}

HC_KEY Database::showOwner(const char *segment, char *owner)
{
    clearText(owner);
    if (!owner) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    Segment *found = lookup(segment, true);
    if (!found)
        return -1;
    // Must come before the owner is dereferenced below: the root has none.
    if (found->isRoot()) {
        errors_.error(GRAPHICSDB_E_NO_OWNER, kRootNoOwner);
        return -1;
    }
    // The key is returned only if the pathname was written. If writeText reports failure, the
    // result is -1, although the owner was found.
    return writeText(owner, HC_TEXT_MAX, pathname(*found->owner()), errors_) ? found->owner()->nativeKey() : -1;
}

// Works for any object with an owner, geometry and includes too, whereas showOwner starts from a
// segment's pathname.
HC_KEY Database::showOwnerByKey(HC_KEY key, char *owner)
{
    clearText(owner);
    if (!owner) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    Object *object = resolveReported(key);
    if (!object)
        return -1;
    if (!object->owner()) {
        errors_.error(GRAPHICSDB_E_NO_OWNER, kRootNoOwner);
        return -1;
    }
    return writeText(owner, HC_TEXT_MAX, pathname(*object->owner()), errors_) ? object->owner()->nativeKey() : -1;
}

HC_KEY Database::showIncludeSegment(HC_KEY key, char *path)
{
    clearText(path);
    if (!path) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    Object *object = resolveReported(key);
    if (!object)
        return -1;
    // The cast below is unchecked, so the kind has to be tested first.
    if (object->kind() != Kind::Include) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotInclude + keyText(key));
        return -1;
    }
    Segment &target = static_cast<Include *>(object)->target();
    return writeText(path, HC_TEXT_MAX, pathname(target), errors_) ? target.nativeKey() : -1;
}

void Database::showSegment(HC_KEY key, char *path)
{
    clearText(path);
    if (!path) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    Segment *segment = resolveSegmentReported(key);
    if (!segment)
        return;
    writeText(path, HC_TEXT_MAX, pathname(*segment), errors_);
}

// Works on names alone: it does not look up whether the segments exist. With /a/b open, "../c"
// starts from the names a, b; ".." drops b, c is added, and the result is "/a/c".
void Database::showPathnameExpansion(const char *path, char *expanded)
{
    clearText(expanded);
    if (!path || !expanded) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const auto spec = paths_.split(path);
    if (!spec)
        return;
    std::vector<std::string> names;
    // A relative path starts from the names of the open segment and its owners. The walk goes
    // upwards, so each name is put in front to keep the outermost first. The root is left out
    // because its name is empty.
    if (!spec->absolute)
        for (const Segment *s = &current(); s && !s->isRoot(); s = s->owner())
            names.insert(names.begin(), s->name());
    for (const std::string &component : spec->components) {
        if (component == ".")
            continue;
        if (component == "..") {
            // With no names left the path already stands at the root. The test also protects
            // pop_back, which is undefined on an empty vector. The buffer was cleared above, so it
            // stays empty on this error.
            if (names.empty()) {
                errors_.error(GRAPHICSDB_E_BAD_PATH, kAboveRoot + std::string(path) + "\"");
                return;
            }
            names.pop_back();
            continue;
        }
        names.push_back(component);
    }
    std::string out;
    for (const std::string &name : names)
        out += "/" + name;
    // No names left means the root itself, as with ".." while /a is open; the loop would give an
    // empty string for it.
    writeText(expanded, HC_TEXT_MAX, out.empty() ? "/" : out, errors_);
}

// Adds up the answers for all keywords in the filter, looking at the open segment. Asking for
// colour and shells on a segment with its own colour and three shells gives 1 + 3 = 4.
int Database::showExistence(const char *filter)
{
    if (!filter) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    const auto parsed = OptionParser::parse(filter);
    if (!parsed.ok) {
        errors_.error(GRAPHICSDB_E_OPTION_SYNTAX, parsed.error);
        return 0;
    }
    long long total = 0;
    for (const auto &clause : parsed.clauses) {
        const auto match = OptionValues::match(clause.keyword, kExistenceWords);
        // Existence words are bare: a negated word or one with a value is rejected like an unknown
        // one. The loop goes on, so the valid clauses still count.
        if (!match || match->negated || clause.value.kind != OptionValue::Kind::None) {
            errors_.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownExistence + clause.source + "\"");
            continue;
        }
        total += existence(match->id, current());
    }
    // The sum is kept in a long long and capped at 2147483647, so that the conversion to int
    // cannot turn a large count negative.
    return total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
}

void Database::showColor(char *spec)
{
    if (!spec) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const AttributeSet *a = current().attributes();
    // A segment without attributes gives an empty text and no error.
    writeText(spec, HC_TEXT_MAX, a ? ColorOptions::showAll(*a) : std::string(), errors_);
}

void Database::showOneColor(const char *type, char *color)
{
    clearText(color);
    if (!type || !color) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const std::string channel = OptionParser::normalizeWord(type);
    int found = -1;
    for (int c = 0; c < kChannelCount; ++c)
        if (channel == channelName(c))
            found = c;
    const AttributeSet *a = current().attributes();
    // Handled before the found < 0 test, so this word is accepted even though it need not be the
    // name of a channel.
    if (channel == "geometry") {
        // One text for all channels only when they agree.
        std::string first = a ? ColorOptions::show(a->color[0]) : std::string();
        // Compares the written form of each channel with that of channel 0. If they read red, red,
        // blue, the third clears the text and ends the loop; if channel 0 gives an empty text, the
        // loop does not start.
        for (int c = 1; c < kChannelCount && !first.empty(); ++c)
            if (ColorOptions::show(a->color[c]) != first)
                first.clear();
        writeText(color, HC_TEXT_MAX, first, errors_);
        return;
    }
    if (found < 0) {
        errors_.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownChannel + std::string(type) + "\"");
        return;
    }
    writeText(color, HC_TEXT_MAX, a ? ColorOptions::show(a->color[found]) : std::string(), errors_);
}

void Database::showVisibility(char *spec)
{
    if (!spec) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const AttributeSet *a = current().attributes();
    writeText(spec, HC_TEXT_MAX, a ? VisibilityOptions::show(a->visibilitySet, a->visibilityOn) : std::string(),
              errors_);
}

// Gives the segment's own matrix, not the product with those of its owners.
void Database::showModellingMatrix(float matrix[16])
{
    if (!matrix) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const Matrix *own = current().matrix();
    // An unset matrix reads as identity, so the caller cannot tell it from an identity matrix that
    // was set.
    const Matrix &m = own ? *own : kIdentity;
    // Writes 16 floats whatever the caller passed: the [16] in the parameter is only a pointer to
    // the compiler, so the array must really be that long.
    std::memcpy(matrix, m.data(), sizeof(float) * 16);
}

HC_BOOL Database::showSystemInfo(const char *item, char *text)
{
    clearText(text);
    if (!item || !text) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    if (OptionParser::normalizeWord(item) != kVersionItem) {
        errors_.error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownInfo + std::string(item) + "\"");
        return 0;
    }
    return writeText(text, HC_TEXT_MAX, kVersion, errors_) ? 1 : 0;
}

// Takes a snapshot of the matching items at once; findContents then hands them out one by one
// until endContentsSearch. Entries hold a kind and a key, not a pointer, so deleting objects
// during the search leaves no dangling pointers, though a key handed out later may no longer
// resolve.
void Database::beginContentsSearch(const char *segment, const char *filter)
{
    if (!segment || !filter) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    // A begin that fails here or below opens nothing. Its caller must then not call
    // endContentsSearch, which would end an enclosing search instead.
    if (searches_.full()) {
        errors_.error(GRAPHICSDB_E_TOO_DEEP, kTooManySearches);
        return;
    }
    Segment *found = lookup(segment, true);
    if (!found)
        return;
    const auto kinds = KeywordOptions::contentsFilter(filter, errors_);
    if (!kinds)
        return;
    std::vector<ContentsSearch::Entry> entries;
    // *kinds is a mask with one bit per Kind value: a kind with value 3 is kept when the bit 1 <<
    // 3 = 8 is set.
    for (const Object *item = found->items().first(); item; item = item->next())
        if (*kinds & (1u << static_cast<int>(item->kind())))
            entries.push_back(ContentsSearch::Entry{item->kind(), item->publicKey()});
    searches_.begin(std::move(entries));
}

HC_BOOL Database::findContents(char *type, HC_KEY *key)
{
    clearText(type);
    if (!type || !key) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    if (searches_.empty()) {
        errors_.error(GRAPHICSDB_E_NO_SEARCH, kNoSearch);
        return 0;
    }
    const ContentsSearch::Entry *entry = searches_.next();
    // Running out of entries is the normal end of the loop, not an error. type is empty and *key
    // untouched; the search stays open until endContentsSearch.
    if (!entry)
        return 0;
    writeText(type, HC_KEY_TYPE_MAX, kindTypeName(entry->kind), errors_);
    *key = entry->key;
    return 1;
}

void Database::endContentsSearch()
{
    if (searches_.empty()) {
        errors_.error(GRAPHICSDB_E_NO_SEARCH, kNoSearch);
        return;
    }
    searches_.end();
}

// Cuts the string at each character found in delimiter and copies one field. With "a/b//c" and
// "/", the fields are a, b, an empty one and c: offset 2 gives the empty field and returns 1,
// offset -1 gives 4 - 1 = 3, which is c.
HC_BOOL Database::parseString(const char *string, const char *delimiter, int offset, char *field)
{
    clearText(field);
    if (!string || !delimiter || !field) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    std::vector<std::string_view> fields;
    const std::string_view text(string);
    std::size_t start = 0;
    // Runs one step past the last character so that the last field is stored too; an empty string
    // thus has one empty field. The end test comes first, so text[i] is not read there. With an
    // empty delimiter the whole string is one field.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (*delimiter && std::strchr(delimiter, text[i]) != nullptr)) {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    const long long index = offset < 0 ? static_cast<long long>(fields.size()) + offset : offset;
    // An offset outside the fields returns 0 without an error, so a caller can count upwards until
    // it gets 0.
    if (index < 0 || index >= static_cast<long long>(fields.size()))
        return 0;
    return writeText(field, HC_TEXT_MAX, fields[static_cast<std::size_t>(index)], errors_) ? 1 : 0;
}

// Walks the owner tree from the root with its own stack instead of recursion. Include targets need
// not be followed, since they are segments of the same tree. cacheInvalidations_ goes up by one
// for each cache dropped.
void Database::relinquishMemory()
{
    std::vector<Segment *> work{root_};
    while (!work.empty()) {
        Segment *segment = work.back();
        work.pop_back();
        if (segment->dropMergedCache())
            ++cacheInvalidations_;
        if (segment->cache()) {
            segment->cache().reset();
            ++cacheInvalidations_;
        }
        for (Object *item = segment->items().first(); item; item = item->next()) {
            if (item->isSegment())
                work.push_back(static_cast<Segment *>(item));
            else if (item->isGeometry() && static_cast<Geometry *>(item)->cache()) {
                static_cast<Geometry *>(item)->cache().reset();
                ++cacheInvalidations_;
            }
            // A test of its own, not part of the chain above, so that a geometry holding both
            // caches loses both.
            if (item->isGeometry() && static_cast<Geometry *>(item)->drawCache()) {
                static_cast<Geometry *>(item)->drawCache().reset();
                ++cacheInvalidations_;
            }
        }
    }
    // Listeners are told once, after the database's own caches are gone.
    for (ChangeListener *listener : listeners_)
        listener->cachesRelinquished();
}

const AttributeSet &Database::merged(Segment &segment) { return effective_.merged(segment, changeCounter_); }

// Builds the state along the owner links alone; routes that lead to the segment through includes
// play no part.
NetState Database::ownershipState(Segment &segment)
{
    std::vector<Segment *> chain;
    for (Segment *s = &segment; s; s = s->owner())
        chain.push_back(s);
    NetState state = NetState::defaults();
    // The chain was gathered from the segment up to the root. It is entered in reverse, so that
    // each segment is applied on top of the state left by its owner.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state.enter(**it, merged(**it));
    return state;
}

} // namespace graphicsdb
