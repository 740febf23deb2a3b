// Selection by area, as a visitor of the drawn walk: keeps only parts whose visibility leaf is on along
// the drawn path, tests them against the area in window x and y after every modelling matrix and the
// camera, and makes one entry per hit (drawn path, item). Subtrees are culled by their cached boxes; small
// shells are scanned whole and larger ones searched through their hierarchies, so a small area never
// tests every triangle of a large shell.
#pragma once

#include "graphicsdb/selection/SelectionEntry.h"
#include "graphicsdb/selection/ShellBvh.h"
#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/AreaHitTest.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/DrawnWalk.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/WindowRect.h"

#include <optional>
#include <vector>

namespace graphicsdb {

class Database;
class Geometry;
class Segment;
class Shell;
class SubtreeBoxes;

class AreaSelector : private DrawnVisitor {
public:
    // One selector serves every selection of a database, so that its working space is allocated once.
    AreaSelector(Database &database, SubtreeBoxes &boxes);

    // The entries in walk order (SelectionList sorts them). camera: the view of the display segment.
    std::vector<SelectionEntry> select(Segment &start, const Camera &camera, const WindowRect &area);

private:
    // Per entered segment: its object-to-window matrix, the magnitudes of its first three rows (how far
    // half extents move each coordinate) and the area's frustum in its coordinates.
    struct Level {
        // Built in place: a level is entered for every segment the walk goes into.
        Level(const Matrix4 &net, const Matrix4 &worldToWindow, const WindowRect &area, double minimumW,
              bool perspective);

        Matrix4 objectToWindow;
        double reach[12];
        AreaFrustum frustum;
    };

    void enterSegment(const Segment &segment, const NetState &state) override;
    void leaveSegment(const Segment &segment) override;
    bool accepts(const Box3 &box) override;
    bool acceptsCullBox(const CullBox &box) override;
    bool cullsRuns() const override { return true; }
    void beginRuns(const CullBox &all) override;
    const AreaFrustum *cullingFrustum() const override { return &levels_.back().frustum; }
    void geometry(Geometry &item, const NetState &state) override;
    void prefetchGeometry(Geometry &item) override;

    bool testShell(Geometry &item, const NetState &state, NearestHit &best);
    // Lower bounds, in window coordinates, of the distance from the area's centre and of z over a box
    // of the innermost segment's object coordinates.
    ShellBvh::Candidate windowBound(const float *min, const float *max) const;
    // The same bounds over a projected face; an infinite distance when its rectangle misses the area.
    ShellBvh::Candidate faceBound(const Vec3 *points, int count) const;
    // Whether a window rectangle surely misses the area.
    bool missesArea(double minX, double maxX, double minY, double maxY) const;
    // The bounds over a window rectangle and least z; an infinite distance when it misses the area.
    ShellBvh::Candidate rectangleBound(double minX, double maxX, double minY, double maxY, double minZ) const;
    // The sides of the area a window point surely lies beyond, as bits; limits: the widened area.
    static unsigned char sidesBeyond(const WindowRect &limits, const Vec3 &window);
    // A small shell's search without its hierarchy: every primitive that may meet the area, nearest
    // first by its own bound, handed to visit unless skip drops it. The same hits as the hierarchy's
    // search; startShell comes first. best: what visit has found so far.
    template <class Skip, class Visit>
    void scanShell(const ShellBvh &bvh, const Shell &shell, bool vertices, const NearestHit &best, Skip &&skip,
                   Visit &&visit);
    // Projection of a shell's vertices, each done once per shell: startShell, then projectVertex.
    void startShell(int pointCount);
    bool projectVertex(const float *points, int index, Vec3 &window);
    bool testPoints(Geometry &item, const NetState &state, NearestHit &best);
    bool testAnchor(Geometry &item, const NetState &state, NearestHit &best);
    bool project(const float *point, Vec3 &window) const;
    void addEntry(Geometry &item, const NearestHit &best);
    const Matrix4 &windowToWorld();
    void releaseProjections();

    // Of the current selection.
    Matrix4 worldToWindow_;
    std::optional<Matrix4> windowToWorld_;   // the inverse of worldToWindow_, once made
    WindowRect area_;
    // The area widened by the margin within which a window rectangle never counts as missing it.
    WindowRect widenedArea_;
    AreaHitTest hits_;
    bool perspective_ = false;
    double minimumW_ = 0.0;
    // Working space, kept from selection to selection.
    DrawnWalk walk_;
    std::vector<Level> levels_;
    std::vector<HC_KEY> ancestorKeys_;
    std::vector<SelectionEntry> entries_;
    // Entries of the last selection: the next one reserves as many, rather than growing step by step.
    std::size_t lastEntryCount_ = 0;
    std::size_t order_ = 0;
    std::vector<Vec3> scratch_;
    std::vector<ShellBvh::Candidate> queue_;
    std::vector<Vec3> projected_;
    std::vector<std::uint32_t> projectedStamp_;
    std::vector<unsigned char> projectedOk_;
    std::vector<unsigned char> sides_;
    std::uint32_t shellStamp_ = 0;
};

} // namespace graphicsdb
