// Selection by area: walks what is drawn below a start segment (depth first, in item order, into
// subsegments and include targets, never into styles), keeps only parts whose visibility leaf is on along
// the drawn path, tests them against the area in window x and y after every modelling matrix and the
// camera, and makes one entry per hit (drawn path, item). Subtrees are culled by their cached boxes and
// shells are searched through their hierarchies, so a small area never tests every triangle.
#pragma once

#include "core/NetState.h"
#include "graphicsdb/selection/SelectionEntry.h"
#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/AreaHitTest.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"
#include "graphicsdb/viewing/WindowRect.h"

#include <vector>

namespace graphicsdb {

class Database;
class Geometry;
class Segment;

class AreaSelector {
public:
    static constexpr int kMaxLevels = 256;

    // camera: the view of the display segment.
    AreaSelector(Database &database, SubtreeBoxes &boxes, const Camera &camera, const WindowRect &area);

    // The entries in walk order (SelectionList sorts them).
    std::vector<SelectionEntry> select(Segment &start);

private:
    void walk(Segment &segment, const NetState &state, int depth);
    void testItem(Geometry &item, const NetState &state, const Matrix4 &objectToWindow);
    bool testShell(Geometry &item, const NetState &state, const Matrix4 &objectToWindow, NearestHit &best);
    bool testPoints(Geometry &item, const NetState &state, const Matrix4 &objectToWindow, NearestHit &best);
    bool project(const Matrix4 &objectToWindow, const float *point, Vec3 &window) const;
    void addEntry(Geometry &item, const NearestHit &best);

    Camera camera_;
    Matrix4 worldToWindow_;
    Matrix4 windowToWorld_;
    WindowRect area_;
    AreaHitTest hits_;
    Database &database_;
    SubtreeBoxes &boxes_;
    bool perspective_;
    double minimumW_;
    // The drawn path outward is built from this stack of keys, innermost last.
    std::vector<HC_KEY> pathKeys_;
    std::vector<HC_KEY> ancestorKeys_;
    std::vector<SelectionEntry> entries_;
    std::size_t order_ = 0;
    std::vector<Vec3> scratch_;
};

} // namespace graphicsdb
