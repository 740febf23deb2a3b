// The chain object -> world -> local window -> local pixels of one segment: its net modelling matrix
// and the window and camera of the nearest view at or above it.
#pragma once

#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/CoordinateSystem.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/WindowSize.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API ViewingChain {
public:
    ViewingChain(const Matrix4 &objectToWorld, const Camera &camera, const WindowSize &window);

    const Matrix4 &objectToWorld() const { return objectToWorld_; }
    const Camera &camera() const { return camera_; }
    const WindowSize &window() const { return window_; }

    // Object to local window in one projective matrix: the selection's view of a segment.
    Matrix4 objectToWindow() const { return objectToWorld_ * worldToWindow_; }

    // The matrix from one system to another; false when a step cannot be inverted (a singular
    // modelling matrix), out then untouched.
    bool transform(CoordinateSystem from, CoordinateSystem to, Matrix4 &out) const;

    // Whether a transform between the two systems passes the modelling step only (object and world), so
    // that modellingTransform gives it without a camera or a window.
    static bool isModelling(CoordinateSystem from, CoordinateSystem to);
    // The matrix transform() gives for two modelling systems, from the net modelling matrix alone.
    static bool modellingTransform(const Matrix4 &objectToWorld, CoordinateSystem from, CoordinateSystem to,
                                   Matrix4 &out);

    // Converts one point. False, out untouched, when the point has no image: a singular step, or in
    // perspective a world point too near the camera's plane or behind it.
    bool convert(CoordinateSystem from, const Vec3 &in, CoordinateSystem to, Vec3 &out) const;

private:
    const Matrix4 &step(int index) const;

    Matrix4 objectToWorld_;
    Camera camera_;
    WindowSize window_;
    Matrix4 worldToWindow_;
    Matrix4 windowToPixels_;
};

} // namespace graphicsdb
