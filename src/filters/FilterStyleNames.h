#pragma once

#include "KavloHoopsExport.h"

#include <string>

namespace KavloHoops {

// Names of the style library and of its filter style segments.
class KAVLOHOOPS_API FilterStyleNames {
public:
    FilterStyleNames() = delete;

    // The style library segment, one for the process.
    static const char* const StyleLibrary;

    // "filter" followed by the value in lowercase hexadecimal, no prefix, no leading zeros; a
    // negative value is written as its 32-bit two's complement (-1 gives "filterffffffff").
    static std::string SegmentName(int value);
    // The style segment that holds the filter of an entity type: the topology kinds share the
    // vertex filter, the further PMI kinds share the PMI filter, any other value names its own.
    static std::string SegmentNameForEntityType(int entityType);
    // The absolute name of that style segment inside the style library.
    static std::string StylePathForEntityType(int entityType);
};

} // namespace KavloHoops
