// The viewer's command line: an optional model file and the options of issue 12, parsed strictly.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KavloView {

enum class ViewDirection { Front, Top, Side, Iso };

struct PixelPosition {
    int x = 0;
    int y = 0;
};

// Display switches that --filter may set; unset ones keep the viewer's defaults.
struct FilterSwitches {
    std::optional<bool> faces;
    std::optional<bool> edges;
    std::optional<bool> vertices;
    std::optional<bool> clouds;
    std::optional<bool> pmi;
};

struct ViewerOptions {
    static constexpr int kMinPixels = 16;
    static constexpr int kMaxPixels = 8192;
    static constexpr const char* kDefaultOut = "kavlo-view.png";

    std::string model;                 // empty: the built-in sample assembly
    std::vector<PixelPosition> picks;  // --pick, in order
    bool select = false;               // --select: picks add to the selection instead of replacing it
    std::vector<PixelPosition> hides;  // --hide, in order
    FilterSwitches filter;
    bool tessellation = false;
    std::string report;                // --report FILE; empty: none
    int width = 800;
    int height = 600;
    ViewDirection view = ViewDirection::Iso;
    std::string out = kDefaultOut;
    bool help = false;
};

// Throws ViewerError (usage) naming the offending argument.
ViewerOptions ParseOptions(const std::vector<std::string>& arguments);

// The usage text printed by --help.
const char* UsageText();

} // namespace KavloView
