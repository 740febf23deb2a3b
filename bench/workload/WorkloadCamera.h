#pragma once

#include "workload/Vec3d.h"

namespace KavloBench {

// A point projected by the workload camera: normalised device x and y (-1 .. 1 across the viewport)
// and the depth along the viewing direction.
struct Projected {
    double x, y, depth;
};

// The workload's perspective camera (look-at and vertical field of view conventions) over a viewport
// of width x height pixels.
class WorkloadCamera {
public:
    WorkloadCamera(const Vec3d& eye, const Vec3d& target, const Vec3d& up, double verticalFovDegrees, double nearPlane,
                   double farPlane, int width, int height);

    const Vec3d& Eye() const { return eye_; }
    const Vec3d& Target() const { return target_; }
    const Vec3d& Up() const { return up_; }
    double Near() const { return near_; }
    double Far() const { return far_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Field at the target plane, for APIs that take a field instead of an angle.
    double FieldWidth() const;
    double FieldHeight() const;

    Projected Project(const Vec3d& world) const;
    // Direction (unit) of the ray through normalised device coordinates (x, y).
    Vec3d RayDirection(double ndcX, double ndcY) const;
    // The world point at a depth along the ray through (x, y).
    Vec3d PointAt(double ndcX, double ndcY, double depth) const;

private:
    Vec3d eye_, target_, up_;
    Vec3d forward_, right_, upOrtho_;
    double distance_;
    double tanHalfY_, tanHalfX_;
    double near_, far_;
    int width_, height_;
};

} // namespace KavloBench
