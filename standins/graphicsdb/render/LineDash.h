// The on and off runs of a line pattern, measured in pixels along the line, carried on from one
// segment of a polyline to the next so that the pattern runs through its corners.
#pragma once

#include "core/AttributeSet.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API LineDash {
public:
    explicit LineDash(LinePattern pattern);

    // Whether the pixel at this distance from the start of the line is drawn.
    bool on(double distance) const;
    bool solid() const { return runCount_ == 0; }

private:
    static constexpr int kMaxRuns = 4;
    // Alternating on and off lengths, starting with on.
    double runs_[kMaxRuns] = {};
    int runCount_ = 0;
    double period_ = 0.0;
};

} // namespace graphicsdb
