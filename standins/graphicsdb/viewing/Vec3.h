// Small double-precision vectors for the viewing computations.
#pragma once

#include <cmath>

namespace graphicsdb {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vec3() = default;
    constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static Vec3 fromFloats(const float p[3]) { return {p[0], p[1], p[2]}; }
    static Vec3 fromDoubles(const double p[3]) { return {p[0], p[1], p[2]}; }

    Vec3 operator+(const Vec3 &o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3 &o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec3 &o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3 &o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// A homogeneous point: a row vector [x y z w].
struct Vec4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;

    Vec3 xyz() const { return {x, y, z}; }
    // Divided by w unless w is 0 (a point at infinity stays undivided) or 1.
    Vec3 projected() const
    {
        if (w == 0.0 || w == 1.0) {
            return {x, y, z};
        }
        return {x / w, y / w, z / w};
    }
};

} // namespace graphicsdb
