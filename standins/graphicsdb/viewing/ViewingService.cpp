/*
 * Carries out the viewing calls on the segments of one database. Arguments are checked first, then
 * names are parsed and pathnames resolved, and only then is a view stored or an output written.
 * Windows, cameras, chains and net matrices come from SegmentViewing, boxes from the SubtreeBoxes
 * member that the service shares through boxes(). Results are computed in double precision and
 * narrowed to float where the HC_ functions hand them out.
 */
#include "graphicsdb/viewing/ViewingService.h"

#include "core/Database.h"
#include "core/Geometry.h"
#include "core/Include.h"
#include "core/Segment.h"
#include "core/TextOutput.h"
#include "graphicsdb/viewing/CoordinateSystem.h"
#include "graphicsdb/viewing/Projection.h"
#include "graphicsdb/viewing/SegmentViewing.h"

#include <cmath>
#include <string>

namespace graphicsdb {
namespace {

constexpr const char *kNullArgument = "a required argument is null";
constexpr const char *kBadWindow = "window sizes must lie between 2 and 65536 pixels";
// This text and the next end in an open quote; the caller appends the rejected name and the
// closing quote.
constexpr const char *kUnknownProjection = "unknown projection \"";
constexpr const char *kUnknownSystem = "unknown coordinate system \"";
constexpr const char *kNotFinite = "a value is NaN or infinite";
constexpr const char *kNoImage = "the point has no image in that coordinate system";
constexpr const char *kSingular = "the transform cannot be inverted";
constexpr const char *kNegativeCount = "the point count is negative";
constexpr const char *kPointAtInfinity = "a transformed point has w = 0 and is left undivided";
constexpr const char *kNotBoundable = "the key names nothing that can be bounded";

bool finite3(const float p[3])
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

ViewingService::ViewingService(Database &database) : database_(database), boxes_(database) {}

Segment *ViewingService::existing(const char *pathname)
{
    return database_.lookup(pathname, true);
}

// Looks quietly first, because a missing segment is no error here, and creates it only then. The
// second lookup turns the new pathname into a segment and does report if that fails. A
// createSegment result of -1 means nothing was created.
Segment *ViewingService::existingOrCreated(const char *pathname)
{
    if (Segment *segment = database_.lookup(pathname, false)) {
        return segment;
    }
    if (database_.createSegment(pathname) == -1) {
        return nullptr;
    }
    return database_.lookup(pathname, true);
}

int ViewingService::setWindow(const char *segment, int width, int height)
{
    if (segment == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    // The size is tested before the segment is looked up, so that a rejected window does not leave
    // a newly created segment behind.
    if (!WindowSize::isValid(width, height)) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kBadWindow);
        return 0;
    }
    Segment *target = existingOrCreated(segment);
    if (target == nullptr) {
        return 0;
    }
    SegmentViewing::setWindow(*target, WindowSize(width, height));
    return 1;
}

int ViewingService::setCamera(const char *segment, const double position[3], const double target[3], const double up[3],
                              double fieldWidth, double fieldHeight, const char *projection)
{
    if (segment == nullptr || position == nullptr || target == nullptr || up == nullptr || projection == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    Projection kind;
    if (!parseProjection(projection, kind)) {
        database_.errors().error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownProjection + std::string(projection) + "\"");
        return 0;
    }
    const Vec3 p = Vec3::fromDoubles(position);
    const Vec3 t = Vec3::fromDoubles(target);
    const Vec3 u = Vec3::fromDoubles(up);
    // The check returns null for a usable camera and otherwise the reason, which becomes the error
    // text. It runs before existingOrCreated for the same reason as in setWindow: bad values must
    // not create a segment.
    if (const char *why = Camera::check(p, t, u, fieldWidth, fieldHeight)) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, why);
        return 0;
    }
    Segment *owner = existingOrCreated(segment);
    if (owner == nullptr) {
        return 0;
    }
    SegmentViewing::setCamera(*owner, Camera(p, t, u, fieldWidth, fieldHeight, kind));
    return 1;
}

