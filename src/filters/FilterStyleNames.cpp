/*
 * Builds the segment names by which filter styles are created and later found. An entity type is
 * first reduced to the type that stands for its group, then written in hexadecimal and, for a full
 * path, put behind the library name. The filter manager must create its segments under the same
 * group values, or the paths lead nowhere.
 */
#include "filters/FilterStyleNames.h"

#include "kavlocore/EntityType.h"

#include <cstdint>
#include <cstdio>

namespace KavloHoops {

namespace {

const char* const SegmentPrefix = "filter";

// An edge or face type therefore yields the same segment name as a vertex type.
int filterTypeOf(const int entityType)
{
    switch (entityType) {
    case KavloCore::EntityTypeVertex:
    case KavloCore::EntityTypeEdge:
    case KavloCore::EntityTypeFace:
        return KavloCore::EntityTypeVertex;
    case KavloCore::EntityTypePMI1:
    case KavloCore::EntityTypePMI2:
    case KavloCore::EntityTypePMI3:
    case KavloCore::EntityTypePMI4:
    case KavloCore::EntityTypePMI5:
    case KavloCore::EntityTypePMI6:
        return KavloCore::EntityTypePMI;
    default:
        return entityType;
    }
}

} // namespace

const char* const FilterStyleNames::StyleLibrary = "?style library/qlbr";

std::string FilterStyleNames::SegmentName(const int value)
{
    // Eight hexadecimal digits and the terminator are the longest result, so 16 characters
    // suffice. A value of 26 gives "1a" and the name "filter1a".
    char hex[16] = {};
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned int>(static_cast<std::uint32_t>(value)));
    return std::string(SegmentPrefix) + hex;
}

std::string FilterStyleNames::SegmentNameForEntityType(const int entityType)
{
    return SegmentName(filterTypeOf(entityType));
}

std::string FilterStyleNames::StylePathForEntityType(const int entityType)
{
    return std::string(StyleLibrary) + "/" + SegmentNameForEntityType(entityType);
}

} // namespace KavloHoops
