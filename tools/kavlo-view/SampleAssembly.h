// The built-in sample assembly, so that the viewer runs with nothing to download: a base plate and, in
// a turned sub-assembly, a column and a dome (bodies with faces, their feature edges, and the plate's
// corners as vertices), a ring of scanned points as a point cloud, and a text label.
#pragma once

#include "ModelData.h"

namespace KavloView {

class SampleAssembly {
public:
    static Model Make();

    // Colours the tests look for.
    static constexpr Rgba kPlateColor{70, 110, 160, 255};
    static constexpr Rgba kColumnColor{220, 120, 40, 255};
    static constexpr Rgba kDomeColor{90, 170, 90, 255};
    static constexpr Rgba kLabelColor{40, 40, 120, 255};
};

} // namespace KavloView
