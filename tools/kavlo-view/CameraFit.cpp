/*
 * Places an orthographic camera by projecting the box's eight corners onto the view's right and up
 * axes. The largest projections give the half-width and half-height of the field, which then gets
 * a margin and is widened in one direction to match the window. The corner farthest from the
 * centre sets the camera's distance.
 */
#include "CameraFit.h"

#include <algorithm>
#include <cmath>

namespace KavloView {
namespace {

using Vec = std::array<double, 3>;

Vec Normalized(const Vec& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

CameraSetting CameraFit::Fit(const float boxMin[3], const float boxMax[3], ViewDirection view, int width, int height)
{
    // From the target towards the camera, and the camera's up.
    Vec toCamera{0, 0, 1};
    Vec up{0, 1, 0};
    switch (view) {
    case ViewDirection::Front:
        break;
    case ViewDirection::Top:
        toCamera = {0, 1, 0};
        // Looking down y, the default up would be parallel to toCamera and their cross product
        // zero, so -z serves as up and +x still points right.
        up = {0, 0, -1};
        break;
    case ViewDirection::Side:
        toCamera = {1, 0, 0};
        break;
    case ViewDirection::Iso:
        toCamera = Normalized({1, 0.8, 1.2});
        break;
    }
    const Vec centre{(boxMin[0] + boxMax[0]) / 2.0, (boxMin[1] + boxMax[1]) / 2.0, (boxMin[2] + boxMax[2]) / 2.0};
    // For Iso, up is not perpendicular to toCamera. Crossing twice gives a perpendicular frame;
    // toCamera and right are unit vectors at right angles, so trueUp needs no normalizing.
    const Vec right = Normalized(Cross(up, toCamera));
    const Vec trueUp = Cross(toCamera, right);
    double extentX = 0.0;
    double extentY = 0.0;
    double radius = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner choose max or min per axis: 5 is binary 101, so max x, min y, max z.
        const Vec p{corner & 1 ? boxMax[0] : boxMin[0], corner & 2 ? boxMax[1] : boxMin[1], corner & 4 ? boxMax[2] : boxMin[2]};
        const Vec d{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        extentX = std::max(extentX, std::fabs(Dot(d, right)));
        extentY = std::max(extentY, std::fabs(Dot(d, trueUp)));
        radius = std::max(radius, std::sqrt(Dot(d, d)));
    }
    // A box without extent (one point) still gets a field.
    const double minimum = std::max(1e-6, radius * 1e-3);
    // A flat box seen edge-on has one extent of 0, which would otherwise make the field's height
    // zero and the ratio below a division by zero.
    extentX = std::max(extentX, minimum);
    extentY = std::max(extentY, minimum);
    const double aspect = static_cast<double>(width) / height;
    double fieldWidth = 2.0 * extentX * (1.0 + kMargin);
    double fieldHeight = 2.0 * extentY * (1.0 + kMargin);
    // Only the field's short direction grows, so the box stays whole. Half-extents of 1 give 2.16
    // x 2.16; for a 320x240 window the width becomes 2.16 * 4 / 3 = 2.88.
    if (fieldWidth / fieldHeight < aspect) {
        fieldWidth = fieldHeight * aspect;
    } else {
        fieldHeight = fieldWidth / aspect;
    }
    CameraSetting camera;
    // Four radii keep the camera outside the box from any direction. With an orthographic view the
    // distance does not change the drawn size.
    const double distance = 4.0 * std::max(radius, minimum);
    for (int i = 0; i < 3; ++i) {
        camera.target[static_cast<std::size_t>(i)] = centre[static_cast<std::size_t>(i)];
        camera.position[static_cast<std::size_t>(i)] =
            centre[static_cast<std::size_t>(i)] + distance * toCamera[static_cast<std::size_t>(i)];
        camera.up[static_cast<std::size_t>(i)] = trueUp[static_cast<std::size_t>(i)];
    }
    camera.fieldWidth = fieldWidth;
    camera.fieldHeight = fieldHeight;
    return camera;
}

} // namespace KavloView
