/*
 * Tells whether a pixel at a given distance along a line is drawn, from run lengths and their sum
 * that the constructor copies out of a table. A pattern without an entry keeps no runs and so is
 * solid.
 */
#include "graphicsdb/render/LineDash.h"

#include <cmath>

namespace graphicsdb {
namespace {

struct DashRuns {
    LinePattern pattern;
    int count;
    double runs[4];
};

// Pixel lengths of the on and off runs of each pattern; the solid pattern has none.
constexpr DashRuns kDashRuns[] = {
    {LinePattern::Dashed, 2, {8, 5, 0, 0}},
    {LinePattern::Dotted, 2, {2, 4, 0, 0}},
    {LinePattern::DashDot, 4, {8, 3, 2, 3}},
    {LinePattern::Center, 4, {16, 4, 4, 4}},
};

} // namespace

LineDash::LineDash(LinePattern pattern)
{
    for (const DashRuns &entry : kDashRuns) {
        if (entry.pattern != pattern) {
            continue;
        }
        runCount_ = entry.count;
        for (int i = 0; i < entry.count; ++i) {
            runs_[i] = entry.runs[i];
            period_ += entry.runs[i];
        }
    }
}

bool LineDash::on(double distance) const
{
    if (runCount_ == 0) {
        return true;
    }
    // Dashed has a period of 13: distance 22 leaves 9, past the 8 on and within the 5 off.
    double within = std::fmod(distance, period_);
    if (within < 0.0) {
        within += period_;
    }
    for (int i = 0; i < runCount_; ++i) {
        if (within < runs_[i]) {
            return i % 2 == 0;
        }
        within -= runs_[i];
    }
    return true;
}

} // namespace graphicsdb
