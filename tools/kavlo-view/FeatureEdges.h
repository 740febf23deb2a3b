// The edges worth drawing on a triangle mesh: where it ends (an edge of one triangle), where it folds
// sharply, and where more than two triangles meet. Corners are matched by position, so meshes whose
// corners are split for their normals still join up. The edges come back chained into polylines.
#pragma once

#include <vector>

namespace KavloView {

class FeatureEdges {
public:
    // Folds sharper than this between two triangles make an edge.
    static constexpr double kFeatureAngleDegrees = 30.0;

    static std::vector<std::vector<float>> Find(const std::vector<float>& positions, const std::vector<int>& triangles);

    // Chains segments (pairs of point indices into points) into polylines.
    static std::vector<std::vector<float>> Chain(const std::vector<float>& points,
                                                 const std::vector<std::pair<int, int>>& segments);
};

} // namespace KavloView
