#pragma once

#include "KavloHoopsExport.h"

namespace KavloHoops {

// Second base of the geometry items that own one piece of graphics geometry: holds the key the
// item's constructor inserted and deletes that geometry when the item goes.
class KAVLOHOOPS_API GeometryItemHoops {
public:
    virtual ~GeometryItemHoops();

    // The insertion key; 0 when the constructor inserted nothing.
    long long GetKey() const;

protected:
    GeometryItemHoops() = default;
    GeometryItemHoops(const GeometryItemHoops&) = delete;
    GeometryItemHoops& operator=(const GeometryItemHoops&) = delete;

    // Gives the inserted geometry the item's identifier as its local key; the stored key stays the
    // insertion key. A refused renumbering answers false, and throws when the host allows it.
    bool renumberKey(const unsigned long long& id);

    // Stores an insertion result; a refused insertion (-1) leaves the item without geometry.
    void setInsertedKey(long long inserted);
    // Stores an insertion result and, when there is geometry, renumbers it to the item's identifier.
    void keepRenumbered(long long inserted, const unsigned long long& id);
    bool hasGeometry() const;

    // Colours all geometry of the open segment with the first three of the given components.
    static void colorOpenSegmentGeometry(const float* rgb);

    // Starts at 0 so that an item whose constructor throws before inserting deletes nothing.
    long long key = 0;
};

} // namespace KavloHoops
