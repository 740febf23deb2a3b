/*
 * Converts points and builds matrices between four coordinate systems laid out as a line of
 * stages, with one matrix between each pair of neighbours. A transform multiplies the steps
 * between its two stages in forward order and inverts the product when the request runs backwards.
 * The constructor derives the camera and window matrices once, so later calls only combine stored
 * matrices. Point conversion is split at world coordinates, because that is where the camera can
 * tell whether a point may be projected.
 */
#include "graphicsdb/viewing/ViewingChain.h"

#include <algorithm>

namespace graphicsdb {
namespace {

// The enumerator values serve as positions in the chain: object 0, world 1, window 2, pixels 3.
// Reordering the enumeration would break the step lookup and the comparisons below.
int Stage(CoordinateSystem system)
{
    return static_cast<int>(system);
}

constexpr int kWorldStage = 1;
constexpr int kWindowStage = 2;

// The product of the steps between the two systems, inverted when going back; step(i) maps stage i
// to stage i + 1.
template <class Step> bool chainedTransform(CoordinateSystem from, CoordinateSystem to, Step step, Matrix4 &out)
{
    // Pixels to world gives a = 1 and b = 3: the product is step(1) * step(2), which maps world to
    // pixels and is inverted at the end.
    const int a = std::min(Stage(from), Stage(to));
    const int b = std::max(Stage(from), Stage(to));
    if (a == b) {
        out = Matrix4();
        return true;
    }
    // The first step is taken over rather than multiplied onto the identity.
    Matrix4 forward = Matrix4::identityTimes(step(a));
    for (int i = a + 1; i < b; ++i) {
        // Points are row vectors, so a later step multiplies on the right.
        forward = forward * step(i);
    }
    // The forward direction needs no inverse and cannot fail; a singular step matters only when
    // going back.
    if (Stage(from) <= Stage(to)) {
        out = forward;
        return true;
    }
    return forward.inverse(out);
}

} // namespace

ViewingChain::ViewingChain(const Matrix4 &objectToWorld, const Camera &camera, const WindowSize &window)
    : objectToWorld_(objectToWorld), camera_(camera), window_(window), worldToWindow_(camera.worldToWindow()),
      windowToPixels_(window.windowToPixels())
{
}

const Matrix4 &ViewingChain::step(int index) const
{
    if (index == 0) {
        return objectToWorld_;
    }
    // The index is 0, 1 or 2, because the loop above stops before the higher of the two stages.
    return index == 1 ? worldToWindow_ : windowToPixels_;
}

bool ViewingChain::transform(CoordinateSystem from, CoordinateSystem to, Matrix4 &out) const
{
    return chainedTransform(from, to, [this](int i) -> const Matrix4 & { return step(i); }, out);
}

bool ViewingChain::isModelling(CoordinateSystem from, CoordinateSystem to)
{
    return std::max(Stage(from), Stage(to)) <= kWorldStage;
}

bool ViewingChain::modellingTransform(const Matrix4 &objectToWorld, CoordinateSystem from, CoordinateSystem to,
                                      Matrix4 &out)
{
    // The step index is ignored: between object and world only step 0 is asked for. The caller
    // must have checked isModelling first, or the modelling matrix would stand in for the camera
    // and window steps too.
    return chainedTransform(from, to, [&objectToWorld](int) -> const Matrix4 & { return objectToWorld; }, out);
}

bool ViewingChain::convert(CoordinateSystem from, const Vec3 &in, CoordinateSystem to, Vec3 &out) const
{
    if (!in.isFinite()) {
        return false;
    }
    // The point goes through world even when both systems lie on the same side of it, since the
    // camera test below needs a world point.
    Matrix4 toWorld;
    if (!transform(from, CoordinateSystem::World, toWorld)) {
        return false;
    }
    const Vec4 worldH = toWorld.apply(in);
    if (worldH.w == 0.0) {
        return false;
    }
    const Vec3 world = worldH.projected();
    // Object to pixels has stages 0 and 3 and crosses the camera; window to pixels has 2 and 3 and
    // does not, nor does object to world with 0 and 1.
    const bool crossesCamera =
        std::min(Stage(from), Stage(to)) <= kWorldStage && std::max(Stage(from), Stage(to)) >= kWindowStage;
    if (crossesCamera && !camera_.canProject(world)) {
        return false;
    }
    Matrix4 fromWorld;
    if (!transform(CoordinateSystem::World, to, fromWorld)) {
        return false;
    }
    const Vec4 resultH = fromWorld.apply(world);
    if (resultH.w == 0.0) {
        return false;
    }
    const Vec3 result = resultH.projected();
    // Catches a division by a tiny w or a product that overflowed. The output is assigned only
    // after this last test, so a failed conversion leaves it untouched.
    if (!result.isFinite()) {
        return false;
    }
    out = result;
    return true;
}

} // namespace graphicsdb
