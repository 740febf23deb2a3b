#include "graphicsdb/render/Headlight.h"

#include <cmath>
#include <limits>

namespace graphicsdb {

Headlight::Headlight(const MatrixD &net, const Camera &camera)
{
    const Vec3 forward = camera.forward();
    toLight_ = Vec3{-forward.x, -forward.y, -forward.z};
    // Inverse of the upper 3 x 3 block A of the row-vector matrix; normals go through (A^-1)^T.
    const double a[3][3] = {{net[0], net[1], net[2]}, {net[4], net[5], net[6]}, {net[8], net[9], net[10]}};
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) {
        // A singular placement: light the normals as they are.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                normal_[i][j] = i == j ? 1.0 : 0.0;
            }
        }
        return;
    }
    // The transpose of the inverse is the cofactor matrix divided by the determinant; the scale does not
    // matter since normals are normalized afterwards.
    const double cof[3][3] = {
        {c00, c01, c02},
        {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0], a[0][1] * a[2][0] - a[0][0] * a[2][1]},
        {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2], a[0][0] * a[1][1] - a[0][1] * a[1][0]},
    };
    // n_world = n * (A^-1)^T, and (A^-1)^T = cof / det, so row i of the normal matrix is row i of cof.
    identity_ = true;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            normal_[i][j] = cof[i][j] / det;
            identity_ = identity_ && normal_[i][j] == (i == j ? 1.0 : 0.0);
        }
    }
}

float Headlight::intensity(double nx, double ny, double nz) const
{
    return intensityBy(normal_, identity_, toLight_, nx, ny, nz);
}

void Headlight::intensities(const float *normals, const unsigned char *set, std::size_t count, float *out) const
{
    double normal[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            normal[i][j] = normal_[i][j];
        }
    }
    const bool identity = identity_;
    const Vec3 toLight = toLight_;
    std::size_t i = 0;
#ifdef GRAPHICSDB_RENDER_SSE2
    // Two at a time where both are set, as a mesh's normals mostly are.
    for (; i + 1 < count; i += 2) {
        if (set[i] && set[i + 1]) {
            intensityPair(normal, identity, toLight, normals + 3 * i, out + i);
            continue;
        }
        for (std::size_t k = i; k < i + 2; ++k) {
            if (set[k]) {
                const float *v = normals + 3 * k;
                out[k] = intensityBy(normal, identity, toLight, v[0], v[1], v[2]);
            }
        }
    }
#endif
    for (; i < count; ++i) {
        if (set[i]) {
            const float *v = normals + 3 * i;
            out[i] = intensityBy(normal, identity, toLight, v[0], v[1], v[2]);
        }
    }
}

#ifdef GRAPHICSDB_RENDER_SSE2
inline void Headlight::intensityPair(const double (&normal)[3][3], bool identity, const Vec3 &toLight,
                                     const float *normals, float *out)
{
    // Lane 0 the first normal, lane 1 the second; each lane takes intensityBy's products, sums, root and
    // quotient in its order.
    __m128d wx = _mm_set_pd(normals[3], normals[0]);
    __m128d wy = _mm_set_pd(normals[4], normals[1]);
    __m128d wz = _mm_set_pd(normals[5], normals[2]);
    if (!identity) {
        const __m128d nx = wx;
        const __m128d ny = wy;
        const __m128d nz = wz;
        const auto row = [&](int j) {
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, _mm_set1_pd(normal[0][j])), _mm_mul_pd(ny, _mm_set1_pd(normal[1][j]))),
                              _mm_mul_pd(nz, _mm_set1_pd(normal[2][j])));
        };
        wx = row(0);
        wy = row(1);
        wz = row(2);
    }
    const __m128d length =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(wx, wx), _mm_mul_pd(wy, wy)), _mm_mul_pd(wz, wz)));
    // Above zero and finite; not a number is neither.
    const __m128d lit = _mm_and_pd(_mm_cmpgt_pd(length, _mm_setzero_pd()),
                                   _mm_cmple_pd(length, _mm_set1_pd(std::numeric_limits<double>::max())));
    const __m128d dot = _mm_add_pd(_mm_add_pd(_mm_mul_pd(wx, _mm_set1_pd(toLight.x)), _mm_mul_pd(wy, _mm_set1_pd(toLight.y))),
                                   _mm_mul_pd(wz, _mm_set1_pd(toLight.z)));
    const __m128d facing = _mm_div_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), dot), length);
    // The lane's own value where it is below 1, else 1 (not a number included), as intensityBy caps it.
    const __m128d capped = _mm_min_pd(facing, _mm_set1_pd(1.0));
    const __m128d value = _mm_add_pd(_mm_set1_pd(kAmbient), _mm_mul_pd(_mm_set1_pd(1.0 - kAmbient), capped));
    const __m128d chosen = _mm_or_pd(_mm_and_pd(lit, value), _mm_andnot_pd(lit, _mm_set1_pd(kAmbient)));
    const __m128 both = _mm_cvtpd_ps(chosen);
    out[0] = _mm_cvtss_f32(both);
    out[1] = _mm_cvtss_f32(_mm_shuffle_ps(both, both, _MM_SHUFFLE(1, 1, 1, 1)));
}
#endif

inline float Headlight::intensityBy(const double (&normal)[3][3], bool identity, const Vec3 &toLight, double nx,
                                    double ny, double nz)
{
    double wx = nx;
    double wy = ny;
    double wz = nz;
    // Placements that only move (the usual case) leave normals as they are; the products with 1 and 0
    // would give the same values but for the sign of a zero, which the length and the facing ignore.
    if (!identity) {
        wx = nx * normal[0][0] + ny * normal[1][0] + nz * normal[2][0];
        wy = nx * normal[0][1] + ny * normal[1][1] + nz * normal[2][1];
        wz = nx * normal[0][2] + ny * normal[1][2] + nz * normal[2][2];
    }
    const double length = std::sqrt(wx * wx + wy * wy + wz * wz);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return static_cast<float>(kAmbient);
    }
    const double facing = std::fabs(wx * toLight.x + wy * toLight.y + wz * toLight.z) / length;
    // fmin(1, facing) without the library call: facing is never below zero, and not a number gives 1.
    const double capped = facing < 1.0 ? facing : 1.0;
    return static_cast<float>(kAmbient + (1.0 - kAmbient) * capped);
}

} // namespace graphicsdb
