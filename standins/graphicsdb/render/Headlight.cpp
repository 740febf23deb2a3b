#include "graphicsdb/render/Headlight.h"

#include <cmath>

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
    for (std::size_t i = 0; i < count; ++i) {
        if (set[i]) {
            const float *v = normals + 3 * i;
            out[i] = intensityBy(normal, identity, toLight, v[0], v[1], v[2]);
        }
    }
}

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
