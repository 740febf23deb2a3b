/*
 * Small value type whose operators return new vectors and leave their operands unchanged.
 */
#pragma once

#include <cmath>

namespace KavloBench {

// Double-precision vector for the workload's reference computations.
struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;

    Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3d Cross(const Vec3d& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    // Needs a non-zero vector: for length 0 the factor is infinite and 0 times infinity makes the
    // components NaN.
    Vec3d Normalized() const { return *this * (1.0 / Length()); }
};

} // namespace KavloBench
