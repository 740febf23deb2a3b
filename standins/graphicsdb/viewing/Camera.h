// A camera: position, target, up vector, field at the target and projection. Maps world points to the
// "local window" system, -1..+1 left to right and bottom to top, z 0 on the target plane, nearer smaller.
#pragma once

#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/Projection.h"
#include "graphicsdb/viewing/Vec3.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API Camera {
public:
    // In perspective, points at a depth of at most this fraction of the target distance cannot be
    // projected.
    static constexpr double kNearFraction = 1e-6;

    // The root's camera: orthographic from (0, 0, 5) at the origin, up +y, field 2 x 2.
    Camera();

    // Why a camera is refused, or null when it is sound.
    static const char *check(const Vec3 &position, const Vec3 &target, const Vec3 &up, double fieldWidth,
                             double fieldHeight);
    // A camera from checked values (see Check).
    Camera(const Vec3 &position, const Vec3 &target, const Vec3 &up, double fieldWidth, double fieldHeight,
           Projection projection);

    const Vec3 &position() const { return position_; }
    const Vec3 &target() const { return target_; }
    const Vec3 &up() const { return up_; }
    double fieldWidth() const { return fieldWidth_; }
    double fieldHeight() const { return fieldHeight_; }
    Projection projection() const { return projection_; }

    // Distance from position to target.
    double distance() const { return distance_; }
    // Distance of a world point in front of the camera along the viewing direction.
    double depth(const Vec3 &world) const { return (world - position_).dot(forward_); }
    // False only in perspective, for points too near the camera's plane or behind it.
    bool canProject(const Vec3 &world) const;
    // The homogeneous w of a world point: 1 in orthographic, depth / distance in perspective.
    double minimumW() const;

    const Vec3 &forward() const { return forward_; }
    const Vec3 &right() const { return right_; }
    const Vec3 &trueUp() const { return trueUp_; }

    // World to local window as one projective matrix (divide by w).
    Matrix4 worldToWindow() const;

private:
    void derive();

    Vec3 position_;
    Vec3 target_;
    Vec3 up_;
    double fieldWidth_;
    double fieldHeight_;
    Projection projection_;
    double distance_ = 1.0;
    Vec3 forward_;
    Vec3 right_;
    Vec3 trueUp_;
};

} // namespace graphicsdb
