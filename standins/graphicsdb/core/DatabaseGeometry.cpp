// Geometry: atomic inserts, open geometry and vertices, normals and vertex colours.
#include "core/Database.h"

#include "core/ChangeListener.h"
#include "core/FiniteValues.h"
#include "core/Marker.h"
#include "core/Polygon.h"
#include "core/Polyline.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "options/ColorOptions.h"
#include "options/KeywordOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace graphicsdb {

namespace {

constexpr const char *kNullArgument = "null argument";
constexpr const char *kNegativeCount = "negative count: ";
constexpr const char *kNullArray = "null array with a count above 0";
constexpr const char *kNotFinite = "a coordinate is NaN or infinite";
constexpr const char *kFewPoints = "at least one point is needed: ";
constexpr const char *kShortFace = "a face needs at least 3 vertices; face list entry ";
constexpr const char *kTruncatedFace = "the face list ends inside a face at entry ";
constexpr const char *kBadIndex = "a face names a point outside the shell at entry ";
constexpr const char *kTextTooLong = "a text may hold at most 65,535 code units";
constexpr const char *kNotGeometry = "not a geometry key: ";
constexpr const char *kTooDeep = "too many open frames";
constexpr const char *kNothingOpen = "close with nothing open";
constexpr const char *kNotGeometryFrame = "no geometry is open";
constexpr const char *kNotVertexFrame = "no vertex is open";
constexpr const char *kNoVertices = "this kind of geometry has no vertices: key ";
constexpr const char *kVertexRange = "vertex offset outside the geometry: ";
constexpr const char *kNotShell = "face normals apply to shells only: key ";
constexpr const char *kBadNumber = "a value is NaN or infinite";
constexpr const char *kPartial = "only the elements in range were set";
constexpr const char *kWrongTarget = "vertex colour type not supported by this geometry: \"";
constexpr const char *kNoVertexColors = "vertex colours apply to shells, polygons and polylines: key ";
constexpr const char *kClamped = "vertex colour components clamped to 0...1";

// Counted in units of the text's encoding, not in bytes, and without the terminator.
constexpr long long kMaxTextUnits = 65535;

std::string keyText(HC_KEY key) { return std::to_string(key); }

// Reports a failure, out of line: the open, close and set calls run for every vertex of a mesh, and
// building a message inline would give each of them a stack frame.
[[gnu::noinline, gnu::cold]] void fail(ErrorChannel &errors, int code, const char *message)
{
    errors.error(code, message);
}

// For messages that end in a number. Text and value are handed over separately, so no string is
// built here.
void fail(ErrorChannel &errors, int code, const char *message, long long value) { errors.error(code, message, value); }

std::vector<float> copyPoints(int count, const float *points)
{
    // Each point takes three floats. The count is widened before the product, which could overflow
    // an int; it must not be negative, and 0 gives an empty vector.
    return std::vector<float>(points, points + 3 * static_cast<std::size_t>(count));
}

} // namespace

// The face list is a series of runs, each a vertex count followed by that many point indices: 3,
// 0, 1, 2 is one triangle. A shell joins the segment only after its input has passed the checks,
// and a refused call returns -1.
HC_KEY Database::insertShell(int pointCount, const float *points, int faceListLength, const int *faceList)
{
    if (!requireSegmentFrame())
        return -1;
    if (pointCount < 0 || faceListLength < 0) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNegativeCount + std::to_string(pointCount < 0 ? pointCount : faceListLength));
        return -1;
    }
    // A null array is legal when its count is 0.
    if ((pointCount > 0 && !points) || (faceListLength > 0 && !faceList)) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNullArray);
        return -1;
    }
    // 3LL widens the product, which would overflow an int above 715,827,882 points.
    if (!finiteValues(points, 3LL * pointCount)) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNotFinite);
        return -1;
    }
    // Triangles, the common case, checked and taken in one pass (into the shell's own block while their
    // indices fit 16 bits); anything else goes face by face through the checks below, which report the
    // first fault.
    if (auto shell = Shell::withNarrowTriangles(keys_.nextNative(), pointCount, points, faceList, faceListLength)) {
        const HC_KEY key = shell->nativeKey();
        adopt(std::move(shell));
        return key;
    }
    // A second attempt for triangle lists the narrow form did not take, such as those with indices
    // beyond 16 bits. The points are copied only once the list is accepted.
    if (faceListLength > 0) {
        TriangleIndices triangles;
        if (triangles.assignIfTriangles(faceList, faceListLength, pointCount))
            return newItem<Shell>(copyPoints(pointCount, points), std::move(triangles)).nativeKey();
    }
    int faces = 0;
    long long i = 0;
    // At the top of each round i stands on a face's count. For the list 3, 0, 1, 2, 4, 0, 1, 2, 3
    // it goes through 0 and 4 and ends at 9, with faces at 2.
    while (i < faceListLength) {
        const int count = faceList[i];
        if (count < 3) {
            errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kShortFace + std::to_string(i));
            return -1;
        }
        // Compares with the entries left after the count: in a list of 4 with i at 0 three are
        // left, so a count of 4 is refused. Without this test the index loop below would read past
        // the array.
        if (count > faceListLength - i - 1) {
            errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kTruncatedFace + std::to_string(i));
            return -1;
        }
        // Indices start at 0, so pointCount itself is out of range. The error gives the position
        // in the face list, not the index found there.
        for (long long j = i + 1; j <= i + count; ++j)
            if (faceList[j] < 0 || faceList[j] >= pointCount) {
                errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kBadIndex + std::to_string(j));
                return -1;
            }
        i += count + 1;
        ++faces;
    }
    return newItem<Shell>(copyPoints(pointCount, points), faceList, faceListLength, faces).nativeKey();
}

