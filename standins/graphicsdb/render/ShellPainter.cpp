/*
 * Turns a shell into filled triangles, one-pixel edge lines and marker stamps on the rasterizer.
 * The points are projected once into screen_, valid_ and bounds_, and the passes for faces, edges
 * and points then read those arrays, so projection has to come first. The face pass may also write
 * colours into screen_; the two later passes bring their own. The buffers are members reused from
 * shell to shell, and their contents mean something only for the shell being drawn. Faces go by
 * one of several routes, from handing the shading to the rasterizer down to colouring corners face
 * by face.
 */
#include "graphicsdb/render/ShellPainter.h"

#include "core/ItemAppearance.h"
#include "core/Shell.h"
#include "graphicsdb/render/MarkerStamp.h"
#include "graphicsdb/render/ShellEdges.h"

#include <algorithm>

namespace graphicsdb {
namespace {

// Vertex colours of a target that apply: none while the channel is locked (a highlight shows its colour).
const PerElement *vertexColors(const Shell &shell, const NetState &state, int channel, int target)
{
    const VertexAttributes *extras = shell.vertexAttributes();
    // Null tells the caller that the part's own colour applies throughout.
    if (extras == nullptr || state.channelLocked(channel) || !extras->colors[target].any()) {
        return nullptr;
    }
    return &extras->colors[target];
}

// The fallback serves both a shell without applicable colours and a single point that has none
// set.
Rgb colorAt(const PerElement *colors, int point, const Rgb &fallback)
{
    if (colors == nullptr || !colors->set[static_cast<std::size_t>(point)]) {
        return fallback;
    }
    // Colours are packed three floats a point: point 5 reads values 15, 16 and 17.
    const float *v = &colors->values[3 * static_cast<std::size_t>(point)];
    return Rgb{v[0], v[1], v[2]};
}

// Whether each of the shell's points has its own normal.
bool everyPointHasNormal(const Shell &shell)
{
    const VertexAttributes *extras = shell.vertexAttributes();
    if (extras == nullptr || !extras->normals.any()) {
        return false;
    }
    const unsigned char *set = extras->normals.set.data();
    const std::size_t n = static_cast<std::size_t>(shell.pointCount());
    // The search reaches the end only if no flag is zero. It reads one flag a point, so the flags
    // must cover the whole point count.
    return std::find(set, set + n, static_cast<unsigned char>(0)) == set + n;
}

} // namespace

void ShellPainter::draw(Shell &shell, const DrawContext &context)
{
    // False means that faces, edges and vertices are all hidden, and the projection is saved.
    if (!projectPoints(shell, context)) {
        return;
    }
    drawFaces(shell, context);
    drawEdges(shell, context);
    drawPoints(shell, context);
}

bool ShellPainter::projectPoints(const Shell &shell, const DrawContext &context)
{
    const NetState &state = context.state;
    // The lights leaf is not tested here: it changes how faces are coloured, not whether something
    // is drawn.
    if (!state.leafVisible(kLeafFaces) && !state.leafVisible(kLeafEdges) && !state.leafVisible(kLeafVertices)) {
        return false;
    }
    const std::vector<float> &points = shell.points();
    const std::size_t n = static_cast<std::size_t>(shell.pointCount());
    screen_.resize(n);
    valid_.resize(n);
    context.projectAll(points.data(), n, screen_.data(), valid_.data(), bounds_);
    // screen_ is reused, so the same address can now hold another shell's points; the rasterizer
    // has to hear of it before the first drawing call.
    raster_.pointsChanged(screen_.data(), bounds_);
    return true;
}

void ShellPainter::pointIntensities(const Shell &shell, const DrawContext &context)
{
    const std::size_t n = static_cast<std::size_t>(shell.pointCount());
    // Negative marks a point without a normal, which drawFaces tests for. The whole array is reset
    // because it may still hold the previous shell's values.
    intensity_.assign(n, -1.0f);
    const VertexAttributes *extras = shell.vertexAttributes();
    if (extras == nullptr || !extras->normals.any()) {
        return;
    }
    const PerElement &normals = extras->normals;
    context.light.intensities(normals.values.data(), normals.set.data(), n, intensity_.data());
}

// Takes both the face's ordinal, which finds its normal, and its offset in the face list, which
// finds its corners; the two must belong to the same face.
float ShellPainter::faceIntensity(const Shell &shell, const DrawContext &context, int face, int offset) const
{
    const VertexAttributes *extras = shell.vertexAttributes();
    // The normals may cover fewer faces than the shell has; a face past their end counts as having
    // none.
    if (extras != nullptr && extras->faceNormals.any() && face < static_cast<int>(extras->faceNormals.set.size()) &&
        extras->faceNormals.set[static_cast<std::size_t>(face)]) {
        const float *v = &extras->faceNormals.values[3 * static_cast<std::size_t>(face)];
        return context.light.intensity(v[0], v[1], v[2]);
    }
    // No normal is set: the face's own, by Newell's method over its outline.
    const float *p = shell.points().data();
    const int count = shell.faceSize(offset);
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives (0, 0, 2): the direction is the
    // normal and the length twice the area. The sum is handed on without being scaled to unit
    // length.
    for (int k = 0; k < count; ++k) {
        const float *a = p + 3 * static_cast<std::size_t>(shell.faceIndex(offset, k));
        const float *b = p + 3 * static_cast<std::size_t>(shell.faceIndex(offset, (k + 1) % count));
        nx += (static_cast<double>(a[1]) - b[1]) * (static_cast<double>(a[2]) + b[2]);
        ny += (static_cast<double>(a[2]) - b[2]) * (static_cast<double>(a[0]) + b[0]);
        nz += (static_cast<double>(a[0]) - b[0]) * (static_cast<double>(a[1]) + b[1]);
    }
    return context.light.intensity(nx, ny, nz);
}

void ShellPainter::drawFaces(const Shell &shell, const DrawContext &context)
{
    const NetState &state = context.state;
    const PartLook look = ItemAppearance::look(state, shell, Part::Faces, -1);
    if (!look.visible || !context.wants(look.transmission) || shell.faceCount() == 0) {
        return;
    }
    const Paint paint = context.paint(look.transmission, 0.0f);
    const PerElement *colors = vertexColors(shell, state, kFaces, kVertexFace);
    const bool lit = state.leafVisible(kLeafLights);
    const int length = shell.faceListLength();
    // A face takes one entry for its size and one for each corner, so two triangles make 8 = 4 * 2
    // entries, while a triangle and a quad make 9. The test relies on no face having fewer than
    // three corners.
    if (lit && raster_.keeping() && length == 4 * shell.faceCount() && everyPointHasNormal(shell)) {
        // Triangles lit by their own normals: the threads that replay them colour their points, not the walk.
        collectTriangleCorners(shell);
        const PerElement &normals = shell.vertexAttributes()->normals;
        PointShading shading{normals.values.data(), normals.set.data(), nullptr, nullptr, look.color, context.light};
        // The two colour pointers are set together or both stay null.
        if (colors != nullptr) {
            shading.colors = colors->values.data();
            shading.colorSet = colors->set.data();
        }
        raster_.shadedTriangles(screen_.data(), valid_.data(), screen_.size(), triangleCorners_.data(),
                                static_cast<std::size_t>(shell.faceCount()), shading, paint);
        return;
    }
    // While unlit, intensity_ is left as an earlier shell filled it, so each later read of it must
    // stay behind a test of lit.
    if (lit) {
        pointIntensities(shell, context);
    }
    // Where every corner carries its own colour (unlit, or lit by its own normal) the points are
    // coloured once and triangles are drawn straight from them.
    bool pointColored = !lit;
    // A single point without a normal sends the whole shell to the face-by-face route, since that
    // point's brightness differs from face to face.
    if (lit) {
        pointColored = std::find_if(intensity_.begin(), intensity_.end(), [](float i) { return i < 0.0f; }) ==
                       intensity_.end();
    }
    if (pointColored) {
        for (std::size_t i = 0; i < screen_.size(); ++i) {
            const Rgb color = colorAt(colors, static_cast<int>(i), look.color);
            screen_[i].color = lit ? Headlight::shade(color, intensity_[i]) : color;
        }
    }
    if (pointColored && length == 4 * shell.faceCount()) {
        collectTriangleCorners(shell);
        raster_.triangles(screen_.data(), valid_.data(), screen_.size(), triangleCorners_.data(),
                          static_cast<std::size_t>(shell.faceCount()), paint);
        return;
    }
    // face counts along with offset, also past skipped faces, because faceIntensity looks normals
    // up by ordinal.
    int face = 0;
    for (int offset = 0; offset < length; ++face) {
        const int count = shell.faceSize(offset);
        const int at = offset;
        // A triangle in a mixed shell can still use the coloured points directly, without copying
        // its corners.
        if (count == 3 && pointColored) {
            offset += 4;
            const std::size_t a = static_cast<std::size_t>(shell.faceIndex(at, 0));
            const std::size_t b = static_cast<std::size_t>(shell.faceIndex(at, 1));
            const std::size_t c = static_cast<std::size_t>(shell.faceIndex(at, 2));
            if (valid_[a] && valid_[b] && valid_[c]) {
                raster_.triangle(screen_[a], screen_[b], screen_[c], paint);
            }
            continue;
        }
        indices_.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            indices_[static_cast<std::size_t>(k)] = shell.faceIndex(offset, k);
        }
        const int *indices = indices_.data();
        // Moved on before the face can be skipped below, or the loop would stay on it; at keeps
        // the face's start for faceIntensity.
        offset += 1 + count;
        corners_.resize(static_cast<std::size_t>(count));
        bool drawable = true;
        bool needsFaceLight = false;
        // Stopping at the first corner without an image may leave needsFaceLight incomplete, which
        // does not matter because the face is then dropped.
        for (int k = 0; k < count && drawable; ++k) {
            const std::size_t index = static_cast<std::size_t>(indices[k]);
            // A face with a corner that cannot be projected is neither drawn nor selected.
            drawable = valid_[index] != 0;
            needsFaceLight = needsFaceLight || (lit && intensity_[index] < 0.0f);
        }
        if (!drawable) {
            continue;
        }
        // Worked out once a face, and only if a lit corner lacks its own brightness; otherwise the
        // 1.0 is not read.
        const float flat = needsFaceLight ? faceIntensity(shell, context, face, at) : 1.0f;
        for (int k = 0; k < count; ++k) {
            const int index = indices[k];
            ScreenVertex &corner = corners_[static_cast<std::size_t>(k)];
            // Corners are copied because a point shared by two faces can need a different
            // brightness in each, so the colour cannot be kept in screen_.
            corner = screen_[static_cast<std::size_t>(index)];
            const Rgb color = colorAt(colors, index, look.color);
            if (!lit) {
                corner.color = color;
                continue;
            }
            const float own = intensity_[static_cast<std::size_t>(index)];
            corner.color = Headlight::shade(color, own < 0.0f ? flat : own);
        }
        // Fans out from corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4). Fewer than three
        // give nothing.
        for (int k = 1; k + 1 < count; ++k) {
            raster_.triangle(corners_[0], corners_[static_cast<std::size_t>(k)], corners_[static_cast<std::size_t>(k + 1)],
                             paint);
        }
    }
}

