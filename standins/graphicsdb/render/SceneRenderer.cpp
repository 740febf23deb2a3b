/*
 * Draws a segment tree in two passes. DrawnWalk calls back into this object: enterSegment() and
 * leaveSegment() keep a stack of levels with the matrix, frustum and draw context for the current
 * segment, accepts() culls boxes against the top level, and geometry() draws items with its opaque
 * context. Items that let light through are also queued in deferred_ and drawn after the walk,
 * when the depths of the opaque parts are already in the target to hide what lies behind them.
 */
#include "graphicsdb/render/SceneRenderer.h"

#include "core/Geometry.h"
#include "graphicsdb/render/DrawList.h"
#include "graphicsdb/render/RenderWorkers.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"

#include <algorithm>

namespace graphicsdb {

SceneRenderer::Level::Level(const NetState &state, const SceneRenderer &renderer)
    : objectToWindow(Matrix4::fromDoubles(state.net.data()) * renderer.worldToWindow_),
      frustum(renderer.cullArea_, objectToWindow, renderer.minimumW_, renderer.perspective_),
      context(state, renderer.camera_, renderer.window_, RenderPass::Opaque)
{
}

SceneRenderer::SceneRenderer(Database &database, SubtreeBoxes &boxes, const Camera &camera, const WindowSize &window)
    : database_(database), boxes_(boxes), camera_(camera), window_(window), worldToWindow_(camera.worldToWindow()),
      cullArea_(WindowRect::fromBounds(-1.0, 1.0, -1.0, 1.0)),
      perspective_(camera.projection() == Projection::Perspective), minimumW_(camera.minimumW())
{
    // The window spans 2 units from -1 to 1, so one pixel step is 2 / (width - 1): 0.02 for a
    // width of 101. Boxes up to the margin outside the window still pass the culling.
    const double marginX = kCullMarginPixels * 2.0 / (window.width() - 1);
    const double marginY = kCullMarginPixels * 2.0 / (window.height() - 1);
    cullArea_ = WindowRect::fromBounds(-1.0 - marginX, 1.0 + marginX, -1.0 - marginY, 1.0 + marginY);
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render(Segment &start, RenderTarget &target, RenderWorkers *workers)
{
    deferred_.clear();
    raster_ = std::make_unique<Rasterizer>(target);
    painter_ = std::make_unique<ItemPainter>(*raster_);
    // Shells are drawn by row bands side by side where there are threads to do it.
    if (workers != nullptr && workers->threads() > 1) {
        raster_->keepIn(workers);
    }
    DrawnWalk(database_, boxes_).walk(start, *this);
    // Farthest first, so that nearer transmissive parts blend over farther ones.
    std::stable_sort(deferred_.begin(), deferred_.end(),
                     [](const Deferred &a, const Deferred &b) { return a.depth > b.depth; });
    for (const Deferred &entry : deferred_) {
        painter_->draw(*entry.item, DrawContext(entry.state, camera_, window_, RenderPass::Transmissive));
    }
    deferred_.clear();
    raster_->keepIn(nullptr);
    // The painter was built on the rasterizer, and the rasterizer on the caller's target, so they
    // are released in that order and neither outlives the call.
    painter_.reset();
    raster_.reset();
}

void SceneRenderer::enterSegment(const Segment &, const NetState &state)
{
    levels_.push_back(std::make_unique<Level>(state, *this));
}

void SceneRenderer::leaveSegment(const Segment &)
{
    levels_.pop_back();
}

bool SceneRenderer::accepts(const Box3 &box)
{
    // Tests in the coordinates of the segment entered last, so a level must be on the stack.
    return levels_.back()->frustum.mayOverlap(box);
}

void SceneRenderer::geometry(Geometry &item, const NetState &state)
{
    const Level &level = *levels_.back();
    painter_->draw(item, level.context);
    if (ItemPainter::transmissive(item, state)) {
        const Box3 &box = SubtreeBoxes::item(item);
        const Vec3 centre = (box.min() + box.max()) * 0.5;
        // One depth stands for the whole item: the window z of its box centre, (min + max) / 2,
        // taken through this level's matrix. The item itself is kept by pointer until the second
        // pass.
        deferred_.push_back(Deferred{&item, state, level.objectToWindow.transformPoint(centre).z});
    }
}

} // namespace graphicsdb