// One point is enough, for a polygon as well as a polyline. Count and pointer are settled before
// the coordinates are read.
bool Database::checkPointRun(int count, const float *points)
{
    if (!requireSegmentFrame())
        return false;
    if (count < 1) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kFewPoints + std::to_string(count));
        return false;
    }
    if (!points) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNullArray);
        return false;
    }
    if (!finiteValues(points, 3LL * count)) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNotFinite);
        return false;
    }
    return true;
}

bool Database::checkTriples(int count, const float *values)
{
    if (count < 0) {
        errors_.error(GRAPHICSDB_E_BAD_COUNT, kNegativeCount + std::to_string(count));
        return false;
    }
    // Stands before the null test, so a null array with a count of 0 passes quietly. Callers stop
    // on false in either case.
    if (count == 0)
        return false;
    if (!values) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return false;
    }
    if (!finiteValues(values, 3LL * count)) {
        errors_.error(GRAPHICSDB_E_BAD_VALUE, kBadNumber);
        return false;
    }
    return true;
}

HC_KEY Database::insertPolyline(int count, const float *points)
{
    if (!checkPointRun(count, points))
        return -1;
    return newItem<Polyline>(copyPoints(count, points)).nativeKey();
}

HC_KEY Database::insertPolygon(int count, const float *points)
{
    if (!checkPointRun(count, points))
        return -1;
    return newItem<Polygon>(copyPoints(count, points)).nativeKey();
}

HC_KEY Database::insertMarker(double x, double y, double z)
{
    if (!requireSegmentFrame())
        return -1;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNotFinite);
        return -1;
    }
    return newItem<Marker>(std::array<double, 3>{x, y, z}).nativeKey();
}

HC_KEY Database::insertText(double x, double y, double z, const char *encoding, const void *text)
{
    if (!requireSegmentFrame())
        return -1;
    if (!encoding || !text) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return -1;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kNotFinite);
        return -1;
    }
    // The encoding decides the unit size, so nothing of the text is read before it is known.
    const auto parsed = KeywordOptions::encoding(encoding, errors_);
    if (!parsed)
        return -1;
    // Units are read one at a time up to the terminator, never past the largest legal text.
    const std::size_t size = static_cast<std::size_t>(unitSize(*parsed));
    // Read byte by byte, so the caller's text needs no particular alignment, even for wider units.
    const auto *bytes = static_cast<const unsigned char *>(text);
    std::size_t units = 0;
    for (;; ++units) {
        // units is the number of nonzero units read so far. At 65,535 one more may be read, as it
        // can be the terminator; at 65,536 the text is refused before another read.
        if (static_cast<long long>(units) > kMaxTextUnits) {
            errors_.error(GRAPHICSDB_E_BAD_GEOMETRY, kTextTooLong);
            return -1;
        }
        // A unit ends the text only if all its bytes are zero: with two-byte units, the bytes 41
        // 00 are content and 00 00 is the end.
        bool zero = true;
        for (std::size_t b = 0; b < size; ++b)
            zero = zero && bytes[units * size + b] == 0;
        if (zero)
            break;
    }
    // The terminator is copied too: five two-byte units make 12 bytes.
    std::vector<unsigned char> copy(bytes, bytes + (units + 1) * size);
    return newItem<Text>(std::array<double, 3>{x, y, z}, *parsed, std::move(copy)).nativeKey();
}