void ShellPainter::collectTriangleCorners(const Shell &shell)
{
    // Faces are read in place: a shell of triangles keeps bare indices, not a face list. A face list of
    // four entries a face has no face larger than a triangle.
    const int length = shell.faceListLength();
    // Callers must have checked that the list has four entries a face. The loop writes three
    // corners for every four entries, so a longer list would run past this size.
    triangleCorners_.resize(3 * static_cast<std::size_t>(shell.faceCount()));
    std::uint32_t *corner = triangleCorners_.data();
    for (int offset = 0; offset < length; offset += 4) {
        *corner++ = static_cast<std::uint32_t>(shell.faceIndex(offset, 0));
        *corner++ = static_cast<std::uint32_t>(shell.faceIndex(offset, 1));
        *corner++ = static_cast<std::uint32_t>(shell.faceIndex(offset, 2));
    }
}

// The shell is not const here because ShellEdges::of may store the edge list in its draw cache.
void ShellPainter::drawEdges(Shell &shell, const DrawContext &context)
{
    const NetState &state = context.state;
    const PartLook look = ItemAppearance::look(state, shell, Part::Edges, -1);
    if (!look.visible || !context.wants(look.transmission) || shell.faceCount() == 0) {
        return;
    }
    const Paint paint = context.paint(look.transmission, DrawContext::kLineDepthBias);
    const PerElement *colors = vertexColors(shell, state, kEdges, kVertexEdge);
    if (colors == nullptr && !paint.blend) {
        // One colour, drawn opaque: a shared edge drawn again would only write its pixels again.
        const ShellEdges &edges = ShellEdges::of(shell);
        raster_.thinLines(screen_.data(), valid_.data(), screen_.size(), edges, look.color, paint);
        return;
    }
    const LineDash solid(LinePattern::Solid);
    const int length = shell.faceListLength();
    // Each face draws its whole outline on this route, so an edge shared by two faces is drawn for
    // both, and when blending the second stroke goes over the first.
    for (int offset = 0; offset < length;) {
        const int count = shell.faceSize(offset);
        const int at = offset;
        offset += 1 + count;
        for (int k = 0; k < count; ++k) {
            const int i = shell.faceIndex(at, k);
            // The remainder closes the outline: in a quad, corner 3 joins back to corner 0.
            const int j = shell.faceIndex(at, (k + 1) % count);
            // Only the edge with the missing end is left out; the face's other edges are still
            // drawn, unlike its filling, which is dropped whole.
            if (!valid_[static_cast<std::size_t>(i)] || !valid_[static_cast<std::size_t>(j)]) {
                continue;
            }
            ScreenVertex a = screen_[static_cast<std::size_t>(i)];
            ScreenVertex b = screen_[static_cast<std::size_t>(j)];
            a.color = colorAt(colors, i, look.color);
            b.color = colorAt(colors, j, look.color);
            double distance = 0.0;
            raster_.line(a, b, 1, solid, distance, paint);
        }
    }
}

