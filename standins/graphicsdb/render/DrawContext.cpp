#include "graphicsdb/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Widens the box by a point projectBy gave, which is finite.
inline void widen(PointBounds &box, const ScreenVertex &v)
{
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.top = std::min(box.top, v.y);
    box.bottom = std::max(box.bottom, v.y);
}

#ifdef GRAPHICSDB_RENDER_SSE2
// projectBy for the two points (three floats each) at `xyz`, point by point in the two lanes: the same
// products and sums in the same order, the same limit on w, the same quotients where w is neither 0 nor 1,
// and the same finiteness test. Writes the points that have an image and tells which have.
inline void projectPairBy(const double *m, bool perspective, double minimumW, const float *xyz, ScreenVertex *out,
                          bool drawn[2])
{
    const __m128d x = _mm_set_pd(xyz[3], xyz[0]);
    const __m128d y = _mm_set_pd(xyz[4], xyz[1]);
    const __m128d z = _mm_set_pd(xyz[5], xyz[2]);
    const auto column = [&](int j) {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(m[j])), _mm_mul_pd(y, _mm_set1_pd(m[4 + j]))),
                                     _mm_mul_pd(z, _mm_set1_pd(m[8 + j]))),
                          _mm_set1_pd(m[12 + j]));
    };
    const __m128d hx = column(0);
    const __m128d hy = column(1);
    const __m128d hz = column(2);
    const __m128d hw = column(3);
    // Lanes whose w is 0 or 1 stay undivided.
    const __m128d keep = _mm_or_pd(_mm_cmpeq_pd(hw, _mm_setzero_pd()), _mm_cmpeq_pd(hw, _mm_set1_pd(1.0)));
    const auto projected = [&](__m128d h) {
        return _mm_or_pd(_mm_and_pd(keep, h), _mm_andnot_pd(keep, _mm_div_pd(h, hw)));
    };
    const __m128d px = projected(hx);
    const __m128d py = projected(hy);
    const __m128d pz = projected(hz);
    // Finite: the magnitude no more than the largest double (not a number is neither).
    const __m128d magnitude = _mm_set1_pd(-0.0);
    const __m128d largest = _mm_set1_pd(std::numeric_limits<double>::max());
    __m128d fine = _mm_and_pd(_mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(magnitude, px), largest),
                                         _mm_cmple_pd(_mm_andnot_pd(magnitude, py), largest)),
                              _mm_cmple_pd(_mm_andnot_pd(magnitude, pz), largest));
    if (perspective) {
        fine = _mm_and_pd(fine, _mm_cmpgt_pd(hw, _mm_set1_pd(minimumW)));
    }
    const int lanes = _mm_movemask_pd(fine);
    double xs[2];
    double ys[2];
    double zs[2];
    _mm_storeu_pd(xs, px);
    _mm_storeu_pd(ys, py);
    _mm_storeu_pd(zs, pz);
    for (int k = 0; k < 2; ++k) {
        drawn[k] = (lanes >> k & 1) != 0;
        if (drawn[k]) {
            out[k].x = xs[k];
            out[k].y = ys[k];
            out[k].z = zs[k];
        }
    }
}
#endif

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
    std::size_t i = 0;
#ifdef GRAPHICSDB_RENDER_SSE2
    for (; i + 1 < count; i += 2) {
        bool drawn[2];
        projectPairBy(m, inPerspective, least, xyz + 3 * i, out + i, drawn);
        for (std::size_t k = 0; k < 2; ++k) {
            valid[i + k] = drawn[k] ? 1 : 0;
            if (drawn[k]) {
                widen(box, out[i + k]);
            }
        }
    }
#endif
    for (; i < count; ++i) {
        const float *p = xyz + 3 * i;
        const bool drawn = projectBy(m, inPerspective, least, p[0], p[1], p[2], out[i]);
        valid[i] = drawn ? 1 : 0;
        if (drawn) {
            widen(box, out[i]);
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
