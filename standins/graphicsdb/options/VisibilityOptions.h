#pragma once

#include "core/AttributeSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace graphicsdb {

class ErrorChannel;
struct OptionClause;

// Visibility option strings: "geometry = off", " polygons= off", "markers only= on", "no text".
class VisibilityOptions {
public:
    // HC_Set_Visibility: merges left to right into target.
    static void apply(const char *spec, AttributeSet &target, ErrorChannel &errors);
    // The leaves a visibility keyword covers ("geometry", "markers", "faces", ...), or nullopt.
    static std::optional<LeafMask> leaves(std::string_view keyword);
    // "faces=on,edges=off" over the leaves set, in leaf order.
    static std::string show(LeafMask set, LeafMask on);
};

} // namespace graphicsdb