void ShellPainter::drawPoints(const Shell &shell, const DrawContext &context)
{
    const NetState &state = context.state;
    const PartLook look = ItemAppearance::look(state, shell, Part::Vertices, -1);
    // The face count is not tested as it is for faces and edges: a shell of bare points still
    // shows its markers.
    if (!look.visible || !context.wants(look.transmission)) {
        return;
    }
    const Paint paint = context.paint(look.transmission, DrawContext::kLineDepthBias);
    const PerElement *colors = vertexColors(shell, state, kMarkers, kVertexMarker);
    // Shells one after the other mostly share their marker settings.
    if (!stamp_ || stampSymbol_ != state.markerSymbol || !(stampSize_ == state.markerSize)) {
        stamp_ = std::make_unique<MarkerStamp>(state.markerSymbol, state.markerSize);
        stampSymbol_ = state.markerSymbol;
        stampSize_ = state.markerSize;
    }
    const MarkerStamp &stamp = *stamp_;
    // Stays null when one colour serves for all points, which saves filling the colour array.
    const Rgb *own = nullptr;
    if (colors != nullptr) {
        pointColors_.resize(screen_.size());
        for (std::size_t i = 0; i < screen_.size(); ++i) {
            pointColors_[i] = colorAt(colors, static_cast<int>(i), look.color);
        }
        own = pointColors_.data();
    }
    stamp.drawAll(raster_, screen_.data(), valid_.data(), screen_.size(), bounds_, own, look.color, paint);
}

} // namespace graphicsdb
