#include "graphicsdb/viewing/Camera.h"

#include <cmath>

namespace graphicsdb {
namespace {

constexpr const char *kNotFinite = "camera values must be finite";
constexpr const char *kSamePoint = "camera position and target coincide";
constexpr const char *kBadUp = "camera up vector is null or parallel to the viewing direction";
constexpr const char *kBadField = "camera field sizes must be greater than 0";

// Relative size below which a cross product counts as parallel.
constexpr double kParallelTolerance = 1e-12;

} // namespace

Camera::Camera() : Camera({0.0, 0.0, 5.0}, {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 2.0, 2.0, Projection::Orthographic) {}

Camera::Camera(const Vec3 &position, const Vec3 &target, const Vec3 &up, double fieldWidth, double fieldHeight,
               Projection projection)
    : position_(position), target_(target), up_(up), fieldWidth_(fieldWidth), fieldHeight_(fieldHeight),
      projection_(projection)
{
    derive();
}

const char *Camera::check(const Vec3 &position, const Vec3 &target, const Vec3 &up, double fieldWidth,
                          double fieldHeight)
{
    if (!position.isFinite() || !target.isFinite() || !up.isFinite() || !std::isfinite(fieldWidth) ||
        !std::isfinite(fieldHeight)) {
        return kNotFinite;
    }
    const Vec3 view = target - position;
    const double d = view.length();
    if (!(d > 0.0)) {
        return kSamePoint;
    }
    const double upLength = up.length();
    if (!(upLength > 0.0) || view.cross(up).length() <= kParallelTolerance * d * upLength) {
        return kBadUp;
    }
    if (!(fieldWidth > 0.0) || !(fieldHeight > 0.0)) {
        return kBadField;
    }
    return nullptr;
}

void Camera::derive()
{
    const Vec3 view = target_ - position_;
    distance_ = view.length();
    forward_ = view * (1.0 / distance_);
    const Vec3 side = forward_.cross(up_);
    right_ = side * (1.0 / side.length());
    trueUp_ = right_.cross(forward_);
}

bool Camera::canProject(const Vec3 &world) const
{
    return projection_ == Projection::Orthographic || depth(world) > kNearFraction * distance_;
}

double Camera::minimumW() const
{
    return projection_ == Projection::Orthographic ? 1.0 : kNearFraction;
}

Matrix4 Camera::worldToWindow() const
{
    // Columns give X, Y, Z and W as affine functions of the world point p, with e = p - P:
    //   X = e.r / (fw/2), Y = e.u / (fh/2),
    //   orthographic: Z = (e.f - d) / d, W = 1;
    //   perspective:  Z = (e.f - d) / d, W = e.f / d,   so x = X/W, y = Y/W, z = Z/W.
    const double sx = 2.0 / fieldWidth_;
    const double sy = 2.0 / fieldHeight_;
    const double sz = 1.0 / distance_;
    const Vec3 cx = right_ * sx;
    const Vec3 cy = trueUp_ * sy;
    const Vec3 cz = forward_ * sz;
    Matrix4 m;
    m[0] = cx.x;
    m[4] = cx.y;
    m[8] = cx.z;
    m[12] = -cx.dot(position_);
    m[1] = cy.x;
    m[5] = cy.y;
    m[9] = cy.z;
    m[13] = -cy.dot(position_);
    m[2] = cz.x;
    m[6] = cz.y;
    m[10] = cz.z;
    m[14] = -cz.dot(position_) - 1.0;
    if (projection_ == Projection::Perspective) {
        m[3] = cz.x;
        m[7] = cz.y;
        m[11] = cz.z;
        m[15] = -cz.dot(position_);
    } else {
        m[3] = 0.0;
        m[7] = 0.0;
        m[11] = 0.0;
        m[15] = 1.0;
    }
    return m;
}

} // namespace graphicsdb