// A null result comes with its error already reported, so callers simply return.
Geometry *Database::resolveGeometry(HC_KEY key)
{
    Object *object = resolveReported(key);
    if (!object)
        return nullptr;
    if (!object->isGeometry()) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotGeometry + keyText(key));
        return nullptr;
    }
    return static_cast<Geometry *>(object);
}

void Database::openGeometry(HC_KEY key)
{
    if (!requireSegmentFrame())
        return;
    // Tested before the key is resolved, so a full stack is what gets reported even when the key
    // is bad too.
    if (frames_.full())
        return fail(errors_, GRAPHICSDB_E_TOO_DEEP, kTooDeep);
    // The point count tells the frame which offsets may open. Geometry without vertices passes 0,
    // and vertexOpenable() then accepts no offset, negative ones included, because it compares as
    // unsigned.
    if (Geometry *geometry = resolveGeometry(key))
        frames_.pushGeometry(*geometry,
                             geometry->hasVertices() ? static_cast<PointGeometry &>(*geometry).pointCount() : 0);
}

void Database::closeGeometry()
{
    const Frame *top = frames_.top();
    if (!top)
        return fail(errors_, GRAPHICSDB_E_NOTHING_OPEN, kNothingOpen);
    // While a vertex is open its frame is on top, so the geometry cannot be closed before
    // closeVertex().
    if (top->kind != FrameKind::Geometry)
        return fail(errors_, GRAPHICSDB_E_WRONG_FRAME, kNotGeometryFrame);
    frames_.pop();
}

// A vertex frame carries the geometry it belongs to, so the answer is the same whether the
// geometry itself or one of its vertices is on top. Null when nothing is open or a segment is on
// top.
Geometry *Database::openItem() const
{
    const Frame *top = frames_.top();
    return top && top->kind != FrameKind::Segment ? static_cast<Geometry *>(top->object) : nullptr;
}

void Database::openVertex(int offset)
{
    // The same check as in tryOpenVertex(), but with the push that may grow the stack.
    if (const Frame *geometry = vertexOpenable(offset))
        return frames_.pushItem(FrameKind::Vertex, *geometry->object, offset);
    refuseOpenVertex(offset);
}

void Database::closeVertex()
{
    if (!tryCloseVertex())
        refuseCloseVertex();
}

void Database::setNormal(double x, double y, double z)
{
    PointGeometry *geometry = normalTarget(x, y, z);
    if (!geometry)
        return refuseSetNormal(x, y, z);
    // Has to come before storeNormal(), which expects the normals to be allocated. trySetNormal()
    // leaves a geometry's first normal to this call for that reason; later ones can go the inline
    // way.
    geometry->editVertexNormals();
    storeNormal(*geometry, x, y, z);
}

// Changes nothing: it repeats, one by one, the tests that vertexOpenable() folds into a single
// compare, and reports the first that fails, in the order frame, kind, range, depth.
void Database::refuseOpenVertex(int offset)
{
    const Frame *top = frames_.top();
    if (!top || top->kind != FrameKind::Geometry)
        return fail(errors_, GRAPHICSDB_E_WRONG_FRAME, kNotGeometryFrame);
    Object &item = *top->object;
    if (!item.hasVertices())
        return fail(errors_, GRAPHICSDB_E_WRONG_KIND, kNoVertices, item.nativeKey());
    // The hasVertices() test above is what permits the cast. With 8 points, offsets 0 to 7 are in
    // range and 8 is refused.
    if (offset < 0 || offset >= static_cast<PointGeometry &>(item).pointCount())
        return fail(errors_, GRAPHICSDB_E_BAD_INDEX, kVertexRange, offset);
    if (frames_.full())
        return fail(errors_, GRAPHICSDB_E_TOO_DEEP, kTooDeep);
}

void Database::refuseCloseVertex()
{
    const Frame *top = frames_.top();
    if (!top)
        return fail(errors_, GRAPHICSDB_E_NOTHING_OPEN, kNothingOpen);
    if (top->kind != FrameKind::Vertex)
        return fail(errors_, GRAPHICSDB_E_WRONG_FRAME, kNotVertexFrame);
}

