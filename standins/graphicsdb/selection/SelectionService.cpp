/*
 * Runs area selections and answers questions about the current hit. computeByArea checks its
 * arguments, resolves the segments, lets the selector collect hits and hands them to the list; the
 * show functions then read the entry under the list's cursor, which findRelated advances. Bad
 * arguments and a missing entry are reported to the database's error object, and the function
 * returns early. An entry names its owner by key rather than by pointer, so it can outlive the
 * segment.
 */
#include "graphicsdb/selection/SelectionService.h"

#include "core/Database.h"
#include "core/TextOutput.h"
#include "graphicsdb/viewing/SegmentViewing.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {
namespace {

constexpr const char *kNullArgument = "a required argument is null";
constexpr const char *kNotFinite = "an area bound is NaN or infinite";
constexpr const char *kNoSelection = "there is no selected entry";
constexpr const char *kTooManyEntries = "the selection holds more entries than are kept";
constexpr const char *kKeysTruncated = "the key list is longer than the buffer";
constexpr const char *kNegativeCapacity = "the capacity is negative";
constexpr const char *kOwnerGone = "the selected item's segment no longer exists";

} // namespace

SelectionService::SelectionService(Database &database, SubtreeBoxes &boxes)
    : database_(database), selector_(database, boxes)
{
}

int SelectionService::computeByArea(const char *display, const char *startSegment, const char *action, double left,
                                    double right, double bottom, double top)
{
    // A failed selection selects nothing: no entry of an earlier one may be read as its answer.
    list_.clear();
    if (display == nullptr || action == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    // NaN compares false with everything, so it has to be refused before the bounds are used as
    // limits.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top)) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return 0;
    }
    Segment *view = database_.lookup(display, true);
    if (view == nullptr) {
        return 0;
    }
    // A null start segment is allowed and means the display segment itself. The camera is taken
    // from the display segment in both cases.
    Segment *start = startSegment == nullptr ? view : database_.lookup(startSegment, true);
    if (start == nullptr) {
        return 0;
    }
    if (list_.replace(selector_.select(*start, SegmentViewing::cameraAt(*view),
                                       WindowRect::fromBounds(left, right, bottom, top)))) {
        database_.errors().warning(GRAPHICSDB_W_TRUNCATED, kTooManyEntries);
    }
    // This is the count after the cut: 100200 hits give the warning above and a result of 100000.
    return list_.count();
}

HC_BOOL SelectionService::findRelated()
{
    return list_.next() ? 1 : 0;
}

// The pointer leads into the list, so it must not be kept across another selection.
const SelectionEntry *SelectionService::current()
{
    const SelectionEntry *entry = list_.current();
    if (entry == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NO_SELECTION, kNoSelection);
    }
    return entry;
}

// Callers must have checked the arguments: count not null, capacity not negative, and keys not
// null unless capacity is 0. With 5 keys and a capacity of 3, the first 3 are copied, count
// becomes 3 and a warning is raised.
void SelectionService::writeKeys(const SelectionEntry &entry, int capacity, int *count, HC_KEY keys[])
{
    const int total = static_cast<int>(entry.keys.size());
    const int written = std::min(total, capacity);
    std::copy(entry.keys.begin(), entry.keys.begin() + written, keys);
    *count = written;
    if (written < total) {
        database_.errors().warning(GRAPHICSDB_W_TRUNCATED, kKeysTruncated);
    }
}

// The caller's array must have room for HC_SELECTION_KEYS_MAX keys, as its real size is not known
// here.
void SelectionService::showKeys(int *count, HC_KEY keys[])
{
    showKeysSized(HC_SELECTION_KEYS_MAX, count, keys);
}

void SelectionService::showKeysCount(int *count)
{
    if (count == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const SelectionEntry *entry = current();
    *count = entry != nullptr ? static_cast<int>(entry->keys.size()) : 0;
}

void SelectionService::showKeysSized(int capacity, int *count, HC_KEY keys[])
{
    // A null array is accepted with capacity 0. With a negative capacity it passes this test too
    // and is reported as a bad count below.
    if (count == nullptr || (keys == nullptr && capacity > 0)) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    if (capacity < 0) {
        database_.errors().error(GRAPHICSDB_E_BAD_COUNT, kNegativeCapacity);
        *count = 0;
        return;
    }
    const SelectionEntry *entry = current();
    if (entry == nullptr) {
        *count = 0;
        return;
    }
    writeKeys(*entry, capacity, count, keys);
}

void SelectionService::showPathname(char *pathname)
{
    if (pathname == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    // Emptied first, so that the early returns below leave a valid empty string.
    pathname[0] = '\0';
    const SelectionEntry *entry = current();
    if (entry == nullptr) {
        return;
    }
    // The key is resolved now because the segment may have been deleted since the selection. The
    // kind is checked before the cast, and the pathname is the segment's present one.
    Object *owner = database_.keys().native(entry->owner);
    if (owner == nullptr || !owner->isSegment()) {
        database_.errors().error(GRAPHICSDB_E_INVALID_KEY, kOwnerGone);
        return;
    }
    writeText(pathname, HC_TEXT_MAX, database_.pathname(static_cast<Segment &>(*owner)), database_.errors());
}

void SelectionService::showPosition(float *windowX, float *windowY, float *windowZ, float *x, float *y, float *z)
{
    // The pointers are all tested before the first write, so the caller gets six values or none.
    // Without a current entry the outputs stay as they were, whereas the key functions set their
    // count to 0.
    if (windowX == nullptr || windowY == nullptr || windowZ == nullptr || x == nullptr || y == nullptr ||
        z == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    const SelectionEntry *entry = current();
    if (entry == nullptr) {
        return;
    }
    *windowX = entry->window[0];
    *windowY = entry->window[1];
    *windowZ = entry->window[2];
    *x = entry->world[0];
    *y = entry->world[1];
    *z = entry->world[2];
}

} // namespace graphicsdb