int ViewingService::showWindow(const char *segment, int *width, int *height)
{
    if (width == nullptr || height == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    Segment *owner = existing(segment);
    if (owner == nullptr) {
        return 0;
    }
    const WindowSize window = SegmentViewing::windowAt(*owner);
    *width = window.width();
    *height = window.height();
    return 1;
}

int ViewingService::showCamera(const char *segment, double position[3], double target[3], double up[3],
                               double *fieldWidth, double *fieldHeight, char *projection, int capacity)
{
    if (position == nullptr || target == nullptr || up == nullptr || fieldWidth == nullptr || fieldHeight == nullptr ||
        projection == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    Segment *owner = existing(segment);
    if (owner == nullptr) {
        return 0;
    }
    const Camera camera = SegmentViewing::cameraAt(*owner);
    // The name goes first because it is the one output that can fail. If it cannot be written, the
    // vectors and field sizes are still untouched.
    if (!writeText(projection, capacity, projectionName(camera.projection()), database_.errors())) {
        return 0;
    }
    // Pairs each camera vector with its output array. The pointers refer to the camera held in the
    // local above, which must outlive the loop.
    const Vec3 *vectors[3] = {&camera.position(), &camera.target(), &camera.up()};
    double *outputs[3] = {position, target, up};
    for (int i = 0; i < 3; ++i) {
        outputs[i][0] = vectors[i]->x;
        outputs[i][1] = vectors[i]->y;
        outputs[i][2] = vectors[i]->z;
    }
    *fieldWidth = camera.fieldWidth();
    *fieldHeight = camera.fieldHeight();
    return 1;
}

HC_BOOL ViewingService::computeCoordinates(const char *segment, const char *inSystem, const float in[3],
                                           const char *outSystem, float out[3])
{
    if (segment == nullptr || inSystem == nullptr || in == nullptr || outSystem == nullptr || out == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    CoordinateSystem from;
    CoordinateSystem to;
    if (!parseCoordinateSystem(inSystem, from) || !parseCoordinateSystem(outSystem, to)) {
        // The test above stops at the first bad name, so the input name is parsed again to find
        // the culprit: if it parses, the output name is at fault. When both are bad, the input
        // name is reported.
        const char *bad = parseCoordinateSystem(inSystem, from) ? outSystem : inSystem;
        database_.errors().error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownSystem + std::string(bad) + "\"");
        return 0;
    }
    if (!finite3(in)) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return 0;
    }
    Segment *owner = existing(segment);
    if (owner == nullptr) {
        return 0;
    }
    Vec3 result;
    // One error covers the different reasons for refusal: a singular step, a point the camera
    // cannot project, a w of 0 or a result that is not finite.
    if (!SegmentViewing::chainAt(*owner).convert(from, Vec3::fromFloats(in), to, result)) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kNoImage);
        return 0;
    }
    out[0] = static_cast<float>(result.x);
    out[1] = static_cast<float>(result.y);
    out[2] = static_cast<float>(result.z);
    return 1;
}

HC_BOOL ViewingService::computeTransform(const char *segment, const char *inSystem, const char *outSystem,
                                         float matrix[16])
{
    if (segment == nullptr || inSystem == nullptr || outSystem == nullptr || matrix == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    CoordinateSystem from;
    CoordinateSystem to;
    if (!parseCoordinateSystem(inSystem, from) || !parseCoordinateSystem(outSystem, to)) {
        const char *bad = parseCoordinateSystem(inSystem, from) ? outSystem : inSystem;
        database_.errors().error(GRAPHICSDB_E_UNKNOWN_OPTION, kUnknownSystem + std::string(bad) + "\"");
        return 0;
    }
    Segment *owner = existing(segment);
    if (owner == nullptr) {
        return 0;
    }
    Matrix4 m;
    // Object and world need no camera: a box query asks for them on every call.
    const bool invertible = ViewingChain::isModelling(from, to)
                                ? ViewingChain::modellingTransform(SegmentViewing::ownershipNet(*owner), from, to, m)
                                : SegmentViewing::chainAt(*owner).transform(from, to, m);
    // Object to world, or a system to itself, needs no inverse and always passes. World to object
    // fails when the net modelling matrix is singular; the caller's matrix is then left unwritten.
    if (!invertible) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kSingular);
        return 0;
    }
    m.toFloats(matrix);
    return 1;
}

HC_BOOL ViewingService::computeTransformedPoints(int count, const float *points, const float matrix[16], float *out)
{
    if (count < 0) {
        database_.errors().error(GRAPHICSDB_E_BAD_COUNT, kNegativeCount);
        return 0;
    }
    // Zero points succeed before the pointers are looked at, so an empty batch may pass null
    // arrays.
    if (count == 0) {
        return 1;
    }
    if (points == nullptr || matrix == nullptr || out == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    const Matrix4 m = Matrix4::fromFloats(matrix);
    // The matrix and the whole input are tested before the first write, so a NaN in the last point
    // leaves the output as it was, even when input and output are the same array. The loop ends at
    // the first bad value.
    bool finite = m.isFinite();
    for (int i = 0; i < count && finite; ++i) {
        // The index is widened before it is multiplied: with 1,000,000,000 points, 3 * i in 32-bit
        // int would overflow.
        finite = finite3(points + 3 * static_cast<std::size_t>(i));
    }
    if (!finite) {
        database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kNotFinite);
        return 0;
    }
    bool atInfinity = false;
    for (int i = 0; i < count; ++i) {
        // Input and output may be the same array: read the point before writing it.
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        const Vec4 h = m.apply(Vec3::fromFloats(points + at));
        // Remembered across the loop rather than returned at once, so the remaining points are
        // still transformed and the caller gets one warning, not one per point.
        atInfinity = atInfinity || h.w == 0.0;
        // A point with w = 0 keeps its x, y and z as they are: (1, 2, 3, 0) is written as 1, 2, 3,
        // while (2, 4, 6, 2) is written as 1, 2, 3 after division.
        const Vec3 p = h.projected();
        out[at] = static_cast<float>(p.x);
        out[at + 1] = static_cast<float>(p.y);
        out[at + 2] = static_cast<float>(p.z);
    }
    if (atInfinity) {
        database_.errors().warning(GRAPHICSDB_W_PARTIAL, kPointAtInfinity);
    }
    return 1;
}

