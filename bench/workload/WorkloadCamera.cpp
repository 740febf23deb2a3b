/*
 * Builds an orthonormal view basis and the half-angle tangents once, then uses them both to
 * project points and to go back from screen to world. Project and PointAt are inverses for
 * non-zero depths.
 */
#include "workload/WorkloadCamera.h"

#include <cmath>

namespace KavloBench {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

WorkloadCamera::WorkloadCamera(const Vec3d& eye, const Vec3d& target, const Vec3d& up, double verticalFovDegrees,
                               double nearPlane, double farPlane, int width, int height)
    : eye_(eye), target_(target), up_(up), near_(nearPlane), far_(farPlane), width_(width), height_(height)
{
    const Vec3d view = target - eye;
    distance_ = view.Length();
    forward_ = view * (1.0 / distance_);
    // up must not be parallel to the view direction, or the cross product is zero and cannot be
    // normalised.
    right_ = forward_.Cross(up).Normalized();
    upOrtho_ = right_.Cross(forward_);
    // Dividing by 360 converts to radians and halves the angle at once: 30 degrees gives tan(15
    // degrees), about 0.268.
    tanHalfY_ = std::tan(verticalFovDegrees * kPi / 360.0);
    tanHalfX_ = tanHalfY_ * width / height;
}

double WorkloadCamera::FieldWidth() const
{
    return 2.0 * distance_ * tanHalfX_;
}

double WorkloadCamera::FieldHeight() const
{
    return 2.0 * distance_ * tanHalfY_;
}

Projected WorkloadCamera::Project(const Vec3d& world) const
{
    const Vec3d e = world - eye_;
    const double depth = e.Dot(forward_);
    return {e.Dot(right_) / (depth * tanHalfX_), e.Dot(upOrtho_) / (depth * tanHalfY_), depth};
}

Vec3d WorkloadCamera::RayDirection(double ndcX, double ndcY) const
{
    return (forward_ + right_ * (ndcX * tanHalfX_) + upOrtho_ * (ndcY * tanHalfY_)).Normalized();
}

Vec3d WorkloadCamera::PointAt(double ndcX, double ndcY, double depth) const
{
    // The direction is left unnormalised so that its forward part is 1 and depth is measured along
    // the view axis, not along the ray.
    return eye_ + (forward_ + right_ * (ndcX * tanHalfX_) + upOrtho_ * (ndcY * tanHalfY_)) * depth;
}

} // namespace KavloBench