void Database::refuseSetNormal(double x, double y, double z)
{
    const Frame *top = frames_.top();
    // The frame takes precedence: a NaN passed with no vertex open is reported as a wrong frame.
    if (!top || top->kind != FrameKind::Vertex)
        return fail(errors_, GRAPHICSDB_E_WRONG_FRAME, kNotVertexFrame);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return fail(errors_, GRAPHICSDB_E_BAD_VALUE, kBadNumber);
}

void Database::msetFaceNormals(HC_KEY key, int offset, int count, const float *normals)
{
    if (!requireSegmentFrame())
        return;
    Object *object = resolveReported(key);
    if (!object)
        return;
    if (object->kind() != Kind::Shell) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNotShell + keyText(key));
        return;
    }
    if (!checkTriples(count, normals))
        return;
    auto &shell = static_cast<Shell &>(*object);
    bool partial = false;
    bool any = false;
    for (long long i = 0; i < count; ++i) {
        // Widened so that offset + i cannot overflow. Faces out of range are skipped and the rest
        // still set: on a shell of 6 faces, offset 4 with count 4 sets faces 4 and 5 and warns.
        // With offset -1, face 0 takes the second triple.
        const long long face = static_cast<long long>(offset) + i;
        if (face < 0 || face >= shell.faceCount()) {
            partial = true;
            continue;
        }
        // Fetched and sized inside the loop, so a call with no face in range allocates nothing.
        // ensure() must precede put(), and covers all faces, not just those being set.
        PerElement &faceNormals = shell.editVertexAttributes().faceNormals;
        faceNormals.ensure(static_cast<std::size_t>(shell.faceCount()));
        faceNormals.put(static_cast<std::size_t>(face), normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
        any = true;
    }
    if (partial)
        errors_.warning(GRAPHICSDB_W_PARTIAL, kPartial);
    // With every face out of range the shell is unchanged, so no change is announced.
    if (any)
        geometryChanged(shell);
}

void Database::msetVertexColors(HC_KEY key, const char *type, int offset, const char *colorSpace, int count,
                                const float *values)
{
    if (!requireSegmentFrame())
        return;
    if (!type || !colorSpace) {
        errors_.error(GRAPHICSDB_E_NULL_POINTER, kNullArgument);
        return;
    }
    Object *object = resolveReported(key);
    if (!object)
        return;
    const Kind kind = object->kind();
    if (kind != Kind::Shell && kind != Kind::Polygon && kind != Kind::Polyline) {
        errors_.error(GRAPHICSDB_E_WRONG_KIND, kNoVertexColors + keyText(key));
        return;
    }
    const auto targets = KeywordOptions::vertexColorTargets(type, errors_);
    if (!targets || !KeywordOptions::rgbSpace(colorSpace, errors_))
        return;
    // A polyline has no faces to colour. The whole call is refused, even when type also names
    // targets that a polyline supports.
    if (kind == Kind::Polyline && (*targets & (1u << kVertexFace))) {
        errors_.error(GRAPHICSDB_E_BAD_OPTION_VALUE, kWrongTarget + std::string(type) + "\"");
        return;
    }
    if (!checkTriples(count, values))
        return;
    auto &geometry = static_cast<PointGeometry &>(*object);
    bool partial = false, clamped = false, any = false;
    for (long long i = 0; i < count; ++i) {
        const long long vertex = static_cast<long long>(offset) + i;
        if (vertex < 0 || vertex >= geometry.pointCount()) {
            partial = true;
            continue;
        }
        // Reached only for vertices in range, so components belonging to skipped vertices cause no
        // clamping warning.
        const float r = ColorOptions::clamp(values[3 * i], clamped);
        const float g = ColorOptions::clamp(values[3 * i + 1], clamped);
        const float b = ColorOptions::clamp(values[3 * i + 2], clamped);
        // Bit t selects target t, and each selected target gets the same colour: a value of 3
        // writes to colors[0] and colors[1].
        for (int t = 0; t < kVertexTargetCount; ++t) {
            if (!(*targets & (1u << t)))
                continue;
            PerElement &colors = geometry.editVertexAttributes().colors[t];
            colors.ensure(static_cast<std::size_t>(geometry.pointCount()));
            colors.put(static_cast<std::size_t>(vertex), r, g, b);
        }
        any = true;
    }
    // One call can give both warnings, each at most once, however many vertices or components were
    // affected.
    if (partial)
        errors_.warning(GRAPHICSDB_W_PARTIAL, kPartial);
    if (clamped)
        errors_.warning(GRAPHICSDB_W_CLAMPED, kClamped);
    if (any)
        geometryChanged(geometry);
}

} // namespace graphicsdb
