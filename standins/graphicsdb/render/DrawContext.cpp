#include "graphicsdb/render/DrawContext.h"

#include <algorithm>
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

namespace {

// DrawContext::project by a matrix of the caller's (row by row, as Matrix4 stores it): a loop over many
// points passes a copy of its own, which no store to a point can change, so that it stays in registers.
inline bool projectBy(const double *m, bool perspective, double minimumW, double x, double y, double z,
                      ScreenVertex &out)
{
    const Vec4 h{x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                 x * m[2] + y * m[6] + z * m[10] + m[14], x * m[3] + y * m[7] + z * m[11] + m[15]};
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

} // namespace

bool DrawContext::project(double x, double y, double z, ScreenVertex &out) const
{
    return projectBy(objectToPixels.data(), perspective, minimumW, x, y, z, out);
}

void DrawContext::projectAll(const float *xyz, std::size_t count, ScreenVertex *out, unsigned char *valid,
                             PointBounds &bounds) const
{
    PointBounds box;
    double m[16];
    std::copy(objectToPixels.data(), objectToPixels.data() + 16, m);
    const bool inPerspective = perspective;
    const double least = minimumW;
    for (std::size_t i = 0; i < count; ++i) {
        const float *p = xyz + 3 * i;
        const bool drawn = projectBy(m, inPerspective, least, p[0], p[1], p[2], out[i]);
        valid[i] = drawn ? 1 : 0;
        if (drawn) {
            // Finite, as projectBy has it: only the box is widened.
            box.left = std::min(box.left, out[i].x);
            box.right = std::max(box.right, out[i].x);
            box.top = std::min(box.top, out[i].y);
            box.bottom = std::max(box.bottom, out[i].y);
        }
    }
    bounds = box;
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
