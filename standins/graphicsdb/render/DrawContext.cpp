#include "graphicsdb/render/DrawContext.h"

#include <cmath>

namespace graphicsdb {
namespace {

double volumeScale(const MatrixD &m)
{
    const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                       m[2] * (m[4] * m[9] - m[5] * m[8]);
    const double scale = std::cbrt(std::fabs(det));
    return std::isfinite(scale) ? scale : 1.0;
}

bool transmits(const Rgb &t)
{
    return t.r > 0.0f || t.g > 0.0f || t.b > 0.0f;
}

} // namespace

DrawContext::DrawContext(const NetState &state_, const Camera &camera_, const WindowSize &window, RenderPass pass_)
    : state(state_), camera(camera_),
      objectToPixels(Matrix4::fromDoubles(state_.net.data()) * camera_.worldToWindow() * window.windowToPixels()),
      light(state_.net, camera_), pass(pass_), perspective(camera_.projection() == Projection::Perspective),
      minimumW(camera_.minimumW()), objectScale(volumeScale(state_.net)),
      worldPixels((window.height() - 1) / camera_.fieldHeight()), windowHeight(window.height())
{
}

bool DrawContext::project(double x, double y, double z, ScreenVertex &out) const
{
    const Vec4 h = objectToPixels.apply({x, y, z});
    // The same limit as selection: what cannot be picked is not drawn.
    if (perspective && !(h.w > minimumW)) {
        return false;
    }
    const Vec3 p = h.projected();
    if (!p.isFinite()) {
        return false;
    }
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    return true;
}

bool DrawContext::wants(const Rgb &transmission) const
{
    return transmits(transmission) == (pass == RenderPass::Transmissive);
}

Paint DrawContext::paint(const Rgb &transmission, float depthBias) const
{
    Paint p;
    p.depthBias = depthBias;
    p.blend = pass == RenderPass::Transmissive;
    p.transmission = transmission;
    return p;
}

} // namespace graphicsdb
