// The camera that shows a box whole from one of the four viewing directions: orthographic, aimed at the
// box's centre, its field just wider than the box's outline and stretched to the window's proportions.
// Models are taken to stand with +y up.
#pragma once

#include "ViewerOptions.h"

#include <array>

namespace KavloView {

struct CameraSetting {
    std::array<double, 3> position{};
    std::array<double, 3> target{};
    std::array<double, 3> up{};
    double fieldWidth = 2.0;
    double fieldHeight = 2.0;
};

class CameraFit {
public:
    // Room left around the box's outline, as a fraction of it.
    static constexpr double kMargin = 0.08;

    static CameraSetting Fit(const float boxMin[3], const float boxMax[3], ViewDirection view, int width, int height);
};

} // namespace KavloView
