// Draws what lies below a segment through its view. The drawn walk is the one selection uses (same
// order, same effective settings on every drawn path, same child boxes) and the projection is the same,
// so that what shows at a pixel is what a pick there finds. Children and items whose boxes fall outside
// the window are skipped. Opaque parts are drawn first; parts that let light through are blended over
// them afterwards, farthest first.
#pragma once

#include "core/NetState.h"
#include "graphicsdb/render/DrawContext.h"
#include "graphicsdb/render/ItemPainter.h"
#include "graphicsdb/render/Rasterizer.h"
#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/DrawnWalk.h"
#include "graphicsdb/viewing/WindowRect.h"
#include "graphicsdb/viewing/WindowSize.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <memory>
#include <vector>

namespace graphicsdb {

class Database;
class Geometry;
class Segment;
class RenderWorkers;
class SubtreeBoxes;

class GRAPHICSDB_VIEWING_API SceneRenderer : private DrawnVisitor {
public:
    // Boxes this close outside the window are still drawn: lines, markers and text reach past their points.
    static constexpr double kCullMarginPixels = 2.0 * Rasterizer::kMaxLinePixels;

    SceneRenderer(Database &database, SubtreeBoxes &boxes, const Camera &camera, const WindowSize &window);
    ~SceneRenderer() override;

    // Draws with the workers' threads where given.
    void render(Segment &start, RenderTarget &target, RenderWorkers *workers);

private:
    // One entered segment: how its object space reaches the window, and what its items are drawn with.
    struct Level {
        Level(const NetState &state, const SceneRenderer &renderer);
        Matrix4 objectToWindow;
        AreaFrustum frustum;
        DrawContext context;
    };
    struct Deferred {
        Geometry *item;
        NetState state;
        double depth;
    };

    void enterSegment(const Segment &segment, const NetState &state) override;
    void leaveSegment(const Segment &segment) override;
    bool accepts(const Box3 &box) override;
    void geometry(Geometry &item, const NetState &state) override;

    Database &database_;
    SubtreeBoxes &boxes_;
    Camera camera_;
    WindowSize window_;
    Matrix4 worldToWindow_;
    WindowRect cullArea_;
    bool perspective_;
    double minimumW_;
    std::vector<std::unique_ptr<Level>> levels_;
    std::vector<Deferred> deferred_;
    std::unique_ptr<Rasterizer> raster_;
    std::unique_ptr<ItemPainter> painter_;
};

} // namespace graphicsdb
