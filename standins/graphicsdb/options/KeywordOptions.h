#pragma once

#include "core/AttributeSet.h"
#include "core/Object.h"
#include "core/Text.h"

#include <optional>

namespace graphicsdb {

class ErrorChannel;

struct OptimizeOptions {
    bool collapseMatrices = false;
    bool mergeShells = false;
    bool discardUserData = false;
};

// The small option families: scopes, encodings, vertex-colour targets, line patterns, contents filters,
// optimization and heuristics. Each reports what it refuses and returns nullopt on failure.
class KeywordOptions {
public:
    static std::optional<Scope> scope(const char *text, ErrorChannel &errors);
    static std::optional<TextEncoding> encoding(const char *text, ErrorChannel &errors);
    // Bit set over VertexColorTarget.
    static std::optional<unsigned> vertexColorTargets(const char *text, ErrorChannel &errors);
    static std::optional<LinePattern> linePattern(const char *text, ErrorChannel &errors);
    // Bit set over Kind (1 << kind).
    static std::optional<unsigned> contentsFilter(const char *text, ErrorChannel &errors);
    static std::optional<OptimizeOptions> optimize(const char *text, ErrorChannel &errors);
    // Applies "culling [= on|off]" to target.
    static void heuristics(const char *text, std::optional<bool> &culling, ErrorChannel &errors);
    // The colour space "rgb" in any case.
    static bool rgbSpace(const char *text, ErrorChannel &errors);
};

} // namespace graphicsdb