// Hands a box to the caller as two float corners. The return value 0 has two meanings for callers
// of the circumcuboid functions: an empty box sets both corners to zero and records no error,
// while a failure records an error and leaves the corners alone.
HC_BOOL ViewingService::writeBox(const Box3 &box, float min[3], float max[3])
{
    if (box.isEmpty()) {
        // Nothing to bound: a defined answer, not an error.
        for (int i = 0; i < 3; ++i) {
            min[i] = 0.0f;
            max[i] = 0.0f;
        }
        return 0;
    }
    min[0] = static_cast<float>(box.min().x);
    min[1] = static_cast<float>(box.min().y);
    min[2] = static_cast<float>(box.min().z);
    max[0] = static_cast<float>(box.max().x);
    max[1] = static_cast<float>(box.max().y);
    max[2] = static_cast<float>(box.max().z);
    return 1;
}

HC_BOOL ViewingService::computeCircumcuboid(const char *segment, float min[3], float max[3])
{
    if (segment == nullptr || min == nullptr || max == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    Segment *owner = existing(segment);
    if (owner == nullptr) {
        return 0;
    }
    // The subtree box leaves out the segment's own matrix, so the answer is in the segment's
    // object coordinates and does not change when only that matrix does. It is copied out at once,
    // as the reference points into the cache.
    return writeBox(boxes_.subtree(*owner), min, max);
}

// Works in two stages: first the object's box in the frame of its owner, then, if the owner is not
// the current segment, that box carried over into the current segment's object coordinates.
HC_BOOL ViewingService::computeCircumcuboidByKey(HC_KEY key, float min[3], float max[3])
{
    if (min == nullptr || max == nullptr) {
        database_.errors().error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return 0;
    }
    // The lookup reports a bad key itself, so no second error is added here.
    Object *object = database_.resolveReported(key);
    if (object == nullptr) {
        return 0;
    }
    // The box in the frame of the object's owner: an item's own box, a segment or include target placed
    // by its own matrix.
    Box3 box;
    // The kind decides the cast, so each cast must stay behind its own test. Geometry has no
    // matrix of its own here and its box is used as it is.
    if (object->isGeometry()) {
        box = SubtreeBoxes::item(static_cast<Geometry &>(*object));
    } else if (object->kind() == Kind::Segment) {
        box = boxes_.placed(static_cast<Segment &>(*object));
    } else if (object->kind() == Kind::Include) {
        // An include is bounded by what it draws: the target's subtree placed by the target's
        // matrix, as seen from the segment that holds the include.
        box = boxes_.placed(static_cast<Include &>(*object).target());
    } else {
        database_.errors().error(GRAPHICSDB_E_WRONG_KIND, kNotBoundable);
        return 0;
    }
    Segment &current = database_.current();
    Segment *frame = object->owner();
    // The conversion is skipped for an object without an owner, for one directly in the current
    // segment, whose box is in the right frame already, and for an empty box, which has no corners
    // to move.
    if (frame != nullptr && frame != &current && !box.isEmpty()) {
        // Into the current segment's object coordinates through world coordinates.
        Matrix4 worldToCurrent;
        // The current segment's net matrix maps object to world, so the way back needs its
        // inverse. A matrix that flattens space has none, and the call fails before the corners
        // are written.
        if (!SegmentViewing::ownershipNet(current).inverse(worldToCurrent)) {
            database_.errors().error(GRAPHICSDB_E_BAD_VALUE, kSingular);
            return 0;
        }
        // With row vectors the left matrix acts first: frame to world, then world to current. If
        // the frame is shifted by 5 along x and the current segment by 2, a box from 0 to 1 lies
        // at 5 to 6 in world and comes out at 3 to 4.
        box = box.transformed(SegmentViewing::ownershipNet(*frame) * worldToCurrent);
    }
    return writeBox(box, min, max);
}

} // namespace graphicsdb
